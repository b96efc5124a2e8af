// JSON records in the data folder: round trips, replacement, removal, unreadable files,
// refused names, a failing write, and a writer killed mid-write.
#include "engine/core/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/FileStore.h"
#include "engine/io/Json.h"
#include "engine/io/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace vex {
namespace {

namespace fs = std::filesystem;

// Checks that records in the data folder are read back whole or reported as absent, and that
// failed or interrupted writes do no harm to what is there. The fixture points DataDir at a fresh
// folder, the tests work through FileStore, and the captured log is checked as a second result
// next to the return values. FolderEntries shows what is really on disk, including stray
// temporaries, and sorts the names because directory iteration has no fixed order. Two tests fork
// children, one to be killed while writing and one to supply the id of a dead process.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the assertion below, because TearDown runs even when SetUp fails and would
        // otherwise set an empty folder.
        saved_ = DataDir::Get();
        ASSERT_FALSE(root_.path().empty());
        // The data folder sits one level below the temporary root, so a name such as
        // "../escape.json" would land in root_, where a test can look for it.
        folder_ = root_ / "data";
        fs::create_directory(folder_);
        DataDir::Set(folder_);
        Log::ClearCapture();
    }
    void TearDown() override { DataDir::Set(saved_); }

    test::TempDir root_;
    std::string folder_;
    std::string saved_;
};

TEST_F(FileStoreTest, JsonRoundTripKeepsFieldOrder) {
    // The ordered type keeps members as inserted. The plain nlohmann::json would sort them and put
    // alpha first.
    nlohmann::ordered_json record;
    record["towerLevelDatas"] = nlohmann::ordered_json::array({{{"unitName", "Arrow"}, {"level", 3}}});
    record["zeta"] = 1.5;
    record["alpha"] = "last";
    ASSERT_TRUE(FileStore::WriteJson("TowerLevelDatas.json", record));

    EXPECT_EQ(FileStore::ReadText("TowerLevelDatas.json"),
              std::string(R"({"towerLevelDatas":[{"unitName":"Arrow","level":3}],"zeta":1.5,"alpha":"last"})"));
    std::optional<nlohmann::ordered_json> back = FileStore::ReadJson("TowerLevelDatas.json");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, record);
    EXPECT_EQ(back->begin().key(), "towerLevelDatas");
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"TowerLevelDatas.json"}) << "no temporary is left behind";
}

TEST_F(FileStoreTest, SecondWriteReplacesTheWholeFile) {
    // The long text goes first on purpose: writing "{}" over it without truncating would leave
    // 4998 letters behind.
    ASSERT_TRUE(FileStore::WriteAtomic("BarrierDatas.json", std::string(5000, 'a')));
    ASSERT_TRUE(FileStore::WriteAtomic("BarrierDatas.json", "{}"));
    EXPECT_EQ(FileStore::ReadText("BarrierDatas.json"), std::string("{}"));
    // Empty text is valid content and reads back as an empty string, not as an absent file.
    ASSERT_TRUE(FileStore::WriteAtomic("BarrierDatas.json", ""));
    EXPECT_EQ(FileStore::ReadText("BarrierDatas.json"), std::string());
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"BarrierDatas.json"});
}

TEST_F(FileStoreTest, MissingAndRemovedFilesReadAsAbsent) {
    EXPECT_FALSE(FileStore::ReadText("PowerUpDatas.json").has_value());
    EXPECT_FALSE(FileStore::ReadJson("PowerUpDatas.json").has_value());
    EXPECT_TRUE(FolderEntries(folder_).empty()) << "reading creates nothing";

    ASSERT_TRUE(FileStore::WriteJson("PowerUpDatas.json", {{"a", 1}}));
    EXPECT_TRUE(FileStore::Remove("PowerUpDatas.json"));
    EXPECT_FALSE(fs::exists(folder_ + "/PowerUpDatas.json"));
    EXPECT_TRUE(FileStore::Remove("PowerUpDatas.json")) << "removing an absent file is fine";
    EXPECT_FALSE(FileStore::ReadJson("PowerUpDatas.json").has_value());
    EXPECT_EQ(Log::Recent().size(), 0u) << "the normal first-run case logs nothing";
}

TEST_F(FileStoreTest, UnparseableFileIsLoggedAndReadsAsAbsent) {
    const std::string valid = Json::Dump({{"achivements", {1, 2, 3}}, {"name", "x"}});
    // A record cut in half, plain text, an empty file, and a complete object followed by one extra
    // brace, which fails only if the whole text has to be consumed.
    const std::string cases[] = {valid.substr(0, valid.size() / 2), "not json at all", "", "{\"a\":1}}"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Log::ClearCapture();
        {
            // The stream closes at the end of this block, so the text is flushed to disk before
            // ReadJson opens the file.
            std::ofstream out(folder_ + "/AchivementDatas.json", std::ios::binary | std::ios::trunc);
            out << text;
        }
        EXPECT_FALSE(FileStore::ReadJson("AchivementDatas.json").has_value());
        EXPECT_EQ(Log::Count("AchivementDatas.json is not valid JSON"), 1);
        EXPECT_EQ(FileStore::ReadText("AchivementDatas.json"), text) << "the file itself is left alone";
    }
}

TEST_F(FileStoreTest, NamesThatLeaveTheFolderAreRefused) {
    // The last name is built with an explicit length, because a plain literal would stop at the
    // zero byte and give the acceptable name "a". The backslash is refused although Linux allows
    // it in file names.
    const std::string names[] = {"", ".", "..", "../escape.json", "sub/x.json", "/tmp/abs.json", "a\\b.json",
                                 std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Log::ClearCapture();
        EXPECT_FALSE(FileStore::WriteAtomic(name, "{}"));
        EXPECT_FALSE(FileStore::WriteJson(name, {{"a", 1}}));
        EXPECT_FALSE(FileStore::ReadText(name).has_value());
        EXPECT_FALSE(FileStore::Remove(name));
        // One line for each of the four calls above, so WriteJson must not log its refusal twice.
        EXPECT_EQ(Log::Count("FileStore: refused"), 4);
    }
    EXPECT_FALSE(fs::exists(root_ / "escape.json"));
    EXPECT_TRUE(FolderEntries(folder_).empty());
    // Leading dots are fine as long as the name is not ".." itself.
    EXPECT_TRUE(FileStore::IsValidName("..hidden"));
}

TEST_F(FileStoreTest, FailedWriteIsReportedAndLeavesNothingBehind) {
    // A file cannot replace a folder, so the write fails whatever rights the user has. The inner
    // folder would be missing afterwards if the failed write had cleared its target.
    fs::create_directory(folder_ + "/Occupied.json");
    fs::create_directory(folder_ + "/Occupied.json/inside");
    EXPECT_FALSE(FileStore::WriteAtomic("Occupied.json", "{}"));
    EXPECT_TRUE(Log::Contains("FileStore: cannot write"));
    EXPECT_TRUE(fs::is_directory(folder_ + "/Occupied.json/inside"));
    EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"Occupied.json"});

    // An empty path stands for no folder at all; TearDown puts the earlier one back.
    DataDir::Set("");
    Log::ClearCapture();
    EXPECT_FALSE(FileStore::WriteAtomic("TowerLevelDatas.json", "{}"));
    EXPECT_TRUE(Log::Contains("no data folder is set"));
}

// The text of version i of a large record: big enough that writing it takes a while.
std::string LargeRecord(std::int32_t i) {
    // The padding length changes with i, so neighbouring versions differ in size: version 2 has
    // 2002000 letters and version 3 has 2003000. A mix of two versions therefore cannot equal
    // either.
    return Json::Dump({{"version", i}, {"pad", std::string(2000000 + (i % 7) * 1000, 'p')}});
}

// A child rewrites one record over and over, saying before each write that it starts; it is
// killed without warning right after such a message, in the middle of a write. The record
// on disk must still be one whole version. Repeated, since each kill lands somewhere else.
TEST_F(FileStoreTest, KilledWriterNeverLeavesAHalfWrittenRecord) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            for (std::int32_t i = 0; i < 100000; ++i) {
                // Built before the message is sent, so that the time after the message goes into
                // the write and the kill is likely to land there.
                const std::string text = LargeRecord(i);
                // The child leaves through _exit, which skips the exit handlers and stream
                // flushing it inherited from the test program.
                if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
                if (!FileStore::WriteAtomic("TowerLevelDatas.json", text)) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::int32_t started = -1, value = 0;
        // Reading ends only when all write ends of the pipe are closed: the parent closed its copy
        // above, and the child's goes when it dies. Messages sent before the kill took effect are
        // read too, so started ends as the last version announced.
        while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            started = value;
            // Round 0 kills at version 2, round 2 at version 4, so at least one complete version
            // is always on disk beforehand.
            if (started == 2 + round) ::kill(child, SIGKILL);
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that stopped by itself with code 0, 3 or 4 fails here, so the checks below
        // always follow a real kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Version started - 1 finished before the last write began; the last may or may not have.
        std::optional<nlohmann::ordered_json> record = FileStore::ReadJson("TowerLevelDatas.json");
        ASSERT_TRUE(record.has_value()) << "the record was left half-written";
        const int version = (*record)["version"].get<int>();
        // If the last message was 2, version 1 is complete and the file must hold version 1 or 2.
        EXPECT_GE(version, started - 1);
        EXPECT_LE(version, started);
        EXPECT_EQ(FileStore::ReadText("TowerLevelDatas.json"), LargeRecord(version));
        // Without this, the next round could read the record left by this one.
        ASSERT_TRUE(FileStore::Remove("TowerLevelDatas.json"));
    }
}

TEST(JsonTest, ParseKeepsOrderAndReportsErrors) {
    std::optional<nlohmann::ordered_json> value = Json::Parse(R"({"b":1,"a":[true,null],"c":{"z":0,"y":1}})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(Json::Dump(*value), R"({"b":1,"a":[true,null],"c":{"z":0,"y":1}})");
    EXPECT_EQ(Json::DumpPretty({{"k", 1}}), "{\n  \"k\": 1\n}");

    // Text after the value and comments are refused too, not just broken values.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "{\"a\":1} trailing", "// comment\n{}"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(Json::Parse(bad, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(JsonTest, DumpDoesNotThrowOnInvalidUtf8) {
    // The byte 0xFF never occurs in valid UTF-8, and nlohmann's dump throws on it by default. The
    // expected text has the replacement character U+FFFD, encoded as EF BF BD, in its place.
    nlohmann::ordered_json value = {{"name", std::string("bad \xFF byte")}};
    std::string text;
    EXPECT_NO_THROW(text = Json::Dump(value));
    EXPECT_EQ(text, "{\"name\":\"bad \xEF\xBF\xBD byte\"}");
}


// Records that are not regular files, or are far too big, or too deep, read as absent with
// one line each, at once: a FIFO nobody writes to, a link to the endless zero device, a
// folder, an oversized file, a record of 100000 brackets.
TEST_F(FileStoreTest, RecordsThatAreNotPlainFilesOrAreTooBigOrTooDeepReadAsAbsent) {
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that skips
    // the type check would hang here instead of failing.
    const std::string fifo = folder_ + "/TowerLevelDatas.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder_ + "/BarrierDatas.json");
    fs::create_directory(folder_ + "/PowerUpDatas.json");
    {
        std::ofstream big(folder_ + "/AchivementDatas.json", std::ios::binary);
        // Valid JSON that is two bytes over the limit because of its brackets, so size is the only
        // ground for refusing it.
        big << '[' << std::string(FileStore::kMaxRecordBytes, ' ') << ']';
    }
    {
        std::ofstream deep(folder_ + "/Deep.json", std::ios::binary);
        // Balanced and small enough to load, so only the depth is wrong.
        deep << std::string(100000, '[') << std::string(100000, ']');
    }
    struct Case {
        const char* name;
        const char* line;
    } cases[] = {
        {"TowerLevelDatas.json", "is not a regular file, treated as missing"},
        {"BarrierDatas.json", "is not a regular file, treated as missing"},
        {"PowerUpDatas.json", "is not a regular file, treated as missing"},
        {"AchivementDatas.json", "bytes, treated as missing"},
        {"Deep.json", "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCapture();
        EXPECT_FALSE(FileStore::ReadJson(c.name).has_value());
        EXPECT_EQ(Log::Count(c.line), 1);
        EXPECT_EQ(Log::Count("FileStore:"), 1) << "one line";
    }
    // A linked record that is a regular file is read as usual.
    ASSERT_TRUE(FileStore::WriteAtomic("Real.json", "{\"a\":1}"));
    // What counts is the target of the link: this one leads to a regular file, unlike the link to
    // /dev/zero above.
    fs::create_symlink(folder_ + "/Real.json", folder_ + "/Linked.json");
    EXPECT_EQ(FileStore::ReadText("Linked.json"), std::string("{\"a\":1}"));
}

TEST_F(FileStoreTest, StaleTemporariesOfDeadWritersAreRemovedAndLiveOnesKept) {
    // A process that has surely ended: a child that exited and was reaped.
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    // Until it is reaped, an ended child stays in the process table and its id still counts as
    // existing.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string deadName = ".TowerLevelDatas.json.tmp-" + std::to_string(dead);
    const std::string ownName = ".BarrierDatas.json.tmp-" + std::to_string(::getpid());
    const std::string liveName = ".PowerUpDatas.json.tmp-1";  // init never dies
    // Only deadName qualifies for removal. The others belong to a running process, are a real
    // record, end in something that is not a number, or lack the leading dot.
    for (const std::string& name : {deadName, ownName, liveName, std::string("TowerLevelDatas.json"),
                                    std::string(".notes.tmp-abc"), std::string("x.tmp-99999999")}) {
        std::ofstream(folder_ + "/" + name) << "{}";
    }
    // The name fits a dead writer, but it is a folder and must stay.
    fs::create_directory(folder_ + "/.Folder.json.tmp-" + std::to_string(dead));
    Log::ClearCapture();
    EXPECT_EQ(FileStore::RemoveStaleTemporaries(), 1);
    EXPECT_TRUE(Log::Contains("removed 1 temporary file left by interrupted writes"));
    std::vector<std::string> left = FolderEntries(folder_);
    EXPECT_EQ(std::count(left.begin(), left.end(), deadName), 0);
    for (const std::string& kept : {ownName, liveName, std::string("TowerLevelDatas.json"), std::string(".notes.tmp-abc"),
                                    std::string("x.tmp-99999999"), ".Folder.json.tmp-" + std::to_string(dead)})
        EXPECT_EQ(std::count(left.begin(), left.end(), kept), 1) << kept;
    EXPECT_EQ(FileStore::RemoveStaleTemporaries(), 0);
}

TEST_F(FileStoreTest, AFailedWriteIsRememberedUntilOneSucceeds) {
    ASSERT_TRUE(FileStore::WriteAtomic("A.json", "{}"));
    EXPECT_FALSE(FileStore::LastWriteFailed());
    fs::create_directory(folder_ + "/B.json");
    fs::create_directory(folder_ + "/B.json/inside");
    EXPECT_FALSE(FileStore::WriteAtomic("B.json", "{}"));
    EXPECT_TRUE(FileStore::LastWriteFailed());
    // Success with any record clears the flag, even though B.json still could not be written.
    ASSERT_TRUE(FileStore::WriteAtomic("A.json", "{}"));
    EXPECT_FALSE(FileStore::LastWriteFailed());
}

}  // namespace
}  // namespace vex
