// The save notices a platform copies the data folder on (the browser keeps it in memory until
// copied): each one comes only once the change can be read back from the folder, so a copy
// made at the notice holds it; none comes for a change that did not reach the folder, and a
// preference batch gives its notice only at its commit, with all of its keys on disk.
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/PrefRows.h"
#include "engine/io/SaveWatch.h"
#include "engine/io/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vex {
namespace {

// The preference rows another connection reads now.
std::map<std::string, std::string> RowsOnDisk(const std::string& folder) { return test::PrefRowsOnDisk(folder); }

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<absent>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDir_ = DataDir::Get();
        DataDir::Set(dir_.path());
        ASSERT_TRUE(Prefs::Open(dir_.path()));
    }
    void TearDown() override {
        SaveWatch::SetListener(nullptr);
        Prefs::SimulateWriteFailureForTests(false);
        Prefs::Close();
        DataDir::Set(savedDir_);
    }

    test::TempDir dir_;
    std::string savedDir_;
};

TEST_F(SaveWatchTest, ARecordIsOnDiskWhenItsNoticeComes) {
    std::vector<std::string> seen;
    const std::string path = dir_ / "TowerLevelDatas.json";
    SaveWatch::SetListener([&] { seen.push_back(FileText(path)); });

    ASSERT_TRUE(FileStore::WriteAtomic("TowerLevelDatas.json", "[1]"));
    ASSERT_TRUE(FileStore::WriteAtomic("TowerLevelDatas.json", "[1,2]"));
    ASSERT_TRUE(FileStore::Remove("TowerLevelDatas.json"));
    EXPECT_EQ(seen, (std::vector<std::string>{"[1]", "[1,2]", "<absent>"}));

    // Nothing changed in the folder: no notice.
    ASSERT_TRUE(FileStore::Remove("TowerLevelDatas.json"));
    EXPECT_FALSE(FileStore::WriteAtomic("../outside.json", "{}"));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SaveWatchTest, APreferenceIsOnDiskWhenItsNoticeComesAndAnUnchangedOneGivesNone) {
    std::vector<std::map<std::string, std::string>> seen;
    SaveWatch::SetListener([&] { seen.push_back(RowsOnDisk(dir_.path())); });

    Prefs::SetInt("CoinCount", 50);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].at("CoinCount"), "50");

    Prefs::SetInt("CoinCount", 50);  // the same value: nothing is written
    EXPECT_EQ(seen.size(), 1u);

    Prefs::DeleteKey("CoinCount");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].count("CoinCount"), 0u);
}

TEST_F(SaveWatchTest, ABatchGivesItsNoticeAtItsCommitWithEveryKeyOnDisk) {
    std::vector<std::map<std::string, std::string>> seen;
    SaveWatch::SetListener([&] { seen.push_back(RowsOnDisk(dir_.path())); });
    {
        Prefs::Batch batch;
        Prefs::SetInt("CoinCount", 40);
        Prefs::SetString("Journal.TowerLevelDatas.json", "[1]");
        EXPECT_TRUE(seen.empty()) << "a notice mid-batch would copy half a purchase";
        ASSERT_TRUE(batch.Commit());
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].at("CoinCount"), "40");
    EXPECT_EQ(seen[0].at("Journal.TowerLevelDatas.json"), "[1]");
}

TEST_F(SaveWatchTest, AFailedWriteGivesNoNoticeAndItsRetryDoes) {
    int notices = 0;
    SaveWatch::SetListener([&] { ++notices; });
    Prefs::SimulateWriteFailureForTests(true);
    Prefs::SetInt("GemCount", 3);
    EXPECT_EQ(notices, 0);
    Prefs::SimulateWriteFailureForTests(false);
    ASSERT_TRUE(Prefs::RetryUnsaved());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(RowsOnDisk(dir_.path()).at("GemCount"), "3");
}

}  // namespace
}  // namespace vex
