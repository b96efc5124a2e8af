// The gift bird in the real program: the built-in player meets birds over a few minutes of
// play and taps each one it can reach, the dump shows the bird in flight, and a scripted
// click on a bird that is flying away is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::ReadWhole;
using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

class GiftBird : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("giftbird"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    void SetPref(const std::string& key, const std::string& value) {
        ASSERT_EQ(RunProgram(kBin, {"prefs", "set", key, "int", value, "--data-dir", data}).exitCode, 0);
    }
    int Pref(const std::string& key) {
        auto got = RunProgram(kBin, {"prefs", "get", key, "--data-dir", data});
        return got.exitCode == 0 ? std::stoi(got.out) : -1;
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    std::string data;
};

TEST_F(GiftBird, TheBuiltInPlayerMeetsBirdsAndTapsThem) {
    SetPref("FirstTutorialCompleted", "1");
    SetPref("GiftWaveIndex", "100");  // the last bird came long ago: the first wave may bring one
    const std::string script = data + "/script.txt";
    std::ofstream(script) << "wait ExtraGiftBird 300\n"
                          << "dump " << data << "/flying.json\n"
                          << "sleep 12\n"
                          << "dump " << data << "/gone.json\n";
    auto run = RunProgram(kBin, {"run", "--headless", "--autoplay", "--seconds", "320", "--seed", "7", "--script",
                                 script, "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // In flight: over the top of the field, reachable on the screen, stored at its wave.
    const nlohmann::json flying = nlohmann::json::parse(ReadWhole(data + "/flying.json"));
    const nlohmann::json& bird = flying["extraGift"];
    ASSERT_TRUE(bird.is_object()) << flying.dump();
    EXPECT_TRUE(bird["active"].get<bool>());
    EXPECT_LE(std::abs(bird["x"].get<double>()), 3.375 + 0.01) << "its middle is on the screen";
    EXPECT_GE(bird["y"].get<double>(), 3.0);
    EXPECT_LE(bird["y"].get<double>(), 5.0);
    EXPECT_EQ(bird["giftWaveIndex"], flying["game"]["waveIndex"]);

    // Twelve seconds later it is gone, tapped or not.
    const nlohmann::json gone = nlohmann::json::parse(ReadWhole(data + "/gone.json"));
    EXPECT_FALSE(gone["extraGift"]["active"].get<bool>()) << gone["extraGift"].dump();

    // Over the whole run: birds came, the player tapped them, and never more than one tap
    // reached a bird.
    const std::string log = ReadWhole(data + "/vexmoor.log");
    const int birds = Count(log, "Left Point: ");
    const int taps = Count(log, "Autoplay: press ExtraGiftBird");
    EXPECT_GE(birds, 2) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_GE(taps, 1);
    EXPECT_LE(taps, birds);
    EXPECT_GE(Pref("GiftWaveIndex"), 0);
    EXPECT_LT(Pref("GiftWaveIndex"), 100) << "the last bird's wave was stored";
}

TEST_F(GiftBird, AClickOnABirdFlyingAwayIsRefused) {
    // Nobody defends the castle, so a run ends after a few waves: a fresh start per seed
    // until one brings a bird.
    for (int seed = 1; seed <= 12; ++seed) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        SetPref("FirstTutorialCompleted", "1");
        SetPref("HeartCount", "5");
        SetPref("GiftWaveIndex", "100");
        const std::string script = data + "/script.txt";
        // Let the bird fly in, tap it, then try again on its way out.
        std::ofstream(script) << "wait ExtraGiftCharacter 90\n"
                              << "sleep 4\n"
                              << "click ExtraGiftBird\n"
                              << "sleep 0.2\n"
                              << "dump " << data << "/tapped.json\n"
                              << "click ExtraGiftBird\n";
        auto run = RunProgram(kBin, {"run", "--headless", "--seconds", "1", "--seed", std::to_string(seed), "--script",
                                     script, "--data-dir", data});
        if (!std::filesystem::exists(data + "/tapped.json")) continue;  // no bird came in time
        EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
        EXPECT_NE(run.err.find("click: 'ExtraGiftBird' cannot be pressed"), std::string::npos) << run.err;
        const nlohmann::json tapped = nlohmann::json::parse(ReadWhole(data + "/tapped.json"));
        EXPECT_TRUE(tapped["extraGift"]["active"].get<bool>()) << "still flying away";
        EXPECT_GT(tapped["extraGift"]["y"].get<double>(), 3.0);
        return;
    }
    FAIL() << "no bird came in twelve runs";
}

}  // namespace
