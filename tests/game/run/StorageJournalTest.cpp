// The record journal: inside a transaction a record waits in its journal key, committed
// with the balances in one step, and its file follows; a process killed between the steps
// finds the record in the journal at its next read (written to the file then, once), and a
// journal entry never overwrites a newer save. A purchase costs one commit: the journal key's
// drop goes with the next write, and a record saved unchanged is not written at all.
#include "game/run/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"

namespace vexgame {
namespace {

struct Levels {
    std::string ID;
    int towerLevel = 0;
    bool operator==(const Levels&) const = default;
};
VEXGAME_RECORD(Levels, ID, towerLevel)

constexpr const char* kRecord = "TowerLevelDatas";
constexpr const char* kKey = "Journal.TowerLevelDatas.json";
constexpr int kKilled = 77;

class StorageJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
        vex::Log::ClearCapture();
    }
    void TearDown() override {
        vex::Prefs::Close();
        vex::DataDir::Set(saved_);
    }
    std::string FileText(const std::string& name) const {
        std::ifstream in(dir_ / name);
        if (!in) return "<absent>";
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The program starts again on the same folder.
    void Reopen() {
        vex::Prefs::Close();
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
    }

    // Runs body in a child process with the preferences open, which then dies as a crash
    // would (body may die earlier); the preferences are open again here afterwards.
    void InKilledChild(const std::function<void()>& body) {
        vex::Prefs::Close();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!vex::Prefs::Open(dir_.path())) ::_exit(3);
            body();
            ::_exit(kKilled);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), kKilled);
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
    }

    // Runs a purchase of 5 gems for level 2 in a child process that dies, as a crash
    // would, at `killAt`: "payment" (inside the transaction), "commit" (the balances and
    // journal stored, no file written yet) or "end" (after everything).
    void PurchaseKilledAt(const std::string& killAt) {
        InKilledChild([&] {
            Storage::Transaction purchase;
            // Registered first: runs straight after the SQLite commit, before the files.
            if (killAt == "commit") vex::Prefs::AfterCommit([](bool) { ::_exit(kKilled); });
            vex::Prefs::SetInt("GemCount", vex::Prefs::GetInt("GemCount") - 5);
            Storage::SaveData(Levels{"ArrowTower", 2}, kRecord);
            if (killAt == "payment") ::_exit(kKilled);
            purchase.Commit();
        });
    }

    // What the file holds for the journal key right now, through a connection of its own:
    // what a crash at this instant leaves.
    std::optional<std::string> StoredJournal() const {
        std::optional<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dir_ / vex::Prefs::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* row = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &row, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(row, 1, kKey, -1, SQLITE_STATIC);
                if (sqlite3_step(row) == SQLITE_ROW)
                    out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
            }
            sqlite3_finalize(row);
        }
        sqlite3_close(db);
        return out;
    }
    // The record a start at this instant would read: the stored journal, else the file.
    std::string WhatAStartReads() const {
        if (std::optional<std::string> journal = StoredJournal()) return journal->empty() ? "<absent>" : *journal;
        return FileText("TowerLevelDatas.json");
    }
    ino_t Inode(const std::string& name) const {
        struct stat info {};
        return ::stat((dir_ / name).c_str(), &info) == 0 ? info.st_ino : 0;
    }

    vex::test::TempDir dir_;
    std::string saved_;
};

constexpr const char* kLevel2 = R"({"ID":"ArrowTower","towerLevel":2})";
constexpr const char* kLevel3 = R"({"ID":"ArrowTower","towerLevel":3})";

TEST_F(StorageJournalTest, InsideATransactionTheRecordWaitsInItsJournalUntilTheCommit) {
    ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 1}, kRecord));
    {
        Storage::Transaction purchase;
        vex::Prefs::SetInt("GemCount", 3);
        ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 2}, kRecord));
        EXPECT_EQ(FileText("TowerLevelDatas.json"), R"({"ID":"ArrowTower","towerLevel":1})") << "the file waits";
        EXPECT_EQ(vex::Prefs::GetString(kKey), R"({"ID":"ArrowTower","towerLevel":2})");
        EXPECT_EQ(Storage::GetData<Levels>(kRecord), (Levels{"ArrowTower", 2})) << "reads see the new record";
        EXPECT_TRUE(purchase.Commit());
    }
    EXPECT_EQ(FileText("TowerLevelDatas.json"), R"({"ID":"ArrowTower","towerLevel":2})");
    EXPECT_FALSE(vex::Prefs::HasKey(kKey)) << "the journal key goes once the file is written";
    EXPECT_TRUE(vex::Prefs::KeysWithPrefix("Journal.").empty());
}

TEST_F(StorageJournalTest, AKillAtAnyStepLeavesThePaymentAndTheLevelTogether) {
    struct Case {
        const char* killAt;
        int gems;
        int level;
    } cases[] = {
        {"payment", 10, 1},  // neither
        {"commit", 5, 2},    // both: the level is in the journal
        {"end", 5, 2},       // both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killAt);
        vex::Prefs::SetInt("GemCount", 10);
        ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 1}, kRecord));
        PurchaseKilledAt(c.killAt);
        EXPECT_EQ(vex::Prefs::GetInt("GemCount"), c.gems);
        EXPECT_EQ(Storage::GetData<Levels>(kRecord), (Levels{"ArrowTower", c.level}));
        // Read once, the record is in its file and the journal is empty.
        EXPECT_EQ(FileText("TowerLevelDatas.json"),
                  R"({"ID":"ArrowTower","towerLevel":)" + std::to_string(c.level) + "}");
        EXPECT_FALSE(vex::Prefs::HasKey(kKey));
        EXPECT_EQ(vex::Prefs::GetInt("GemCount"), c.gems) << "replaying touches no balance";
    }
}

TEST_F(StorageJournalTest, AJournalLeftAfterItsFileWasWrittenIsReplayedOnceWithTheSameResult) {
    vex::Prefs::SetInt("GemCount", 10);
    {
        Storage::Transaction purchase;
        vex::Prefs::SetInt("GemCount", 5);
        Storage::SaveData(Levels{"ArrowTower", 2}, kRecord);
    }
    // As if the process died after writing the file but before dropping the key.
    vex::Prefs::SetString(kKey, R"({"ID":"ArrowTower","towerLevel":2})");
    Reopen();
    Storage::ReplayJournal();
    Storage::ReplayJournal();
    EXPECT_EQ(FileText("TowerLevelDatas.json"), R"({"ID":"ArrowTower","towerLevel":2})");
    EXPECT_FALSE(vex::Prefs::HasKey(kKey));
    EXPECT_EQ(vex::Prefs::GetInt("GemCount"), 5);
}

TEST_F(StorageJournalTest, ReadingAnyRecordWritesEveryRecordTheJournalHolds) {
    vex::Prefs::SetString("Journal.PowerUpDatas.json", R"({"ID":"Meteor","towerLevel":3})");
    vex::Prefs::SetString("Journal.BarrierDatas.json", "");  // a removal
    ASSERT_TRUE(vex::FileStore::WriteAtomic("BarrierDatas.json", "{}"));
    EXPECT_FALSE(Storage::GetData<Levels>(kRecord).has_value());
    EXPECT_EQ(FileText("PowerUpDatas.json"), R"({"ID":"Meteor","towerLevel":3})");
    EXPECT_EQ(FileText("BarrierDatas.json"), "<absent>");
    EXPECT_TRUE(vex::Prefs::KeysWithPrefix("Journal.").empty());
}

// A journal entry whose file could not be written stays; a later plain save of the same
// record must not be overwritten by it at the next read.
TEST_F(StorageJournalTest, APlainSaveAfterAnUnwrittenJournalEntryWins) {
    vex::Prefs::SetString(kKey, R"({"ID":"ArrowTower","towerLevel":2})");
    ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 3}, kRecord));
    EXPECT_FALSE(vex::Prefs::HasKey(kKey));
    Reopen();
    EXPECT_EQ(Storage::GetData<Levels>(kRecord), (Levels{"ArrowTower", 3}));

    vex::Prefs::SetString(kKey, R"({"ID":"ArrowTower","towerLevel":4})");
    Storage::RemoveData(kRecord);
    EXPECT_FALSE(vex::Prefs::HasKey(kKey));
    EXPECT_FALSE(Storage::GetData<Levels>(kRecord).has_value());
    EXPECT_EQ(FileText("TowerLevelDatas.json"), "<absent>");
}

TEST_F(StorageJournalTest, ARemovalInATransactionHappensAfterTheCommit) {
    ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 1}, "BarrierDatas"));
    {
        Storage::Transaction kill;
        Storage::RemoveData("BarrierDatas");
        EXPECT_NE(FileText("BarrierDatas.json"), "<absent>");
        EXPECT_FALSE(Storage::GetData<Levels>("BarrierDatas").has_value()) << "reads as removed already";
    }
    EXPECT_EQ(FileText("BarrierDatas.json"), "<absent>");
}

TEST_F(StorageJournalTest, JournalKeysTheGameDidNotWriteAreDroppedWithoutTouchingARecord) {
    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* key;
    } cases[] = {
        {"not JSON", [] { vex::Prefs::SetString(kKey, "{\"ID\":"); }, kKey},
        {"not a text", [] { vex::Prefs::SetInt(kKey, 0); }, kKey},
        {"a path, not a file name", [] { vex::Prefs::SetString("Journal.../x.json", "{}"); }, "Journal.../x.json"},
    };
    ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 6}, kRecord));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vex::Log::ClearCapture();
        c.plant();
        EXPECT_EQ(Storage::GetData<Levels>(kRecord), (Levels{"ArrowTower", 6}));
        EXPECT_FALSE(vex::Prefs::HasKey(c.key));
        ASSERT_FALSE(vex::Log::Recent().empty());
        EXPECT_NE(vex::Log::Recent().back().text.find("journal"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir_.path()).parent_path() / "x.json"));
}

TEST_F(StorageJournalTest, WhatIsAnnouncedAfterTheCommitRunsOnlyOnceItIsStored) {
    std::vector<std::string> order;
    {
        Storage::Transaction purchase;
        Storage::SaveData(Levels{"ArrowTower", 2}, kRecord);
        Storage::AfterCommit([&] { order.push_back("announced with key " + std::to_string(vex::Prefs::HasKey(kKey))); });
        order.push_back("bought");
    }
    Storage::AfterCommit([&] { order.push_back("outside: at once"); });
    // The file is written by the first after-commit call, the record's own.
    EXPECT_EQ(order, (std::vector<std::string>{"bought", "announced with key 0", "outside: at once"}));
}

TEST_F(StorageJournalTest, APurchaseIsOneCommitAndItsJournalKeyGoesWithTheNextWrite) {
    vex::Prefs::SetInt("GemCount", 10);
    ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 1}, kRecord));
    const std::uint64_t before = vex::Prefs::CommitCount();
    {
        Storage::Transaction purchase;
        vex::Prefs::SetInt("GemCount", 5);
        Storage::SaveData(Levels{"ArrowTower", 2}, kRecord);
        EXPECT_TRUE(purchase.Commit());
    }
    EXPECT_EQ(vex::Prefs::CommitCount(), before + 1) << "the drop of the journal key waits";
    EXPECT_EQ(FileText("TowerLevelDatas.json"), kLevel2);
    EXPECT_FALSE(vex::Prefs::HasKey(kKey));
    EXPECT_EQ(StoredJournal(), kLevel2) << "still stored, and the same as the file";
    vex::Prefs::SetInt("WaveIndex", 1);
    EXPECT_EQ(vex::Prefs::CommitCount(), before + 2);
    EXPECT_EQ(StoredJournal(), std::nullopt) << "dropped with the next write";
}

// A plain save of a record whose journal key's drop still waits goes through the journal
// itself: otherwise a crash would leave the older journal text to be written over the newer
// file at the next start. The child dies without any quit handling right after the save.
TEST_F(StorageJournalTest, APlainSaveWhileTheJournalDropWaitsIsWhatTheNextStartReads) {
    ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 1}, kRecord));
    InKilledChild([] {
        {
            Storage::Transaction purchase;
            vex::Prefs::SetInt("GemCount", 5);
            Storage::SaveData(Levels{"ArrowTower", 2}, kRecord);
        }
        if (!Storage::SaveData(Levels{"ArrowTower", 3}, kRecord)) ::_exit(4);
    });
    EXPECT_EQ(Storage::GetData<Levels>(kRecord), (Levels{"ArrowTower", 3}));
    EXPECT_EQ(FileText("TowerLevelDatas.json"), kLevel3);
}

// The journal key's drop is refused by a full disk: a plain save then must not write its file
// beside the stale journal (a start would write that over it); it waits in the journal, and
// once the disk takes writes again the newest save is stored.
TEST_F(StorageJournalTest, APlainSaveWhileAFullDiskHoldsBackTheJournalDropIsNeverUndone) {
    ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 1}, kRecord));
    {
        Storage::Transaction purchase;
        vex::Prefs::SetInt("GemCount", 5);
        Storage::SaveData(Levels{"ArrowTower", 2}, kRecord);
    }
    vex::Prefs::SimulateWriteFailureForTests(true);
    vex::Prefs::SetInt("WaveIndex", 1);  // refused, and the drop with it
    ASSERT_EQ(StoredJournal(), kLevel2);
    EXPECT_FALSE(Storage::SaveData(Levels{"ArrowTower", 3}, kRecord)) << "it must go through the refused journal";
    EXPECT_EQ(Storage::GetData<Levels>(kRecord), (Levels{"ArrowTower", 3})) << "the game goes on with its record";
    EXPECT_EQ(WhatAStartReads(), kLevel2) << "the last stored record stands, whole";
    EXPECT_EQ(FileText("TowerLevelDatas.json"), kLevel2) << "a journal not stored yet is not written to its file";
    vex::Prefs::SimulateWriteFailureForTests(false);
    EXPECT_TRUE(vex::Prefs::RetryUnsaved());
    Storage::ReplayJournal();
    EXPECT_EQ(WhatAStartReads(), kLevel3);
    Reopen();
    EXPECT_EQ(Storage::GetData<Levels>(kRecord), (Levels{"ArrowTower", 3}));
}

TEST_F(StorageJournalTest, ARecordSavedUnchangedIsNotWrittenAgain) {
    ASSERT_TRUE(Storage::SaveData(Levels{"ArrowTower", 2}, kRecord));
    const ino_t first = Inode("TowerLevelDatas.json");
    ASSERT_NE(first, 0u);
    const std::uint64_t commits = vex::Prefs::CommitCount();
    EXPECT_TRUE(Storage::SaveData(Levels{"ArrowTower", 2}, kRecord));
    {
        Storage::Transaction pause;
        EXPECT_TRUE(Storage::SaveData(Levels{"ArrowTower", 2}, kRecord));
        EXPECT_FALSE(vex::Prefs::HasKey(kKey)) << "nothing to journal";
    }
    EXPECT_EQ(Inode("TowerLevelDatas.json"), first) << "the file was not replaced";
    EXPECT_EQ(vex::Prefs::CommitCount(), commits);

    // A file changed behind the game's back is written again.
    std::ofstream(dir_ / "TowerLevelDatas.json") << R"({"ID":"ArrowTower","towerLevel":9})";
    EXPECT_TRUE(Storage::SaveData(Levels{"ArrowTower", 2}, kRecord));
    EXPECT_EQ(FileText("TowerLevelDatas.json"), kLevel2);
    EXPECT_TRUE(Storage::SaveData(Levels{"ArrowTower", 3}, kRecord));
    EXPECT_EQ(FileText("TowerLevelDatas.json"), kLevel3);
}

}  // namespace
}  // namespace vexgame
