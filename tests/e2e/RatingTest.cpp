// The rating prompt in the real program: the built-in player, on a save one wave short of the
// wave-10 record of the second level, completes it, is asked for a rating 3 seconds later and
// answers through the star and rate buttons; the dump shows the open prompt, the save the
// "RateUs" key, and analytics.jsonl the crash-reporting record only for four or five stars.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

// Seeds a save through the program's own prefs command, lets one headless run play it, then judges
// the result from the two dumps, the console output, the stored key and the analytics log. The
// number of stars is not fixed by the test: it is read from the output, and every later check
// follows from it.
const std::string kBin = VEXMOOR_BINARY;

class RatingRun : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("rating"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    void SetPref(const char* key, int value) {
        ASSERT_EQ(RunProgram(kBin, {"prefs", "set", key, "int", std::to_string(value), "--data-dir", data}).exitCode, 0);
    }
    // A missing file is recorded as a failure and gives a null JSON value, because a fatal ASSERT
    // cannot be used in a function that returns something.
    nlohmann::json Read(const std::string& name) const {
        std::ifstream in(data + "/" + name);
        EXPECT_TRUE(in.good()) << name;
        return in.good() ? nlohmann::json::parse(in) : nlohmann::json();
    }
    std::vector<std::string> RatingRecords() const {
        std::vector<std::string> names;
        std::ifstream file(data + "/analytics.jsonl");
        for (std::string line; std::getline(file, line);) {
            // An empty string is not valid JSON, so parsing a blank line would throw.
            if (line.empty()) continue;
            const nlohmann::json r = nlohmann::json::parse(line);
            // rfind with position 0 tests for a prefix only. The name is looked at only in crash
            // records.
            if (r["service"] == "crash" && r["name"].get<std::string>().rfind("Rate us", 0) == 0)
                names.push_back(r["name"]);
        }
        return names;
    }
    std::string data;
};

TEST_F(RatingRun, TheBuiltInPlayerAnswersThePromptAtTheWaveTenRecord) {
    SetPref("First", 1);
    SetPref("FirstTutorialCompleted", 1);
    SetPref("KilledBossCount", 1);
    // The index counts from zero: 9 is the wave the output later calls "Wave 10".
    SetPref("WaveIndex", 9);
    SetPref("LastReachedWave", 9);
    SetPref("CoinCount", 3000);
    SetPref("GemCount", 200);
    const std::string script = data + "/script.txt";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the program reads it. It presses nothing: the first dump catches the prompt
    // still open, and the 4 seconds leave the built-in player time to answer.
    std::ofstream(script) << "wait RateButton 300\n"
                             "dump " << data << "/open.json\n"
                             "sleep 4\n"
                             "dump " << data << "/answered.json\n"
                             "quit\n";
    auto run = RunProgram(kBin, {"run", "--headless", "--autoplay", "--seed", "3", "--script", script, "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Wave 10 completed (boss level 2)"), std::string::npos) << run.out;

    const nlohmann::json open = Read("open.json");
    EXPECT_EQ(open["rateUs"]["open"], true);
    EXPECT_EQ(open["rateUs"]["gemValue"], 10);
    EXPECT_EQ(open["rateUs"]["rateIndex"], 5) << "all five stars lit at first";

    std::smatch said;
    // The match points into run.out, which must stay unchanged while it is used. "Rated the game 4
    // stars for 10 gems" gives stars = 4.
    ASSERT_TRUE(std::regex_search(run.out, said, std::regex("Rated the game ([1-5]) stars for 10 gems"))) << run.out;
    const int stars = std::stoi(said[1]);
    const nlohmann::json answered = Read("answered.json");
    EXPECT_EQ(answered["rateUs"]["open"], false);
    EXPECT_EQ(answered["rateUs"]["rateIndex"], stars);
    EXPECT_NE(answered["timeScale"], 0) << "the game runs again";

    auto rated = RunProgram(kBin, {"prefs", "get", "RateUs", "--data-dir", data});
    EXPECT_EQ(rated.exitCode, 0);
    EXPECT_NE(rated.out.find('1'), std::string::npos) << rated.out;
    // Comparing the whole list also catches duplicates: 4 stars must leave exactly one record,
    // "Rate us clicked.4", and 3 stars none.
    if (stars > 3) {
        EXPECT_EQ(RatingRecords(), (std::vector<std::string>{"Rate us clicked." + std::to_string(stars)}));
    } else {
        EXPECT_TRUE(RatingRecords().empty());
    }
}

}  // namespace
