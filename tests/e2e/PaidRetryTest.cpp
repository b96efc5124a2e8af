// Losing, then paying the same-wave retry with a video: the reward restarts the run while the
// video still covers the screen, and the game stands still behind it, as on a phone, until
// the player closes the video; only then is the restarted wave played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

class PaidRetry : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("retry"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    nlohmann::json Dump(int i) {
        std::ifstream in(data + "/dump" + std::to_string(i) + ".json");
        return in.good() ? nlohmann::json::parse(in) : nlohmann::json();
    }
    std::string DumpLine(int i) { return "dump " + data + "/dump" + std::to_string(i) + ".json\n"; }
    static bool Showing(const nlohmann::json& dump, const std::string& panel) {
        for (const auto& p : dump["activePanels"])
            if (p == panel) return true;
        return false;
    }
    std::string data;
};

TEST_F(PaidRetry, NoGameTimePassesBehindTheVideoAndTheRestartedWaveIsPlayedAfterItCloses) {
    // The game was closed on the game-over panel of wave 4: it opens there again.
    for (const char* key : {"FirstTutorialCompleted", "ForceExit"})
        ASSERT_EQ(RunProgram(kBin, {"prefs", "set", key, "int", "1", "--data-dir", data}).exitCode, 0);
    for (const char* key : {"WaveIndex", "LastReachedWave"})
        ASSERT_EQ(RunProgram(kBin, {"prefs", "set", key, "int", "3", "--data-dir", data}).exitCode, 0);

    const std::string script = "wait restartLevel 30\n" + DumpLine(0) +
                               "click restartLevel\nsleep 1\n" + DumpLine(1) +
                               "sleep 6\n" + DumpLine(2) +  // the video has paid: the run restarted
                               "sleep 3\n" + DumpLine(3) +
                               "click RewardedVideoClose\nsleep 15\n" + DumpLine(4);
    std::ofstream(data + "/script.txt") << script;
    auto run = RunProgram(kBin, {"run", "--headless", "--seed", "5", "--script", data + "/script.txt", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const nlohmann::json lost = Dump(0), watching = Dump(1), paid = Dump(2), lingering = Dump(3), played = Dump(4);
    ASSERT_TRUE(lost["game"]["gameOver"].get<bool>());
    EXPECT_TRUE(Showing(watching, "RewardedVideoClose")) << "the video covers the screen";

    // The reward restarted the run at the same wave with no hearts, behind the video...
    EXPECT_EQ(paid["game"]["gameOver"], false);
    EXPECT_EQ(paid["game"]["waveIndex"], 3);
    EXPECT_EQ(paid["game"]["hearts"], 0);
    EXPECT_TRUE(Showing(paid, "RewardedVideoClose"));
    // ...while the game stood still: real time went on, game time did not.
    const float gameTime = watching["gameTime"].get<float>();
    EXPECT_FLOAT_EQ(paid["gameTime"].get<float>(), gameTime);
    EXPECT_FLOAT_EQ(lingering["gameTime"].get<float>(), gameTime);
    EXPECT_NEAR(lingering["clock"].get<float>() - watching["clock"].get<float>(), 9.0f, 0.1f);
    EXPECT_EQ(lingering["game"]["waveActive"], false);
    EXPECT_TRUE(lingering["game"]["enemies"].empty());
    EXPECT_EQ(lingering["game"]["gameOver"], false) << "the retried wave was not lost unseen";

    // Closed: the game runs on and the retried wave comes.
    EXPECT_FALSE(Showing(played, "RewardedVideoClose"));
    EXPECT_NEAR(played["gameTime"].get<float>() - gameTime, 15.0f, 0.1f);
    EXPECT_EQ(played["game"]["waveIndex"], 3);
    EXPECT_TRUE(played["game"]["waveActive"].get<bool>() || !played["game"]["enemies"].empty()) << played["game"].dump();
}

}  // namespace
