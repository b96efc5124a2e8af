// A newcomer's first run, headless on a fresh data folder: the script does only what the
// first-run tutorial asks (it waits for the hand, then presses what the hand points at: the
// first placement, the crossbow's buy button, its unlock in the towers panel, the placement
// again and the buy button again) and then plays on without touching anything. The one tower
// the tutorial builds must hold the first three waves on its own, without losing a heart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

// Each press waits for the hand first: the hand shows with the step's line and reaches its
// target within 1.5 s (a wait of up to 1 s, a move of up to 1 s); the press comes after it
// arrived, when a person would tap. The panel with the unlock slides in over 0.3 s.
constexpr const char* kTutorialOnly = R"(# the opening talk, then the hand at the first placement
wait GuideHand 60
sleep 2.5
wait TowerPlacement0 10
click TowerPlacement0
# the hand moves to the crossbow's buy button in the opened menu
sleep 2.5
wait BuyButton0 10
click BuyButton0
# the towers panel opens: the hand points at the crossbow's unlock
sleep 3
wait UpgradeTower0 10
click UpgradeTower0
# the panel closes a second later; the hand comes back to the placement
sleep 2
wait GuideHand 30
sleep 2.5
wait TowerPlacement0 10
click TowerPlacement0
sleep 2.5
wait BuyButton0 10
click BuyButton0
# from here on the newcomer only watches
at 125 dump {DUMP}
at 125 quit
)";

class Newcomer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { data = vextest::MakeTempDir("newcomer"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    std::string data;
};

TEST_P(Newcomer, FollowingTheTutorialExactlyHoldsTheFirstThreeWavesWithEveryHeart) {
    const std::string dumpPath = data + "/state.json";
    std::string script = kTutorialOnly;
    script.replace(script.find("{DUMP}"), 6, dumpPath);
    const std::string scriptPath = data + "/newcomer.txt";
    std::ofstream(scriptPath) << script;

    auto run = RunProgram(kBin, {"run", "--headless", "--seconds", "130", "--seed", std::to_string(GetParam()),
                                 "--script", scriptPath, "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

    std::ifstream in(dumpPath);
    ASSERT_TRUE(in.good()) << run.out;
    const nlohmann::json game = nlohmann::json::parse(in)["game"];
    EXPECT_EQ(game["tutorialState"], 0) << "the tutorial is over";
    // The tutorial's one tower, and nothing else bought.
    ASSERT_EQ(game["towers"].size(), 1u) << game.dump();
    EXPECT_EQ(game["towers"][0]["placement"], 0);
    EXPECT_EQ(game["towers"][0]["type"], "Arrow");
    EXPECT_EQ(game["towers"][0]["level"], 1);
    // Waves 1 to 3 are behind the newcomer, and the castle has all three hearts.
    EXPECT_GE(game["waveIndex"].get<int>(), 3) << game.dump();
    EXPECT_FALSE(game["gameOver"].get<bool>());
    EXPECT_EQ(game["hearts"], 3) << game.dump();

    // Leaving kept the same story in the preference keys.
    auto prefs = RunProgram(kBin, {"prefs", "dump", "--data-dir", data});
    ASSERT_EQ(prefs.exitCode, 0) << prefs.err;
    const nlohmann::json keys = nlohmann::json::parse(prefs.out);
    EXPECT_EQ(keys["FirstTutorialCompleted"], 1);
    EXPECT_GE(keys["LastReachedWave"].get<int>(), 3);
    EXPECT_EQ(keys.value("HeartCount", 3), 3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Newcomer, ::testing::Values(4, 11));

}  // namespace
