// The achievements over a real run: the built-in player plays two minutes and quits; the
// saved record must say what the run did (waves completed, coins and gems gained and spent
// against the wallet's balances) and agree with the last dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

class AchievementsRun : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("achievements"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    std::string data;
};

TEST_F(AchievementsRun, TheSavedRecordCountsWhatTheRunDidAndMatchesTheDump) {
    ASSERT_EQ(RunProgram(kBin, {"prefs", "set", "FirstTutorialCompleted", "int", "1", "--data-dir", data}).exitCode, 0);
    const std::string script = data + "/script.txt";
    std::ofstream(script) << "at 120 dump " << data << "/dump.json\nquit\n";
    auto run = RunProgram(kBin, {"run", "--headless", "--autoplay", "--seconds", "130", "--seed", "7", "--script",
                                 script, "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::ifstream dumpFile(data + "/dump.json");
    ASSERT_TRUE(dumpFile.good());
    const nlohmann::json game = nlohmann::json::parse(dumpFile)["game"];
    std::ifstream recordFile(data + "/AchivementDatas.json");
    ASSERT_TRUE(recordFile.good()) << "quitting saves the rows with progress";
    const nlohmann::json record = nlohmann::json::parse(recordFile);

    // The record holds exactly the dump's rows with progress, in the same order.
    std::vector<nlohmann::json> withProgress;
    for (const nlohmann::json& row : game["achievements"])
        if (row["value"].get<int>() > 0 || row["level"].get<int>() > 0) withProgress.push_back(row);
    ASSERT_EQ(record["achivementDatas"].size(), withProgress.size()) << record.dump() << "\n" << game["achievements"].dump();
    std::map<std::string, int> value;
    for (size_t i = 0; i < withProgress.size(); ++i) {
        const nlohmann::json& saved = record["achivementDatas"][i];
        EXPECT_EQ(saved["ID"], withProgress[i]["ID"]);
        EXPECT_EQ(saved["achivementValue"], withProgress[i]["value"]);
        EXPECT_EQ(saved["achivementLevel"], withProgress[i]["level"]);
        value[saved["ID"].get<std::string>()] = saved["achivementValue"].get<int>();
    }

    // What happened: waves from the start, and every coin and gem in or out of the wallet
    // (a first launch starts with 100 coins and 1 gem).
    ASSERT_EQ(run.out.find("Run lost"), std::string::npos) << "the check below assumes an unbroken run";
    ASSERT_EQ(run.out.find("Boss "), std::string::npos);
    EXPECT_GE(game["waveIndex"].get<int>(), 3) << run.out;
    EXPECT_EQ(value["Waves"], game["waveIndex"].get<int>());
    EXPECT_GT(value["Hunter"], game["waveIndex"].get<int>()) << "every wave has at least two enemies";
    EXPECT_EQ(100 + value["CoinCollector"] - value["CoinSpender"], game["coins"].get<int>());
    EXPECT_EQ(1 + value["GemCollector"] - value["GemSpender"], game["gems"].get<int>());
    EXPECT_GE(value["Builder"], 2) << "the player built towers";
    int badge = 0;
    for (const nlohmann::json& row : game["achievements"]) badge += row["ready"].get<bool>() ? 1 : 0;
    EXPECT_EQ(game["achievementBadge"].get<int>(), badge);
}

}  // namespace
