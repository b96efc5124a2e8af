// The JSON record helper: round trips in declared field order, replacement, missing and
// removed records, and files that do not parse or have the wrong shape.
#include "game/run/Storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"

namespace vexgame {
namespace {

struct SavedTower {
    std::string unitName;
    int level = 0;
    float rangeBonus = 0;
    bool operator==(const SavedTower&) const = default;
};
// The order of the names here is the order of the keys in the file, so reordering them changes the
// exact text the tests compare.
VEXGAME_RECORD(SavedTower, unitName, level, rangeBonus)

struct SavedTowers {
    std::vector<SavedTower> towerLevelDatas;
    int placementCount = 0;
    bool operator==(const SavedTowers&) const = default;
};
VEXGAME_RECORD(SavedTowers, towerLevelDatas, placementCount)

// The files of the folder besides the preference store (which the game always has open).
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        // Compares only the start of the name, so the side files SQLite puts beside its database,
        // named after it with a suffix, are left out as well.
        if (name.rfind(vex::Prefs::kFileName, 0) != 0) names.push_back(name);
    }
    // A directory iterator promises no order, so the names are sorted to make comparisons with a
    // fixed list stable.
    std::sort(names.begin(), names.end());
    return names;
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder is a global setting, so the earlier one is kept here and put back in
        // TearDown.
        saved_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        // Storage keeps its journal in the preferences, so they are opened on the same temporary
        // folder before a test touches a record.
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
        vex::Log::ClearCapture();
    }
    void TearDown() override {
        // The store is closed while its folder still exists; `dir_` goes only with the fixture,
        // after TearDown.
        vex::Prefs::Close();
        vex::DataDir::Set(saved_);
    }
    // Goes round Storage to plant text it would not write itself. An existing file is truncated,
    // so each text stands alone.
    void WriteRaw(const std::string& name, const std::string& text) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << text;
    }

    vex::test::TempDir dir_;
    std::string saved_;
};

TEST_F(StorageTest, SaveThenGetGivesAnEqualRecordWrittenCompactInFieldOrder) {
    // The bonuses 0.5 and 0 have exact binary forms, so the defaulted equality can compare the
    // floats after the trip through text.
    SavedTowers record{{{"Arrow", 3, 0.5f}, {"Magnetic", 1, 0}}, 6};
    ASSERT_TRUE(Storage::SaveData(record, "TowerLevelDatas"));

    EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"TowerLevelDatas.json"});
    // Checks the stored text itself: no spaces, declared order, and a float that is whole keeps
    // its decimal point, so 0 is written as 0.0 while the int 3 stays 3.
    EXPECT_EQ(vex::FileStore::ReadText("TowerLevelDatas.json"),
              std::string(R"({"towerLevelDatas":[{"unitName":"Arrow","level":3,"rangeBonus":0.5},)"
                          R"({"unitName":"Magnetic","level":1,"rangeBonus":0.0}],"placementCount":6})"));
    // The empty record passed in supplies the type; the two towers and the count of 6 must come
    // from the file.
    std::optional<SavedTowers> back = Storage::GetData(SavedTowers{}, "TowerLevelDatas");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
}

TEST_F(StorageTest, ASecondSaveReplacesTheWholeRecord) {
    // The first record is the longer one, three towers against one, so any tail left by writing
    // over the old file in place would show in the text below.
    ASSERT_TRUE(Storage::SaveData(SavedTowers{{{"Arrow", 9, 1}, {"Magic", 8, 1}, {"Poison", 7, 1}}, 3}, "TowerLevelDatas"));
    SavedTowers smaller{{{"Frozen", 1, 0}}, 1};
    ASSERT_TRUE(Storage::SaveData(smaller, "TowerLevelDatas"));
    EXPECT_EQ(Storage::GetData<SavedTowers>("TowerLevelDatas"), smaller);
    EXPECT_EQ(vex::FileStore::ReadText("TowerLevelDatas.json"),
              std::string(R"({"towerLevelDatas":[{"unitName":"Frozen","level":1,"rangeBonus":0.0}],"placementCount":1})"));
    // A single entry also means the replacement left no temporary file behind.
    EXPECT_EQ(Entries(dir_.path()).size(), 1u);
}

TEST_F(StorageTest, AMissingRecordIsNothingAndReadingCreatesNoFile) {
    SavedTowers current{{{"Arrow", 2, 0}}, 1};
    EXPECT_FALSE(Storage::GetData(current, "BarrierDatas").has_value()) << "the target is not consulted";
    EXPECT_TRUE(Entries(dir_.path()).empty());
    EXPECT_TRUE(vex::Log::Recent().empty()) << "a first run is not an error";
}

TEST_F(StorageTest, RemovingTwiceSucceedsBothTimes) {
    ASSERT_TRUE(Storage::SaveData(SavedTowers{}, "PowerUpDatas"));
    Storage::RemoveData("PowerUpDatas");
    EXPECT_TRUE(Entries(dir_.path()).empty());
    // The file is already absent at this call, and the empty log afterwards shows that this is not
    // reported as a failure.
    Storage::RemoveData("PowerUpDatas");
    EXPECT_TRUE(vex::Log::Recent().empty());
    EXPECT_FALSE(Storage::GetData<SavedTowers>("PowerUpDatas").has_value());
}

TEST_F(StorageTest, UnreadableRecordsReadAsNothingWithOneLine) {
    // The first three texts fail to parse. The other four are valid JSON that fails on shape, down
    // to a number where a nested record wants its name.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", R"({"towerLevelDatas":[{"unitName":"Arr)"},
        {"empty file", ""},
        {"not JSON at all", "\x01\x02garbage"},
        {"a list, not a record", "[1,2,3]"},
        {"a field of the wrong type", R"({"towerLevelDatas":"Arrow","placementCount":1})"},
        {"a missing field", R"({"towerLevelDatas":[]})"},
        {"a nested record of the wrong shape", R"({"towerLevelDatas":[{"unitName":4,"level":1,"rangeBonus":0}],"placementCount":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the count of exactly one line below belongs to this read
        // alone.
        vex::Log::ClearCapture();
        WriteRaw("AchivementDatas.json", c.text);
        EXPECT_FALSE(Storage::GetData<SavedTowers>("AchivementDatas").has_value());
        auto lines = vex::Log::Recent();
        // Stops the test on a wrong count, because the next line indexes the first entry.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find("AchivementDatas.json"), std::string::npos) << lines[0].text;
    }
    // The owner's next save replaces the unreadable file.
    ASSERT_TRUE(Storage::SaveData(SavedTowers{{}, 2}, "AchivementDatas"));
    // Until the save above, the file still held the last bad text of the loop, so this read shows
    // that an unreadable file does not block later saves.
    EXPECT_EQ(Storage::GetData<SavedTowers>("AchivementDatas"), (SavedTowers{{}, 2}));
}

}  // namespace
}  // namespace vexgame
