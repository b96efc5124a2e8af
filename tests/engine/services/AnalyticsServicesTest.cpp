// The outside-service stand-ins: the exact line each record kind appends to
// analytics.jsonl, appending without truncating, no data folder, and the doubles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/TempDir.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsJournal.h"
#include "engine/services/CrashReports.h"
#include "engine/services/SocialEvents.h"

namespace vex {
namespace {

// A file that does not exist gives an empty list, the same as an empty file; the test without a
// data folder relies on this.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Points the process-wide data folder at a fresh temporary one for each test and puts the earlier
// setting back afterwards, so tests neither see each other's journals nor leave the setting
// changed.
class AnalyticsServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = DataDir::Get();
        DataDir::Set(dir_.path());
        // The log checks count lines, so what earlier tests logged has to go first.
        Log::ClearCapture();
    }
    void TearDown() override { DataDir::Set(saved_); }
    std::vector<std::string> Journal() const { return Lines(dir_ / "analytics.jsonl"); }

    // Destroyed after TearDown has run, so the data folder setting no longer points here when the
    // folder disappears.
    test::TempDir dir_;
    std::string saved_;
};

TEST_F(AnalyticsServicesTest, EachRecordKindIsOneLineWithTypedValues) {
    {
        // The inner block closes this stream, which puts the line on disk before the services
        // append. It must still be the first line at the end, which shows that the journal is not
        // truncated.
        std::ofstream earlier(dir_ / "analytics.jsonl");
        earlier << R"({"service":"crash","kind":"custom","name":"earlier run","params":{}})" << "\n";
    }
    LocalAnalytics analytics;
    LocalSocialEvents social;
    LocalCrashReports crash;
    bool initialized = false;

    // 5000000000 does not fit in 32 bits, so it checks that the wide type reaches the file whole.
    // Numbers are written without quotes, unlike the text values further down.
    analytics.LogEvent("BossKilled", {{"level", 2}, {"BossLevel", int64_t{5000000000}}});
    analytics.LogEvent("InApp", {{"content_type", "com.tarvek.pack1"}});
    analytics.SetUserProperty("BossKiller", "1");
    analytics.Initialize("second_analytics");
    EXPECT_FALSE(social.IsInitialized());
    // Init must both run the callback and turn IsInitialized true; the two are checked separately
    // below.
    social.Init([&] { initialized = true; });
    social.ActivateApp();
    social.LogAppEvent("GemExhange", {{"Wave", 12}, {"PackageType", "Coins"}});
    crash.LogCustom("Boss Killed: 2", {{"Boss Index", 2}});
    crash.LevelStart("0");
    crash.LevelEnd("41");
    // The quote and the line break have to be escaped. A raw line break would split the record,
    // and the journal would read back as 13 lines instead of 12.
    crash.LogException("TowerUnlockAnalyticsException", "thrown exception", "quote \" and\nnewline");

    EXPECT_TRUE(initialized);
    EXPECT_TRUE(social.IsInitialized());
    // These are raw strings, so the backslashes in the last one are real characters of the file
    // and not C++ escapes.
    std::vector<std::string> expected = {
        R"({"service":"crash","kind":"custom","name":"earlier run","params":{}})",
        R"({"service":"analytics","kind":"event","name":"BossKilled","params":{"level":2,"BossLevel":5000000000}})",
        R"({"service":"analytics","kind":"event","name":"InApp","params":{"content_type":"com.tarvek.pack1"}})",
        R"({"service":"analytics","kind":"userProperty","name":"BossKiller","params":{"value":"1"}})",
        R"({"service":"analytics","kind":"init","name":"second_analytics","params":{}})",
        R"({"service":"social","kind":"init","name":"sdk","params":{}})",
        R"({"service":"social","kind":"activate","name":"app","params":{}})",
        R"({"service":"social","kind":"event","name":"GemExhange","params":{"Wave":12,"PackageType":"Coins"}})",
        R"({"service":"crash","kind":"custom","name":"Boss Killed: 2","params":{"Boss Index":2}})",
        R"({"service":"crash","kind":"levelStart","name":"0","params":{}})",
        R"({"service":"crash","kind":"levelEnd","name":"41","params":{}})",
        R"({"service":"crash","kind":"exception","name":"TowerUnlockAnalyticsException","params":{"reason":"thrown exception","message":"quote \" and\nnewline"}})",
    };
    // Comparing the whole list also checks the order, the count and the order of the parameters
    // within a line.
    EXPECT_EQ(Journal(), expected);
}

TEST_F(AnalyticsServicesTest, WithoutADataFolderNothingIsWrittenAndOneWarningIsLogged) {
    DataDir::Set("");
    LocalAnalytics analytics;
    analytics.LogEvent("GameOver", {{"level", 3}});
    analytics.LogEvent("GameOver", {{"level", 4}});
    // At most one for the two events; none is accepted as well, so the test does not depend on
    // whether the warning was already given earlier in the process.
    EXPECT_LE(Log::Count("no data folder"), 1);
    EXPECT_FALSE(AnalyticsJournal::Append({"analytics", "event", "x", {}}));
    DataDir::Set(dir_.path());
    // Journal reads the temporary folder directly, so this shows that the dropped events did not
    // end up there.
    EXPECT_TRUE(Journal().empty());
}

// The journal rotates once it reaches its size: the full file becomes analytics.1.jsonl
// (replacing the one before) and new records start a fresh file, so it never grows past
// twice the size, and no record is split or lost at the turn.
TEST_F(AnalyticsServicesTest, TheJournalRotatesAtItsSizeAndKeepsOneEarlierFile) {
    AnalyticsJournal::SetRotateBytes(1000);
    const ServiceRecord record{"analytics", "event", "WaveCompleted", {{"level", int64_t{7}}}};
    // Line returns the text without its line break, which takes one more byte in the file.
    const std::size_t lineBytes = AnalyticsJournal::Line(record).size() + 1;
    // Division rounded up: the smallest number of lines that reaches 1000 bytes. This record takes
    // 83 bytes with its line break; 12 lines are 996, still short, so a file holds (1000 + 82) /
    // 83 = 13.
    const int perFile = static_cast<int>((1000 + lineBytes - 1) / lineBytes);  // lines until the size is reached
    // Five full files and three lines more, 68 records here. The file set aside is replaced
    // several times, and the three extra lines show where the fresh file began.
    for (int i = 0; i < 5 * perFile + 3; ++i) ASSERT_TRUE(AnalyticsJournal::Append(record));
    // The size is a static setting, so the small value is taken away again before later tests
    // append.
    AnalyticsJournal::SetRotateBytes(0);

    const std::vector<std::string> current = Journal();
    const std::vector<std::string> previous = Lines(dir_ / "analytics.1.jsonl");
    EXPECT_EQ(current.size(), 3u);
    EXPECT_EQ(previous.size(), static_cast<std::size_t>(perFile));
    // Each line must match in full, so a record cut in two at the turn would be noticed.
    for (const std::string& line : previous) EXPECT_EQ(line, AnalyticsJournal::Line(record));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "analytics.2.jsonl"));
}

// The doubles keep their records in memory, so this test needs no data folder and no fixture.
TEST(AnalyticsDoubles, RecordInMemoryAndFailOnCommand) {
    RecordingAnalytics analytics;
    // Only an event with exactly this name throws; the one before it goes through as usual.
    analytics.failingEvent = "TowerUnlocked";
    analytics.LogEvent("TowerLevelUp", {{"item_name", "Magic"}, {"level", 3}});
    EXPECT_THROW(analytics.LogEvent("TowerUnlocked", {{"item_name", "Magic"}}), std::runtime_error);
    // The failing event is not recorded: it throws and leaves the list as it was.
    ASSERT_EQ(analytics.records.size(), 1u);
    EXPECT_EQ(AnalyticsJournal::Line(analytics.records[0]),
              R"({"service":"analytics","kind":"event","name":"TowerLevelUp","params":{"item_name":"Magic","level":3}})");

    RecordingSocialEvents social;
    int completions = 0;
    // Init only holds on to the callback here, so a test can examine the time before
    // initialisation has finished.
    social.Init([&] { ++completions; });
    EXPECT_FALSE(social.IsInitialized()) << "the double completes only when told";
    EXPECT_EQ(completions, 0);
    social.CompleteInit();
    // The second call must not run the callback again, which is why the count below stays at 1.
    social.CompleteInit();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(completions, 1);

    RecordingCrashReports crash;
    crash.LevelEnd("7");
    ASSERT_EQ(crash.records.size(), 1u);
    EXPECT_EQ(crash.records[0], (ServiceRecord{"crash", "levelEnd", "7", {}}));
}

}  // namespace
}  // namespace vex
