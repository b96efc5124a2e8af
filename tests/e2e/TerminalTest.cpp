// What the person running the game sees and gets: a quiet terminal with the log in the data
// folder, a clear refusal without a display, files that a full disk refuses reported as
// failures, and a termination request that closes the game as the player would.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

// Runs the built program as a separate process on a temporary data folder and judges it by exit
// status, output streams and the files it leaves. Most tests use RunProgram, which hands back the
// finished run's result. The signal test needs the process while it is still alive, so it launches
// through Start and collects the exit status itself.
const std::string kBin = VEXMOOR_BINARY;
// The warnings must reach the terminal in these runs, whatever the test command asks.
const std::vector<std::string> kLoud = {"VEXMOOR_QUIET=0"};

// Splits without the newlines, and a final newline adds no empty entry: "a\n" gives one line and
// "" gives none, so the size can be compared with the number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class Terminal : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("terminal"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    // Returns the path so that the call can stand directly in an argument list. The file is closed
    // before the return, and a second call in the same test overwrites the first script.
    std::string WriteScript(const std::string& text) {
        std::string path = data + "/script.txt";
        std::ofstream(path) << text;
        return path;
    }
    std::string data;
};

TEST_F(Terminal, TheGamesLogLinesGoToTheLogFileAndVerboseShowsThemToo) {
    struct Case {
        bool verbose;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.verbose ? "--verbose" : "plain");
        // Each mode gets its own folder, so the log read for one run cannot hold lines of the
        // other.
        std::string dir = data + (c.verbose ? "/verbose" : "/plain");
        // A damaged record is an error line, which belongs on the terminal.
        std::filesystem::create_directories(dir);
        // Must be in place before the program starts. The run is still expected to exit with 0, so
        // a damaged record is reported without ending the game.
        std::ofstream(dir + "/PowerUpDatas.json") << "{[\x99";
        std::vector<std::string> args = {"run", "--headless", "--autoplay", "--seconds", "20", "--data-dir", dir};
        if (c.verbose) args.push_back("--verbose");
        auto r = RunProgram(kBin, args, kLoud);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string log = vextest::ReadWhole(dir + "/vexmoor.log");
        // The newlines on both sides make this match a whole line, with no prefix before the text.
        EXPECT_NE(log.find("\nTowerUpgrades Awake\n"), std::string::npos) << "a line of the game's own log";
        EXPECT_NE(log.find("Remote tuning: not fetching: no address is set"), std::string::npos);
        EXPECT_NE(log.find("error: FileStore: " + dir + "/PowerUpDatas.json is not valid JSON"), std::string::npos);
        EXPECT_NE(log.find("Autoplay: the built-in player is playing."), std::string::npos) << "the run's lines too";
        EXPECT_NE(r.err.find("error: FileStore: " + dir + "/PowerUpDatas.json is not valid JSON"), std::string::npos)
            << "errors reach the terminal";
        // Checks both directions at once: with --verbose each of these lines must be in the error
        // stream, without it none may be.
        for (const char* line : {"TowerUpgrades Awake", "Remote tuning: not fetching", "REMOTE DATA LOADED"})
            EXPECT_EQ(r.err.find(line) != std::string::npos, c.verbose) << line << "\n" << r.err;
        if (!c.verbose) {
            for (const std::string& line : Lines(r.err))
                EXPECT_TRUE(line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) << line;
        }
        EXPECT_NE(r.out.find("Autoplay: the built-in player is playing."), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Run over after 20 s"), std::string::npos) << r.out;
        EXPECT_LT(Lines(r.out).size(), 10u) << r.out;
    }
}

TEST_F(Terminal, TheLogFileStaysBoundedAcrossRuns) {
    // A log left over at its limit is moved aside when the next run starts.
    std::filesystem::create_directories(data);
    // 5 << 20 is 5,242,880 bytes of filler plus a newline. The new log must stay under 1 << 20, or
    // 1,048,576 bytes, which it could not do if the filler were still in it.
    std::ofstream(data + "/vexmoor.log") << std::string(5u << 20, 'x') << "\n";
    auto r = RunProgram(kBin, {"run", "--headless", "--seconds", "2", "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_LT(std::filesystem::file_size(data + "/vexmoor.log"), 1u << 20);
    EXPECT_NE(vextest::ReadWhole(data + "/vexmoor.log").find("--- vexmoor "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data + "/vexmoor.log.1"));
}

TEST_F(Terminal, WithoutADisplayTheWindowedGameSaysSoOnOneLineAndExitsTwo) {
    // The three variables are blanked so that a desktop session on the test machine does not give
    // the game a display.
    auto r = RunProgram(kBin, {"--data-dir", data}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("no display found"), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(Terminal, DumpsAndScreenshotsThatDoNotReachTheDiskFailWithExitThree) {
    for (const char* command : {"dump", "screenshot"}) {
        SCOPED_TRACE(command);
        auto r = RunProgram(kBin, {"run", "--headless", "--script", WriteScript(std::string("sleep 0.2\n") + command +
                                                                                " /dev/full\nsleep 1\n"),
                                   "--data-dir", data});
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_NE(r.err.find(std::string("line 2: ") + command + ": "), std::string::npos) << r.err;
    }
}

TEST_F(Terminal, TheDumpNamesEachEnemysSpeedAndPrizeAndEachTowersDamage) {
    ASSERT_EQ(RunProgram(kBin, {"prefs", "set", "FirstTutorialCompleted", "int", "1", "--data-dir", data}).exitCode, 0);
    std::string dump = data + "/state.json";
    auto r = RunProgram(kBin, {"run", "--headless", "--autoplay", "--seed", "3", "--data-dir", data, "--script",
                               WriteScript("at 30 dump " + dump + "\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto game = nlohmann::json::parse(vextest::ReadWhole(dump))["game"];
    // A loop over an empty list would pass without checking anything, so there must be at least
    // one enemy here, and one tower below.
    ASSERT_FALSE(game["enemies"].empty()) << game;
    for (auto& enemy : game["enemies"]) {
        EXPECT_GT(enemy["speed"].get<double>(), 0.0) << enemy;
        EXPECT_GT(enemy["prize"].get<int>(), 0) << enemy;
    }
    ASSERT_FALSE(game["towers"].empty()) << game;
    for (auto& tower : game["towers"]) {
        EXPECT_GT(tower["damage"].get<double>(), 0.0) << tower;
        EXPECT_TRUE(tower.contains("totalDamage")) << tower;
    }
}

// Starts the program in the background with its output in files; returns its id.
pid_t Start(const std::vector<std::string>& args, const std::string& outPath) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Output goes to a file rather than a pipe: nobody reads while the game runs, and a full pipe
    // would block it.
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> all = {kBin};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer to the strings in `all`, which must not be changed or go out of scope
    // before the spawn. The list has to end with a null pointer.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno. A failure is turned into -1,
    // which the caller must check before using the id: kill with -1 would signal every process it
    // is allowed to reach.
    if (posix_spawn(&pid, kBin.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

TEST_F(Terminal, TerminationSignalsCloseTheHeadlessGameAsThePlayerWouldAndSave) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Folder and output file carry the signal's number, so the second round starts without the
        // first round's log and saves.
        std::string dir = data + "/" + std::to_string(signal);
        std::string out = data + "/out" + std::to_string(signal);
        // 100000 seconds is more than 27 hours of game, meant to leave the signal as the reason
        // the run ends.
        pid_t pid = Start({"run", "--headless", "--autoplay", "--seconds", "100000", "--data-dir", dir}, out);
        ASSERT_GT(pid, 0);
        // Wait (at most a minute of wall clock) until the first tower stands, so there is
        // something for the quit handlers to save.
        const std::string log = dir + "/vexmoor.log";
        for (int i = 0; i < 600 && vextest::ReadWhole(log).find("Instantiate : Towers/") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Remembers how long the log was before the signal, so that the search below sees only
        // what was written after this point and an earlier save cannot satisfy it.
        const std::size_t before = vextest::ReadWhole(log).size();
        kill(pid, signal);
        int status = 0;
        // Blocks until the game has ended, so the log, the save and the output file are read in
        // their final state.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // By default both signals kill a process outright, which would show here as an end by
        // signal. A normal exit proves that the game handled the request itself.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string after = vextest::ReadWhole(log).substr(before);
        EXPECT_NE(after.find("Save Tower Datas to Local"), std::string::npos) << "the quit handlers saved the towers";
        EXPECT_TRUE(std::filesystem::exists(dir + "/TowerLevelDatas.json"));
        EXPECT_NE(vextest::ReadWhole(out).find("Run over after"), std::string::npos) << vextest::ReadWhole(out);
    }
}

}  // namespace
