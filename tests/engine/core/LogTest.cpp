/*
 * Checks the three places a log line can go: the ring of recent lines in memory, the terminal and
 * the log file. The tests set the quiet, verbose and file settings of the one global Log, send
 * lines through it, and read back the ring, the captured streams or the file on disk. These
 * settings belong to the process, so the file fixture closes the file and returns to quiet after
 * each test. Two tests also count heap allocations, since logging is expected to need none once
 * the ring is ready.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "../io/TempDir.h"
#include "support/HeapCounter.h"

using vex::Log;

namespace {

class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearCapture();
    }
    void TearDown() override { Log::ClearCapture(); }
};

TEST_F(LogCapture, KeepsTheNewestLinesInOrderAndForgetsTheOldest) {
    const int total = static_cast<int>(Log::kKeep) + 25;
    for (int i = 0; i < total; ++i) Log::Info("line " + std::to_string(i));
    auto recent = Log::Recent(3);
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].text, "line " + std::to_string(total - 3));
    EXPECT_EQ(recent[2].text, "line " + std::to_string(total - 1));
    EXPECT_EQ(Log::Recent().size(), Log::kKeep);
    EXPECT_EQ(Log::Recent().front().text, "line 25") << "lines 0-24 were pushed out";
    EXPECT_EQ(Log::Count("line 25"), 1 + 10) << "line 25 and 250-259 are kept";
    Log::Warning("<color=red>GAMEOVER</color>");
    EXPECT_EQ(Log::Recent(1)[0].text, "<color=red>GAMEOVER</color>") << "colour tags are kept as written";
    EXPECT_EQ(Log::Recent(1)[0].level, vex::LogLevel::Warning);
}

TEST_F(LogCapture, ASteadyStreamOfLinesStopsAllocatingOnceTheRingIsWarm) {
    vex::test::TempDir dir;
    ASSERT_TRUE(Log::OpenFile(dir / "vexmoor.log"));
    const char* kLine = "Cached material is active for this enemy piece";
    // Two full rounds use every slot before the counting starts.
    for (size_t i = 0; i < 2 * Log::kKeep; ++i) Log::Info(kLine);
    Log::Flush();
    long n = vextest::CountAllocations([&] {
        for (int i = 0; i < 500; ++i) Log::Info(kLine);
        // Flushed inside the counted part, so that writing to the file has to do without
        // allocations too.
        Log::Flush();
    });
    // This fixture closes no file, so it has to be done here, before the temporary directory goes
    // out of scope.
    Log::CloseFile();
    EXPECT_EQ(n, 0) << "the file's writes go through its own buffer";
}

TEST_F(LogCapture, OrdinaryLinesDoNotAllocateOnTheFirstPassRoundTheRing) {
    Log::Info("warm-up");  // the ring itself is made with the first line
    const std::string kLine = "Tower Type: Arrow Tower, the level its upgrade button shows now";
    long n = vextest::CountAllocations([&] {
        // The warm-up line and these kKeep - 1 lines fill the ring exactly once, so no slot is
        // used a second time.
        for (size_t i = 0; i + 1 < Log::kKeep; ++i) Log::Info(kLine);
    });
    EXPECT_EQ(n, 0) << "every slot already has room for a line of this length";
    EXPECT_EQ(Log::Count(kLine), static_cast<int>(Log::kKeep) - 1);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// What reached one of the process's own streams (1 or 2) while fn ran.
std::string Captured(int fd, const std::function<void()>& fn) {
    vex::test::TempDir dir;
    const std::string path = dir / "stream";
    std::FILE* stream = fd == 1 ? stdout : stderr;
    // Text buffered earlier must leave for the real stream first, or it would count as fn's
    // output.
    std::fflush(stream);
    // Once dup2 has redirected fd, this duplicate is the only way back to the original stream.
    int saved = ::dup(fd);
    std::FILE* sink = std::fopen(path.c_str(), "w");
    ::dup2(::fileno(sink), fd);
    fn();
    // Has to come before the stream is restored, or fn's buffered text would go to the terminal
    // instead of the file.
    std::fflush(stream);
    ::dup2(saved, fd);
    ::close(saved);
    std::fclose(sink);
    return ReadAll(path);
}

class LogFile : public LogCapture {
protected:
    void SetUp() override {
        LogCapture::SetUp();
        // Undoes the base's quiet, since some of these tests look at the terminal. The others
        // switch it on again themselves.
        Log::SetQuiet(false);
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the file is closed while its
        // directory still exists.
        Log::CloseFile();
        Log::SetVerbose(false);
        Log::SetQuiet(true);
        LogCapture::TearDown();
    }
    void WriteOneOfEach() {
        Log::Info("Tower Type: Arrow");
        Log::Warning("Not enough coin...");
        Log::Error("cannot save key CoinCount");
        Log::Run("Wave 3 completed");
    }
    vex::test::TempDir dir;
};

TEST_F(LogFile, TheFileGetsEveryLineTheTerminalOnlyWhatItsReaderNeeds) {
    struct Case {
        bool verbose;
        bool infoOnTerminal;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.verbose ? "verbose" : "plain");
        const std::string path = dir / (c.verbose ? "verbose.log" : "plain.log");
        ASSERT_TRUE(Log::OpenFile(path));
        Log::SetVerbose(c.verbose);
        std::string out;
        // The inner call redirects stdout and the outer one stderr, so one round of lines is split
        // by stream.
        std::string err = Captured(2, [&] { out = Captured(1, [&] { WriteOneOfEach(); }); });
        Log::CloseFile();
        EXPECT_EQ(err.find("Tower Type: Arrow") != std::string::npos, c.infoOnTerminal) << err;
        EXPECT_NE(err.find("warning: Not enough coin...\n"), std::string::npos) << err;
        EXPECT_NE(err.find("error: cannot save key CoinCount\n"), std::string::npos) << err;
        EXPECT_EQ(err.find("Wave 3"), std::string::npos) << "the run's lines go to stdout";
        // An exact match: the run's line carries no prefix, and nothing else may reach stdout.
        EXPECT_EQ(out, "Wave 3 completed\n");
        const std::string file = ReadAll(path);
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the file begins with the header.
        EXPECT_EQ(file.rfind("--- vexmoor ", 0), 0u) << file;
        EXPECT_NE(file.find("\nTower Type: Arrow\nwarning: Not enough coin...\nerror: cannot save key CoinCount\n"
                            "Wave 3 completed\n"),
                  std::string::npos)
            << file;
    }
    Log::SetQuiet(true);
    std::string err = Captured(2, [&] { WriteOneOfEach(); });
    EXPECT_EQ(err, "") << "quiet keeps even warnings off the terminal";
}

TEST_F(LogFile, LinesSaidBeforeTheFileOpensAreWrittenToItToo) {
    Log::SetQuiet(true);
    Log::Info("Resources: assets found");
    ASSERT_TRUE(Log::OpenFile(dir / "vexmoor.log"));
    Log::CloseFile();
    EXPECT_NE(ReadAll(dir / "vexmoor.log").find("Resources: assets found\n"), std::string::npos);
}

TEST_F(LogFile, AWarningReachesTheDiskAtOnceAndOtherLinesByTheFramesFlush) {
    Log::SetQuiet(true);
    const std::string path = dir / "vexmoor.log";
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Info("first shape: Tower.Attack");
    EXPECT_EQ(ReadAll(path).find("first shape"), std::string::npos) << "buffered, not written per line";
    Log::Flush();
    EXPECT_NE(ReadAll(path).find("first shape: Tower.Attack\n"), std::string::npos);
    Log::Info("True");
    // Nothing is flushed by hand here. The warning must also take along the line buffered before
    // it, in the order they were said.
    Log::Warning("Remote tuning: not fetching");
    EXPECT_NE(ReadAll(path).find("True\nwarning: Remote tuning: not fetching\n"), std::string::npos);
}

TEST_F(LogFile, TheFileIsMovedAsideAtItsLimitSoTheLogStaysBounded) {
    Log::SetQuiet(true);
    const std::string path = dir / "vexmoor.log";
    constexpr std::size_t kLimit = 4096;
    ASSERT_TRUE(Log::OpenFile(path, kLimit));
    // Lines of 26 to 29 bytes, about 57,000 bytes in all, pass the limit many times over. Only the
    // newest part and the one before it may remain.
    for (int i = 0; i < 2000; ++i) Log::Info("Tower Type: Arrow, look " + std::to_string(i));
    Log::CloseFile();
    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_LE(std::filesystem::file_size(path), kLimit);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), kLimit);
    // No line is longer than 29 bytes, so a file that is moved aside only when the next line no
    // longer fits has less than 64 bytes to spare.
    EXPECT_GT(std::filesystem::file_size(path + ".1"), kLimit - 64) << "the old file was full";
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    const std::string newest = ReadAll(path);
    EXPECT_NE(newest.find("look 1999\n"), std::string::npos);
    EXPECT_EQ(ReadAll(path + ".1").back(), '\n') << "lines are never cut in two";

    // A file already over the limit (a bigger limit earlier) is moved aside on opening.
    std::ofstream(path, std::ios::app) << std::string(2 * kLimit, 'x') << "\n";
    ASSERT_TRUE(Log::OpenFile(path, kLimit));
    Log::Info("after the reopening");
    Log::CloseFile();
    EXPECT_LE(std::filesystem::file_size(path), kLimit);
    EXPECT_NE(ReadAll(path).find("after the reopening\n"), std::string::npos);
}

TEST_F(LogFile, AFileThatCannotBeOpenedIsAWarningNotAFailure) {
    Log::SetQuiet(true);
    // The parent folder does not exist, which is what makes the opening fail.
    EXPECT_FALSE(Log::OpenFile(dir / "no-such-folder/vexmoor.log"));
    EXPECT_TRUE(Log::Contains("cannot write the log file"));
    Log::Info("still captured");
    EXPECT_TRUE(Log::Contains("still captured"));
}

}  // namespace
