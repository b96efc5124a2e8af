// The built-in player, run headless on a fresh data folder: it has to buy and upgrade towers
// and get through waves on its own, through the same buttons and taps a person uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

class Autoplay : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("autoplay"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    std::string data;
};

TEST_F(Autoplay, PastTheTutorialItBuildsTowersAndClearsWaves) {
    ASSERT_EQ(RunProgram(kBin, {"prefs", "set", "FirstTutorialCompleted", "int", "1", "--data-dir", data}).exitCode, 0);
    auto run = RunProgram(kBin, {"run", "--headless", "--autoplay", "--seconds", "150", "--seed", "7", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Autoplay: the built-in player is playing."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Wave 1 completed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Wave 2 completed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Run over after"), std::string::npos) << run.out;

    // Leaving saves the towers: the crossbow type unlocked with gems and towers standing.
    std::ifstream in(data + "/TowerLevelDatas.json");
    ASSERT_TRUE(in.good());
    nlohmann::json saved = nlohmann::json::parse(in);
    ASSERT_FALSE(saved["towerLevelDataList"].empty());
    EXPECT_GE(saved["towerLevelDataList"][0]["towerLevel"].get<int>(), 1);
    EXPECT_GE(saved["activeTowerProperties"].size(), 2u) << saved.dump();
}

}  // namespace

namespace {

TEST_F(Autoplay, AFirstLaunchGoesThroughTheTutorialBeforeTheWaves) {
    auto run = RunProgram(kBin, {"run", "--headless", "--autoplay", "--seconds", "120", "--seed", "11", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Wave 1 completed"), std::string::npos) << run.out;

    auto done = RunProgram(kBin, {"prefs", "get", "FirstTutorialCompleted", "--data-dir", data});
    EXPECT_EQ(done.exitCode, 0);
    EXPECT_NE(done.out.find('1'), std::string::npos) << done.out;
    // The tutorial's tower is the crossbow, bought on the first placement.
    std::ifstream in(data + "/TowerLevelDatas.json");
    ASSERT_TRUE(in.good());
    nlohmann::json saved = nlohmann::json::parse(in);
    bool onFirstPlacement = false;
    for (const auto& t : saved["activeTowerProperties"])
        if (t["towerIndex"] == 0 && t["towerType"] == "Arrow") onFirstPlacement = true;
    EXPECT_TRUE(onFirstPlacement) << saved.dump();
}

}  // namespace
