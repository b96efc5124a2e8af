// The store over the real program: a player opens the store, trades 25 gems for coins,
// watches a store video to its end, buys the biggest gem pack on the test store through its
// confirm sheet, and quits; the dump, the stored balances and analytics.jsonl must each show
// what happened, and the screenshot of every store page and of the sheet must be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

class StoreRun : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("store"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    void SetPref(const char* key, int value) {
        ASSERT_EQ(RunProgram(kBin, {"prefs", "set", key, "int", std::to_string(value), "--data-dir", data}).exitCode, 0);
    }
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> records;
        std::ifstream file(data + "/analytics.jsonl");
        for (std::string line; std::getline(file, line);)
            if (!line.empty()) records.push_back(nlohmann::json::parse(line));
        return records;
    }
    std::string data;
};

TEST_F(StoreRun, ExchangeVideoAndGemPackShowInTheDumpThePrefsAndAnalytics) {
    // A player past the tutorial, with 300 gems and 100 coins.
    SetPref("FirstTutorialCompleted", 1);
    SetPref("First", 1);
    SetPref("GemCount", 300);
    SetPref("CoinCount", 100);
    const std::string script = data + "/script.txt";
    std::ofstream(script) << "wait TabButton3 30\n"
                             "sleep 12\n"  // the store's video button is offered once a video has loaded
                             "click TabButton3\n"
                             "wait GemExchange0 3\n"
                             "screenshot " << data << "/coins.png\n"
                             "click GemExchange0\n"
                             "click StoreTab2\n"
                             "wait StoreVideoButton 3\n"
                             "screenshot " << data << "/free.png\n"
                             "click StoreVideoButton\n"
                             "wait RewardedVideoClose 3\n"
                             "sleep 6\n"
                             "click RewardedVideoClose\n"
                             "wait StoreTab1 3\n"
                             "click StoreTab1\n"
                             "wait BuyGemPack5 3\n"
                             "screenshot " << data << "/gems.png\n"
                             "click BuyGemPack5\n"
                             "wait PurchaseConfirm 3\n"
                             "screenshot " << data << "/confirm.png\n"
                             "click PurchaseConfirm\n"
                             "sleep 0.5\n"
                             "dump " << data << "/dump.json\n"
                             "quit\n";
    auto run = RunProgram(kBin, {"run", "--headless", "--script", script, "--data-dir", data, "--screen", "1080x1920"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const char* shot : {"coins.png", "free.png", "gems.png", "confirm.png"})
        EXPECT_GT(std::filesystem::file_size(data + "/" + shot), 10000u) << shot;

    std::ifstream dumpFile(data + "/dump.json");
    const nlohmann::json store = nlohmann::json::parse(dumpFile)["store"];
    EXPECT_EQ(store["tabIndex"], 1);
    EXPECT_EQ(store["cachedCoinValue"], 50);
    EXPECT_EQ(store["coinGift"], 12);
    EXPECT_EQ(store["rewardAdGift"], 45);
    EXPECT_EQ(store["rewardVideoCount"], 1);
    EXPECT_EQ(store["videoButtonInteractable"], true) << "offered for a second and a third video";
    EXPECT_EQ(store["purchasingInitialized"], true);
    ASSERT_EQ(store["prices"].size(), 6u);
    EXPECT_EQ(store["prices"][0], "$0.99 USD");
    EXPECT_EQ(store["prices"][5], "$99.99 USD");
    // The badge counts the free packages that are ready: the hourglass from the first run, the
    // others only once a time service has answered.
    int ready = 0;
    for (const nlohmann::json& package : store["packages"]) ready += package["ready"] == true;
    EXPECT_GE(ready, 1);
    EXPECT_EQ(store["badge"], ready);

    // Stored: 300 - 25 + 15000 gems; 100 + 50 (the exchange) + 45 (the video) coins.
    auto prefs = RunProgram(kBin, {"prefs", "dump", "--data-dir", data});
    ASSERT_EQ(prefs.exitCode, 0);
    const nlohmann::json keys = nlohmann::json::parse(prefs.out);
    EXPECT_EQ(keys["GemCount"], 15275);
    EXPECT_EQ(keys["CoinCount"], 195);

    int exchanges = 0, purchases = 0;
    for (const nlohmann::json& r : Analytics()) {
        if (r["service"] != "analytics" || r["kind"] != "event") continue;
        if (r["name"] == "GemExhange") {
            ++exchanges;
            EXPECT_EQ(r["params"]["ExchangeType"], "Package-0");
            EXPECT_EQ(r["params"]["Wave"], 0);
        }
        if (r["name"] == "InApp") {
            ++purchases;
            EXPECT_EQ(r["params"]["PackageType"], "com.tarvek.pack6");
        }
    }
    EXPECT_EQ(exchanges, 1);
    EXPECT_EQ(purchases, 1);
}

}  // namespace
