// Preference batches: changes read back at once but reach the file only at the outermost
// commit, all in one transaction, so a process killed before it keeps none of them and one
// killed after it keeps all; nesting, deletions, the after-commit calls, the changes that go
// with the next write, the commits counted, a transaction cut short by a full disk, and the
// key prefix listing.
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/PrefRows.h"
#include "engine/io/TempDir.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vex {
namespace {

// Steps the unscaled clock by `seconds`, then lets the store write what is due.
void FlushIfDueAfter(float seconds) {
    for (int i = 0; i < 100; ++i) Time::BeginFrame(seconds / 100.0f, false);
    Prefs::FlushIfDue();
}

class PrefsBatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Prefs::Open(dir_.path())); }
    void TearDown() override {
        Prefs::SimulateWriteFailureForTests(false);
        Prefs::Close();
    }

    // The rows as another connection sees them now: what a crash at this instant leaves.
    std::map<std::string, std::string> OnDisk() const { return test::PrefRowsOnDisk(dir_.path()); }

    test::TempDir dir_;
};

using Rows = std::map<std::string, std::string>;

TEST_F(PrefsBatchTest, ChangesReadBackAtOnceAndReachTheFileTogetherAtTheCommit) {
    Prefs::SetInt("GemCount", 30);
    Prefs::SetString("Old", "x");
    {
        Prefs::Batch batch;
        EXPECT_TRUE(Prefs::InBatch());
        Prefs::SetInt("GemCount", 25);
        Prefs::SetFloat("Hardness", 1.5f);
        Prefs::SetString("Journal.TowerLevelDatas.json", "{}");
        Prefs::DeleteKey("Old");
        EXPECT_EQ(Prefs::GetInt("GemCount"), 25) << "the getters see the batch";
        EXPECT_FALSE(Prefs::HasKey("Old"));
        EXPECT_EQ(OnDisk(), (Rows{{"GemCount", "30"}, {"Old", "x"}})) << "nothing is stored before the commit";
        EXPECT_TRUE(batch.Commit());
        EXPECT_FALSE(Prefs::InBatch());
    }
    EXPECT_EQ(OnDisk(), (Rows{{"GemCount", "25"}, {"Hardness", "1.5"}, {"Journal.TowerLevelDatas.json", "{}"}}));
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_.path()));
    EXPECT_EQ(Prefs::GetInt("GemCount"), 25);
}

TEST_F(PrefsBatchTest, AnInnerBatchJoinsTheOuterOne) {
    Prefs::Batch outer;
    {
        Prefs::Batch inner;
        Prefs::SetInt("CoinCount", 7);
        EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(Prefs::InBatch());
    EXPECT_TRUE(OnDisk().empty()) << "the inner commit waits for the outer one";
    Prefs::SetInt("KilledBossCount", 1);
    EXPECT_TRUE(outer.Commit());
    EXPECT_EQ(OnDisk(), (Rows{{"CoinCount", "7"}, {"KilledBossCount", "1"}}));
}

TEST_F(PrefsBatchTest, ABatchLeftWithoutCommitCommitsAtItsEnd) {
    { Prefs::Batch batch; Prefs::SetInt("WaveIndex", 4); }
    EXPECT_EQ(OnDisk(), (Rows{{"WaveIndex", "4"}}));
}

TEST_F(PrefsBatchTest, DeletingEverythingInABatchKeepsWhatIsSetAfterIt) {
    Prefs::SetInt("A", 1);
    Prefs::SetInt("B", 2);
    Prefs::Batch batch;
    Prefs::SetInt("A", 3);
    Prefs::DeleteAll();
    Prefs::SetInt("C", 4);
    EXPECT_EQ(OnDisk(), (Rows{{"A", "1"}, {"B", "2"}}));
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(OnDisk(), (Rows{{"C", "4"}}));
}

TEST_F(PrefsBatchTest, AKeyDeletedThenSetAgainInOneBatchIsStored) {
    Prefs::SetInt("BossKilled", 1);
    Prefs::Batch batch;
    Prefs::DeleteKey("BossKilled");
    Prefs::SetInt("BossKilled", 0);
    batch.Commit();
    EXPECT_EQ(OnDisk(), (Rows{{"BossKilled", "0"}}));
}

TEST_F(PrefsBatchTest, AfterCommitRunsOnceTheOutermostBatchIsStored) {
    std::vector<std::string> seen;
    Prefs::AfterCommit([&](bool stored) { seen.push_back(stored ? "at once" : "not stored"); });
    EXPECT_EQ(seen, std::vector<std::string>{"at once"}) << "no batch open";
    {
        Prefs::Batch outer;
        Prefs::SetInt("GemCount", 9);
        Prefs::AfterCommit([&](bool stored) {
            // What a caller announces afterwards is already in the file.
            seen.push_back(std::string(stored ? "stored" : "not stored") + " " + OnDisk()["GemCount"]);
            Prefs::SetInt("After", 1);  // a call may change keys again, outside any batch
        });
        {
            Prefs::Batch inner;
            Prefs::AfterCommit([&](bool) { seen.push_back("second"); });
        }
        EXPECT_EQ(seen.size(), 1u) << "nothing runs before the outer commit";
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"at once", "stored 9", "second"}));
    EXPECT_EQ(OnDisk()["After"], "1");
}

// A full disk refuses the batch: nothing of it reaches the file, it waits whole, and the
// next change that succeeds writes it whole with itself.
TEST_F(PrefsBatchTest, ABatchAFullDiskRefusedWaitsWholeAndIsWrittenWhole) {
    Prefs::SetInt("GemCount", 10);
    Prefs::SimulateWriteFailureForTests(true);
    std::vector<bool> reported;
    {
        Prefs::Batch batch;
        Prefs::SetInt("GemCount", 5);
        Prefs::SetString("Journal.TowerLevelDatas.json", "{}");
        Prefs::AfterCommit([&](bool stored) { reported.push_back(stored); });
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    Prefs::SetInt("HeartCount", 3);  // still full: fails with the batch
    EXPECT_EQ(OnDisk(), (Rows{{"GemCount", "10"}}));
    EXPECT_EQ(Prefs::GetInt("GemCount"), 5) << "the game goes on with its values";

    Prefs::SimulateWriteFailureForTests(false);
    Prefs::SetInt("CoinCount", 7);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(OnDisk(), (Rows{{"CoinCount", "7"},
                              {"GemCount", "5"},
                              {"HeartCount", "3"},
                              {"Journal.TowerLevelDatas.json", "{}"}}));
}

// However many keys and inner batches it holds, a batch reaches the disk in one commit (one
// sync); a batch that changed nothing costs none.
TEST_F(PrefsBatchTest, ABatchIsOneCommit) {
    Prefs::SetInt("Old", 1);
    const std::uint64_t before = Prefs::CommitCount();
    {
        Prefs::Batch outer;
        Prefs::SetInt("GemCount", 25);
        Prefs::SetInt("WaveIndex", 3);
        {
            Prefs::Batch inner;
            Prefs::SetFloat("Hardness", 1.5f);
            Prefs::DeleteKey("Old");
        }
        Prefs::SetIntLater("CoinCount", 70);
        Prefs::SetIntWithNextWrite("BossKillerLog", 1);
        Prefs::SetString("Journal.TowerLevelDatas.json", "{}");
        EXPECT_EQ(Prefs::CommitCount(), before);
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(Prefs::CommitCount(), before + 1);
    EXPECT_EQ(OnDisk(), (Rows{{"BossKillerLog", "1"},
                              {"CoinCount", "70"},
                              {"GemCount", "25"},
                              {"Hardness", "1.5"},
                              {"Journal.TowerLevelDatas.json", "{}"},
                              {"WaveIndex", "3"}}));
    { Prefs::Batch nothing; }
    {
        Prefs::Batch unchanged;
        Prefs::SetInt("GemCount", 25);
    }
    EXPECT_EQ(Prefs::CommitCount(), before + 1) << "a batch that changed nothing writes nothing";
}

// The disk fills up in the middle of the batch's transaction, after two of its keys were
// written: the transaction is rolled back, so the file holds nothing of the batch, the
// failure is logged and reported to the after-commit calls, and the batch waits whole until
// it can be written whole.
TEST_F(PrefsBatchTest, ABatchThatFailsHalfwayLeavesNothingOfIt) {
    Prefs::SetInt("GemCount", 10);
    Prefs::SetInt("Level", 1);
    const Rows before = OnDisk();
    const std::uint64_t commits = Prefs::CommitCount();
    Log::ClearCapture();
    Prefs::SimulateWriteFailureAfterForTests(2);
    std::vector<bool> reported;
    {
        Prefs::Batch purchase;
        Prefs::SetInt("GemCount", 5);
        Prefs::SetInt("Level", 2);
        Prefs::SetString("Journal.TowerLevelDatas.json", "{\"level\":2}");
        Prefs::SetFloat("Hardness", 2.0f);
        Prefs::AfterCommit([&](bool stored) { reported.push_back(stored); });
        EXPECT_FALSE(purchase.Commit());
    }
    EXPECT_EQ(OnDisk(), before) << "nothing of the batch is in the file";
    EXPECT_EQ(Prefs::CommitCount(), commits);
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_TRUE(Log::Contains("could not save key"));
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_TRUE(Prefs::IsWaiting("Level"));
    EXPECT_EQ(Prefs::GetInt("Level"), 2) << "the game goes on with its values";

    Prefs::SimulateWriteFailureForTests(false);
    EXPECT_TRUE(Prefs::RetryUnsaved());
    EXPECT_EQ(Prefs::CommitCount(), commits + 1);
    EXPECT_EQ(OnDisk(), (Rows{{"GemCount", "5"}, {"Hardness", "2.0"}, {"Journal.TowerLevelDatas.json", "{\"level\":2}"},
                              {"Level", "2"}}));
}

// Changes made "with the next write" never ask for a write of their own, however long they
// wait, and go into the transaction of whatever is written next.
TEST_F(PrefsBatchTest, ChangesWithTheNextWriteGoWithWhateverIsWrittenNext) {
    struct Case {
        const char* name;
        std::function<void()> then;
        bool written;
        std::uint64_t commits;  // made by `then`
    } cases[] = {
        {"nothing yet", [] {}, false, 0},
        {"not even minutes later", [] { FlushIfDueAfter(300.0f); }, false, 0},
        {"with the next change stored", [] { Prefs::SetInt("WaveIndex", 4); }, true, 1},
        {"with the next batch", [] { Prefs::Batch b; Prefs::SetInt("WaveIndex", 4); }, true, 1},
        {"not with a batch that changed nothing", [] { Prefs::Batch b; }, false, 0},
        {"with the waiting coins' second", [] { Prefs::SetIntLater("CoinCount", 9); FlushIfDueAfter(1.05f); }, true, 1},
        {"on Flush", [] { Prefs::Flush(); }, true, 1},
        {"on Close", [] { Prefs::Close(); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir_.path()));
        Prefs::DeleteAll();
        Prefs::SetString("Journal.PowerUpDatas.json", "{}");
        Time::Reset();
        Prefs::DeleteKeyWithNextWrite("Journal.PowerUpDatas.json");
        Prefs::SetIntWithNextWrite("TutorialCompletedLog", 1);
        EXPECT_FALSE(Prefs::HasKey("Journal.PowerUpDatas.json")) << "read at once";
        EXPECT_EQ(Prefs::GetInt("TutorialCompletedLog"), 1);
        EXPECT_TRUE(Prefs::IsWaiting("TutorialCompletedLog"));
        EXPECT_FALSE(Prefs::HasUnsavedChanges()) << "waiting is not a failure";
        const std::uint64_t commits = Prefs::CommitCount();
        c.then();
        EXPECT_EQ(Prefs::CommitCount() - commits, c.commits);
        const Rows rows = OnDisk();
        EXPECT_EQ(rows.contains("Journal.PowerUpDatas.json"), !c.written);
        EXPECT_EQ(rows.contains("TutorialCompletedLog"), c.written);
        EXPECT_EQ(Prefs::IsWaiting("TutorialCompletedLog"), !c.written);
    }
    Time::Reset();
}

TEST_F(PrefsBatchTest, KeysWithAPrefixComeInByteOrder) {
    Prefs::SetString("Journal.b", "2");
    Prefs::SetString("Journal.a", "1");
    Prefs::SetString("Journal", "not one of them");
    Prefs::SetInt("JournalX", 0);
    Prefs::SetInt("GemCount", 0);
    EXPECT_EQ(Prefs::KeysWithPrefix("Journal."), (std::vector<std::string>{"Journal.a", "Journal.b"}));
    EXPECT_TRUE(Prefs::KeysWithPrefix("Nothing").empty());
}

// A child opens a batch, sets two keys and reports; killed then, it must have stored
// neither. Another child commits the batch before reporting: both must be there.
TEST_F(PrefsBatchTest, AKilledProcessKeepsAWholeBatchOrNothingOfIt) {
    for (const bool commitBeforeKill : {false, true}) {
        SCOPED_TRACE(commitBeforeKill ? "killed after the commit" : "killed inside the batch");
        Prefs::SetInt("GemCount", 10);
        Prefs::SetInt("Level", 1);
        Prefs::Close();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            if (!Prefs::Open(dir_.path())) ::_exit(3);
            auto* batch = new Prefs::Batch;  // never ended: the process dies first
            Prefs::SetInt("GemCount", 5);
            Prefs::SetInt("Level", 2);
            if (commitBeforeKill) batch->Commit();
            char ready = 1;
            if (::write(fds[1], &ready, 1) != 1) ::_exit(4);
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char ready = 0;
        ASSERT_EQ(::read(fds[0], &ready, 1), 1);
        ::close(fds[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(Prefs::Open(dir_.path()));
        if (commitBeforeKill) {
            EXPECT_EQ(Prefs::GetInt("GemCount"), 5);
            EXPECT_EQ(Prefs::GetInt("Level"), 2);
        } else {
            EXPECT_EQ(Prefs::GetInt("GemCount"), 10);
            EXPECT_EQ(Prefs::GetInt("Level"), 1);
        }
    }
}

}  // namespace
}  // namespace vex
