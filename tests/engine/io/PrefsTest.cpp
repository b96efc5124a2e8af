// Preference keys: types, defaults, mismatches, deletion, persistence across reopen and a
// killed process, and recovery from a damaged database file.
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/time/Time.h"
#include "support/HeapCounter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vex {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened yields an empty string rather than an error, so callers that need
// content have to check for it. Binary mode keeps each byte as stored, which the byte-for-byte
// comparisons rely on.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is closed when the function returns, so the bytes
// can be read back or opened by SQLite straight afterwards.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// rfind with start position 0 can match only at the front, so this is a prefix test: names with
// any suffix after "corrupt-" count, while the live database file does not.
std::vector<std::string> CorruptCopies(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) found.push_back(entry.path().string());
    return found;
}

// Steps the unscaled clock by `seconds`, then lets the store write what is due.
void FlushIfDueAfter(float seconds) {
    // The time is spread over 100 equal frames, so 1.05 becomes steps of 0.0105 s. The store is
    // asked once, after the last frame, not during the steps.
    for (int i = 0; i < 100; ++i) Time::BeginFrame(seconds / 100.0f, false);
    Prefs::FlushIfDue();
}

// Each test gets its own fixture object and so its own folder and an already open store. Prefs and
// DataDir are process-wide, which is why TearDown has to close the one and put back the other, or
// state would leak into the next test.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataDir_ = DataDir::Get();
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs, so
        // the data folder is saved before the first assertion.
        ASSERT_FALSE(dir_.path().empty());
        ASSERT_TRUE(Prefs::Open(dir_.path()));
    }
    void TearDown() override {
        // Members are destroyed after TearDown, so closing here ends the store's use of the file
        // before dir_ goes away. Several tests have already closed the store by then, so Close has
        // to accept a closed store.
        Prefs::Close();
        DataDir::Set(savedDataDir_);
    }
    // Closing and opening the same folder makes later reads come from the file instead of values
    // held in memory. The ASSERT leaves only this helper, so a failed open is reported but the
    // calling test runs on.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir_.path()));
    }
    std::string DbPath() const { return dir_ / Prefs::kFileName; }

    test::TempDir dir_;
    std::string savedDataDir_;
};

TEST_F(PrefsTest, ValuesOfEachTypeSurviveReopen) {
    // The explicit length 3 keeps the NUL and the "b"; built from the bare literal, the string
    // would end after "a".
    const std::string withNul("a\0b", 3);
    Prefs::SetInt("Max", INT_MAX);
    Prefs::SetInt("Min", INT_MIN);
    Prefs::SetInt("Zero", 0);
    Prefs::SetFloat("Hardness", 1.35f);
    Prefs::SetFloat("Tiny", -0.1f);
    Prefs::SetString("Name", "Vexmoor \xC3\xA9t\xC3\xA9");
    Prefs::SetString("Empty", "");
    Prefs::SetString("Nul", withNul);
    EXPECT_EQ(Prefs::FilePath(), DbPath());

    // Everything below is read from the file, so a value that lived only in memory would show up
    // as a default.
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Max"), INT_MAX);
    EXPECT_EQ(Prefs::GetInt("Min"), INT_MIN);
    EXPECT_TRUE(Prefs::HasKey("Zero"));
    // The default 9 differs from the stored 0, which tells a stored zero from a missing key. The
    // empty string is checked the same way against "default".
    EXPECT_EQ(Prefs::GetInt("Zero", 9), 0);
    // Exact equality is intended: 1.35f has no exact binary form, so any rounding on the way
    // through the file would fail here.
    EXPECT_EQ(Prefs::GetFloat("Hardness"), 1.35f);
    EXPECT_EQ(Prefs::GetFloat("Tiny"), -0.1f);
    EXPECT_EQ(Prefs::GetString("Name"), "Vexmoor \xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(Prefs::HasKey("Empty"));
    EXPECT_EQ(Prefs::GetString("Empty", "default"), "");
    EXPECT_EQ(Prefs::GetString("Nul"), withNul);
}

TEST_F(PrefsTest, AbsentKeysGiveTheDefault) {
    EXPECT_FALSE(Prefs::HasKey("WaveIndex"));
    EXPECT_EQ(Prefs::GetInt("WaveIndex"), 0);
    EXPECT_EQ(Prefs::GetInt("HeartCount", 3), 3);
    EXPECT_EQ(Prefs::GetFloat("Hardness"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("Hardness", 1.0f), 1.0f);
    EXPECT_EQ(Prefs::GetString("GiftList"), "");
    EXPECT_EQ(Prefs::GetString("GiftList", "none"), "none");
    // Reading never creates a key.
    EXPECT_FALSE(Prefs::HasKey("HeartCount"));
    // TypeOf returns an empty optional for an absent key, so the GetInt above with default 3 left
    // neither a value nor a type behind.
    EXPECT_FALSE(Prefs::TypeOf("HeartCount").has_value());
}

TEST_F(PrefsTest, ReadingAsAnotherTypeGivesTheDefault) {
    Prefs::SetInt("I", 5);
    Prefs::SetFloat("F", 2.5f);
    // "7" would parse as a number, so this case shows that strings are not converted: GetInt on
    // "S" gives the default -1, not 7.
    Prefs::SetString("S", "7");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults are -1 / -1.5 / "d"; only the matching type reads the stored value.
    const Case cases[] = {{"I", 5, -1.5f, "d"}, {"F", -1, 2.5f, "d"}, {"S", -1, -1.5f, "7"}};
    // Round 0 reads the values as just set, then Reopen makes round 1 read them from the file. The
    // type therefore has to be stored along with the value, or the second round would differ.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (round ? " after reopen" : ""));
            EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(Prefs::GetFloat(c.key, -1.5f), c.asFloat);
            EXPECT_EQ(Prefs::GetString(c.key, "d"), c.asString);
        }
        Reopen();
    }
}

TEST_F(PrefsTest, SettingReplacesValueAndType) {
    Prefs::SetInt("Key", 4);
    // A key holds one value of one type. After this the integer 4 is gone, not kept beside the
    // string, so GetInt falls back to -1.
    Prefs::SetString("Key", "four");
    EXPECT_EQ(Prefs::TypeOf("Key"), PrefType::String);
    EXPECT_EQ(Prefs::GetInt("Key", -1), -1);
    Reopen();
    EXPECT_EQ(Prefs::TypeOf("Key"), PrefType::String);
    EXPECT_EQ(Prefs::GetString("Key"), "four");
    // This time the type changes on a key that was loaded from the file rather than set in this
    // session.
    Prefs::SetFloat("Key", 0.5f);
    Reopen();
    EXPECT_EQ(Prefs::TypeOf("Key"), PrefType::Float);
    EXPECT_EQ(Prefs::GetFloat("Key"), 0.5f);
    EXPECT_EQ(Prefs::GetString("Key", "gone"), "gone");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllAreWrittenThrough) {
    Prefs::SetInt("A", 1);
    Prefs::SetFloat("B", 2.0f);
    Prefs::SetString("C", "3");
    Prefs::DeleteKey("B");
    // Deleting a key that does not exist must leave the other keys alone.
    Prefs::DeleteKey("NeverSet");
    EXPECT_FALSE(Prefs::HasKey("B"));
    Reopen();
    EXPECT_EQ(Prefs::GetInt("A"), 1);
    EXPECT_FALSE(Prefs::HasKey("B"));
    EXPECT_EQ(Prefs::GetFloat("B", 9.0f), 9.0f);
    EXPECT_EQ(Prefs::GetString("C"), "3");

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("A"));
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("A"));
    EXPECT_FALSE(Prefs::HasKey("C"));
    EXPECT_TRUE(Prefs::Dump().empty());
    // DeleteAll empties the store but leaves it usable: a key set afterwards is stored and
    // survives another reopen.
    Prefs::SetInt("A", 2);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("A"), 2);
}

// Another connection sees every change while the store is still open: nothing waits for
// Close, and each key is one typed row.
TEST_F(PrefsTest, EachSetIsOneCommittedRow) {
    Prefs::SetInt("CoinCount", 100);
    Prefs::SetFloat("Hardness", 1.25f);
    Prefs::SetString("GiftList", "1,2");
    // The second set of the same key must replace its row. The query below expects one CoinCount
    // row with 140, not an extra one with 100.
    Prefs::SetInt("CoinCount", 140);

    sqlite3* db = nullptr;
    // Read-only mode does not create a missing file, so this open also proves that the database
    // exists on disk by now.
    ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &rows, nullptr), SQLITE_OK);
    std::vector<std::string> seen;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        // SQLite converts numeric columns to text on request, so the integer 140 reads as "140"
        // and the real 1.25 as "1.25", giving rows such as "CoinCount|int|140".
        seen.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))) + "|" +
                       reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)) + "|" +
                       reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)));
    }
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_EQ(seen, (std::vector<std::string>{"CoinCount|int|140", "GiftList|string|1,2", "Hardness|float|1.25"}));
}

// What the file holds for an int key right now, read through a connection of its own.
std::optional<std::int64_t> StoredInt(const std::string& path, const std::string& key) {
    // An empty result covers a file that cannot be opened, a failed query and a missing row alike,
    // so a test expecting nothing cannot tell these apart.
    sqlite3* db = nullptr;
    std::optional<std::int64_t> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &row, nullptr) == SQLITE_OK) {
            // Parameters count from 1 while result columns count from 0. Length -1 reads the key
            // up to its first NUL, and SQLITE_TRANSIENT makes SQLite take its own copy.
            sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(row) == SQLITE_ROW) out = sqlite3_column_int64(row, 0);
        }
        sqlite3_finalize(row);
    }
    // Runs after a failed open too, because SQLite can hand back a handle that still needs
    // closing; closing or finalizing a null pointer does nothing.
    sqlite3_close(db);
    return out;
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// use only letters, digits and underscores.
struct LaterCase {
    const char* name;
    // What happens after three waiting changes of "CoinCount" (to 10, 20, 30).
    std::function<void()> then;
    // What the file holds for "CoinCount" afterwards (nothing: no row).
    std::optional<std::int64_t> stored;
};

class PrefsLater : public PrefsTest, public ::testing::WithParamInterface<LaterCase> {};

// A stored 30 means that the last of the three waiting values was written. The time cases sit on
// either side of one second: 0.9 leaves nothing in the file, 1.05 leaves 30. A stored change or
// deletion of another key takes the waiting value along, but a batch setting Music to the 1 it
// already holds does not. Each Batch ends with its lambda, before the file is examined.
const LaterCase kLaterCases[] = {
    {"NothingYet", [] {}, std::nullopt},
    {"NotBeforeTheSecondIsOver", [] { FlushIfDueAfter(0.9f); }, std::nullopt},
    {"ASecondAfterTheFirstChange", [] { FlushIfDueAfter(1.05f); }, 30},
    {"WithTheNextChangeStored", [] { Prefs::SetInt("WaveIndex", 4); }, 30},
    {"WithTheNextDeletion", [] { Prefs::DeleteKey("Music"); }, 30},
    {"WithABatch", [] { Prefs::Batch batch; Prefs::SetInt("WaveIndex", 4); }, 30},
    {"NotWithABatchThatChangedNothing", [] { Prefs::Batch batch; Prefs::SetInt("Music", 1); }, std::nullopt},
    {"OnFlush", [] { Prefs::Flush(); }, 30},
    {"OnFlushInABatchThatChangedNothing", [] { Prefs::Batch batch; Prefs::Flush(); }, 30},
    {"OnClose", [] { Prefs::Close(); }, 30},
    {"NotAfterDeleteAll", [] { Prefs::DeleteAll(); Prefs::Flush(); }, std::nullopt},
};

TEST_P(PrefsLater, WaitingChangesReachTheFileAtTheirMoment) {
    // Music must be in the file beforehand: the deletion case needs a row to delete, and the
    // unchanged batch needs a key that already equals 1.
    Prefs::SetInt("Music", 1);
    // The clock is reset before the first waiting change, since the time cases count from that
    // change.
    Time::Reset();
    for (int coins : {10, 20, 30}) {
        Prefs::SetIntLater("CoinCount", coins);
        EXPECT_EQ(Prefs::GetInt("CoinCount"), coins) << "read at once";
    }
    EXPECT_FALSE(Prefs::HasUnsavedChanges()) << "waiting for its moment is not a failure";
    GetParam().then();
    // The file is read directly because GetInt would return 30 whether or not anything had been
    // written. It also works for the case that has closed the store.
    EXPECT_EQ(StoredInt(DbPath(), "CoinCount"), GetParam().stored);
    Time::Reset();
}

// The generator labels each case by its name, giving test names that end in, for example,
// "/OnFlush" instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsLater, ::testing::ValuesIn(kLaterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, CoinsCreditedWhileTheirKeyWaitsDoNotAllocate) {
    // The first call stays outside the count, as making the key wait may allocate. The 198 calls
    // inside, for 2 to 199, may not.
    Prefs::SetIntLater("CoinCount", 1);
    long n = vextest::CountAllocations([] {
        for (int coins = 2; coins < 200; ++coins) Prefs::SetIntLater("CoinCount", coins);
    });
    EXPECT_EQ(n, 0) << "the key already waits; only its value changes";
    EXPECT_EQ(Prefs::GetInt("CoinCount"), 199);
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_EQ(StoredInt(DbPath(), "CoinCount"), 199);
}

TEST_F(PrefsTest, WaitingChangesAndTheNextStoredOneAreOneTransaction) {
    Prefs::SetIntLater("CoinCount", 55);
    Prefs::SimulateWriteFailureForTests(true);
    // This set tries to write the waiting CoinCount together with GemCount. Neither may appear in
    // the file afterwards; one without the other would mean that they were not written as a unit.
    Prefs::SetInt("GemCount", 3);  // the disk is full: neither is stored
    Prefs::SimulateWriteFailureForTests(false);
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(StoredInt(DbPath(), "CoinCount"), std::nullopt);
    EXPECT_EQ(StoredInt(DbPath(), "GemCount"), std::nullopt);
    // The failed write left both values pending, so the retry stores them without either being set
    // again.
    ASSERT_TRUE(Prefs::RetryUnsaved());
    EXPECT_EQ(StoredInt(DbPath(), "CoinCount"), 55);
    EXPECT_EQ(StoredInt(DbPath(), "GemCount"), 3);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("CoinCount"), 55);
}

TEST_F(PrefsTest, DumpListsKeysSortedWithTheirTypes) {
    Prefs::SetInt("b", 1);
    Prefs::SetFloat("a", 1.0f);
    Prefs::SetString("c", "x");
    // Sorting goes by byte value, so "B" (0x42) comes before "a" (0x61), as the expected text
    // shows.
    Prefs::SetFloat("B", 0.1f);
    Prefs::SetString("d", "12");
    nlohmann::ordered_json dump = Prefs::Dump();
    EXPECT_TRUE(dump["a"].is_number_float());
    EXPECT_TRUE(dump["b"].is_number_integer());
    EXPECT_TRUE(dump["d"].is_string());
    // The text also fixes the number format: the float 1 keeps its ".0", 0.1f prints as 0.1
    // without the digits that widening to double would add, and the string "12" keeps its quotes.
    EXPECT_EQ(Json::Dump(dump), R"({"B":0.1,"a":1.0,"b":1,"c":"x","d":"12"})");
}

// A child sets keys in a loop and reports each one after its Set returned; killed without
// warning mid-stream, it must not have lost any key it reported.
TEST_F(PrefsTest, KilledProcessLosesNoCommittedKey) {
    // The store is closed before fork because a SQLite connection must not be carried into a child
    // process. The child opens its own, and the parent opens again after the child is dead.
    Prefs::Close();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // The child leaves through _exit so that it does not run the test program's exit handlers.
        // Codes 3 and 4 tell a failed open from a failed report.
        if (!Prefs::Open(dir_.path())) ::_exit(3);
        for (std::int32_t i = 0; i < 1000000; ++i) {
            // The order matters: i is reported only after both sets have returned, so each number
            // the parent reads stands for a key that must be in the file.
            Prefs::SetInt("Key" + std::to_string(i), i * 7);
            Prefs::SetFloat("Progress", static_cast<float>(i));
            if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::int32_t reported = -1, value = 0;
    bool killed = false;
    // Reading goes on after the kill to drain reports still in the pipe, which count as well. The
    // loop ends at end of file, reached because the parent closed its own write end and the
    // child's closed when it died.
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        EXPECT_EQ(value, reported + 1);
        reported = value;
        if (!killed && reported >= 40) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the child had finished or exited with an error, the test would prove nothing about sudden
    // death, so any ending other than SIGKILL fails.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child must die mid-stream";
    ASSERT_GE(reported, 40);

    ASSERT_TRUE(Prefs::Open(dir_.path()));
    for (std::int32_t i = 0; i <= reported; ++i) ASSERT_EQ(Prefs::GetInt("Key" + std::to_string(i), -1), i * 7) << i;
    // The value may be one ahead: killed between the set and the report, the child can leave 58 in
    // the file with 57 as the last number reported. A lower value would be a loss.
    EXPECT_GE(Prefs::GetFloat("Progress", -1.0f), static_cast<float>(reported));
}

// Builds a real SQLite file, then damages one of its pages.
void WriteDamagedDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The page size has to be set before the first table is created. 400 rows of 200 digits come
    // to roughly 80 KB, about 20 pages of 4096 bytes.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA page_size=4096; CREATE TABLE filler (n INTEGER, pad TEXT);"
                           "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 400) "
                           "INSERT INTO filler SELECT n, printf('%0200d', n) FROM s;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::string bytes = ReadBytes(path);
    // More than six pages guarantees that the page overwritten next lies inside the file.
    ASSERT_GT(bytes.size(), 4096u * 6);
    // Overwrites bytes 12288 to 16383, the fourth page. The first page with the SQLite header
    // stays intact, so the file still looks like a database and the damage lies deeper in.
    for (std::size_t i = 4096 * 3; i < 4096 * 4; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(path, bytes);
}

// The file is a sound SQLite database, but its prefs table has other columns than key, type and
// value, so the store cannot use it.
void WriteForeignPrefsTable(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('x', 'y');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(PrefsTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"not a database", [](const std::string& p) { WriteBytes(p, std::string(3000, 'x') + "this is not a database"); }},
        {"damaged page", WriteDamagedDatabase},
        {"foreign prefs table", WriteForeignPrefsTable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps the count of moved files at one; a shared folder would add
        // up the copies of earlier cases.
        test::TempDir folder;
        const std::string db = folder / Prefs::kFileName;
        c.make(db);
        // An ASSERT inside a make function returns only from that function, so the test has to
        // check for the failure and stop itself.
        if (HasFatalFailure()) return;
        // The bytes are taken before Open touches the file, to be compared with the copy that was
        // moved aside.
        const std::string original = ReadBytes(db);
        Prefs::Close();
        Log::ClearCapture();

        ASSERT_TRUE(Prefs::Open(folder.path()));
        std::vector<std::string> aside = CorruptCopies(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the damaged file is kept as it was";
        ASSERT_EQ(Log::Count("moved it to " + aside[0]), 1);
        for (const LogLine& line : Log::Recent())
            if (line.text.find("moved it to") != std::string::npos) {
                EXPECT_EQ(line.level, LogLevel::Error);
            }

        EXPECT_TRUE(Prefs::Dump().empty());
        Prefs::SetInt("CoinCount", 100);
        Prefs::Close();
        // The second open finds the fresh, valid database. The count of moved copies must stay at
        // 1, and CoinCount must have survived.
        ASSERT_TRUE(Prefs::Open(folder.path()));
        EXPECT_EQ(Prefs::GetInt("CoinCount"), 100);
        EXPECT_EQ(CorruptCopies(folder.path()).size(), 1u) << "a good file is never moved";
        Prefs::Close();
    }
}

// A folder that cannot hold the file is a failure, not a corruption: nothing is moved.
TEST_F(PrefsTest, UnopenableStoreFallsBackToMemoryAndMovesNothing) {
    const std::string notAFolder = dir_ / "plain-file";
    WriteBytes(notAFolder, "keep me");
    fs::create_directory(dir_ / "occupied");
    // A directory occupies the database's own name, so the folder is fine but the file cannot be
    // opened. The other case uses a plain file where a folder is needed.
    fs::create_directory(dir_ / (std::string("occupied/") + Prefs::kFileName));
    for (const std::string& folder : {notAFolder, dir_ / "occupied"}) {
        SCOPED_TRACE(folder);
        Log::ClearCapture();
        EXPECT_FALSE(Prefs::Open(folder));
        EXPECT_TRUE(Log::Contains("keeping keys in memory"));
        // An empty FilePath marks a store without a file. Open has returned false, yet setting and
        // reading keys must still work.
        EXPECT_TRUE(Prefs::FilePath().empty());
        Prefs::SetInt("WaveIndex", 4);
        EXPECT_EQ(Prefs::GetInt("WaveIndex"), 4);
    }
    EXPECT_EQ(ReadBytes(notAFolder), "keep me");
    EXPECT_TRUE(fs::is_directory(dir_ / (std::string("occupied/") + Prefs::kFileName)));
    EXPECT_TRUE(CorruptCopies(dir_ / "occupied").empty());
}

TEST_F(PrefsTest, BeforeOpenUsesTheDataFolderOrMemory) {
    Prefs::SetInt("InFolder", 1);
    Prefs::Close();

    test::TempDir other;
    DataDir::Set(other.path());
    Prefs::SetInt("Implicit", 5);  // first use after Close opens the current data folder
    EXPECT_EQ(Prefs::FilePath(), other / Prefs::kFileName);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(other.path()));
    EXPECT_EQ(Prefs::GetInt("Implicit"), 5);
    // InFolder went to the fixture's folder, so its absence here shows that the implicit open used
    // the new data folder and carried no keys over.
    EXPECT_FALSE(Prefs::HasKey("InFolder"));
    Prefs::Close();

    // With no data folder set, the first use opens a store in memory, again shown by the empty
    // FilePath.
    DataDir::Set("");
    Prefs::SetInt("Memory", 7);
    EXPECT_EQ(Prefs::GetInt("Memory"), 7);
    EXPECT_TRUE(Prefs::FilePath().empty());
    Prefs::Close();
    // HasKey is itself a first use after Close, so it starts another, empty memory store; that is
    // why Close follows once more.
    EXPECT_FALSE(Prefs::HasKey("Memory")) << "memory keys end with the store";
    Prefs::Close();
}


// Writes rows straight into the database file, as a tampering hand would.
void WriteRows(const std::string& path, const std::vector<std::string>& statements) {
    // Without the create flag, the open fails if the file is missing, so the store must have made
    // the database and its prefs table before this is called.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    for (const std::string& sql : statements) ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

TEST_F(PrefsTest, IntegersBeyondThirtyTwoBitsAreReadWholeAndSaturateAsInts) {
    // The rows are changed while the store is closed, so the next Open is what loads them.
    Prefs::Close();
    WriteRows(DbPath(), {"INSERT OR REPLACE INTO prefs VALUES ('GemCount', 'int', 1000000000000000000)",
                         "INSERT OR REPLACE INTO prefs VALUES ('CoinCount', 'int', -9000000000)",
                         "INSERT OR REPLACE INTO prefs VALUES ('WaveIndex', 'int', 2147483648)"});
    ASSERT_TRUE(Prefs::Open(dir_.path()));
    // 2147483648 is one more than INT_MAX; a plain cast to 32 bits would typically turn it into
    // -2147483648. GetInt must give INT_MAX instead, and INT_MIN for -9000000000, while GetInt64
    // and the dump keep the full number.
    struct Case {
        const char* key;
        std::int64_t stored;
        int asInt;
    } cases[] = {
        {"GemCount", 1000000000000000000LL, INT_MAX},
        {"CoinCount", -9000000000LL, INT_MIN},
        {"WaveIndex", 2147483648LL, INT_MAX},
    };
    nlohmann::ordered_json dump = Prefs::Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs::GetInt64(c.key), c.stored);
        EXPECT_EQ(Prefs::GetInt(c.key), c.asInt) << "never wrapped round to another number";
        EXPECT_EQ(dump[c.key].get<std::int64_t>(), c.stored);
    }
    Prefs::SetInt("GemCount", 7);
    Reopen();
    EXPECT_EQ(Prefs::GetInt64("GemCount"), 7);
}

// A store that refuses every write (a full disk): the changes stay readable, the log gets
// one line at once and then at most one a minute, and once the disk takes writes again the
// waiting values reach the file, by the next change or by a retry.
TEST_F(PrefsTest, AFullDiskIsLoggedOnceAMinuteAndTheWaitingValuesAreWrittenLater) {
    Log::ClearCapture();
    Time::Reset();
    Prefs::SetInt("CoinCount", 10);
    Prefs::SimulateWriteFailureForTests(true);
    // Sets 100 to 599. The first failure is logged and the other 499 are only counted.
    for (int i = 0; i < 500; ++i) Prefs::SetInt("CoinCount", 100 + i);
    Prefs::SetString("GiftList", "1,2");
    Prefs::DeleteKey("Missing");  // nothing to delete: no write
    EXPECT_EQ(Prefs::GetInt("CoinCount"), 599) << "the game goes on with its values";
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(Log::Count("could not save key"), 1);
    EXPECT_TRUE(Log::Contains("database or disk is full"));

    // The clock now stands 59 s after the first report, so the failure of 700 is counted silently;
    // the 2 s added below bring it to 61 and allow the next line.
    Time::BeginFrame(59.0f);
    Prefs::SetInt("CoinCount", 700);
    EXPECT_EQ(Log::Count("could not save key"), 1) << "not within the minute";
    Time::BeginFrame(2.0f);
    Prefs::SetInt("CoinCount", 701);
    EXPECT_EQ(Log::Count("could not save key"), 2);
    // The 501 are 499 remaining CoinCount sets, one GiftList set and the set of 700. The failure
    // of 701 is the one being logged, and deleting the missing key added nothing.
    EXPECT_TRUE(Log::Contains("(501 more failed since the last report)"));
    EXPECT_FALSE(Prefs::RetryUnsaved());

    Prefs::SimulateWriteFailureForTests(false);
    Prefs::SetInt("HeartCount", 3);  // one change that succeeds carries the waiting ones
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    // Waiting changes are counted by key, not by attempt: hundreds of failed sets leave just
    // CoinCount and GiftList. HeartCount, which triggered the write, is not included.
    EXPECT_TRUE(Log::Contains("saving works again; 2 waiting changes written"));
    Reopen();
    EXPECT_EQ(Prefs::GetInt("CoinCount"), 701);
    EXPECT_EQ(Prefs::GetString("GiftList"), "1,2");
    EXPECT_EQ(Prefs::GetInt("HeartCount"), 3);
}

TEST_F(PrefsTest, WaitingDeletionsAreRetriedToo) {
    Prefs::SetInt("ForceExit", 1);
    Prefs::SetInt("BossKilled", 1);
    Prefs::SimulateWriteFailureForTests(true);
    // The key vanishes from memory at once while its row is still in the file, so the deletion
    // itself has to be remembered; otherwise the old 1 would return on reopen.
    Prefs::DeleteKey("ForceExit");
    Prefs::SetInt("BossKilled", 0);
    EXPECT_FALSE(Prefs::HasKey("ForceExit"));
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    Prefs::SimulateWriteFailureForTests(false);
    EXPECT_TRUE(Prefs::RetryUnsaved());
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("ForceExit"));
    // The default 9 shows that the 0 was really stored, rather than the key being absent.
    EXPECT_EQ(Prefs::GetInt("BossKilled", 9), 0);
}

}  // namespace
}  // namespace vex
