// The real program on a data folder a hostile hand prepared: records that are a FIFO, a link
// to the endless zero device and a flood of brackets, a kept tuning document of 60000 keys,
// tampered progress keys and the temporary file of a write cut short. The game must start,
// play and quit as usual, saying in one line each what it refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::RunProgram;

namespace {

const std::string kBin = VEXMOOR_BINARY;

int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

TEST(HostileData, TheGamePlaysOnAFolderOfBrokenAndTamperedFiles) {
    const std::string data = vextest::MakeTempDir("hostile");
    auto prefs = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "prefs");
        args.push_back("--data-dir");
        args.push_back(data);
        return RunProgram(kBin, args).exitCode;
    };
    ASSERT_EQ(prefs({"set", "FirstTutorialCompleted", "int", "1"}), 0);
    ASSERT_EQ(prefs({"set", "Hardness", "float", "3.4e38"}), 0);
    ASSERT_EQ(prefs({"set", "WaveIndex", "int", "2147483647"}), 0);
    ASSERT_EQ(prefs({"set", "KilledBossCount", "int", "2147483647"}), 0);
    ASSERT_EQ(prefs({"set", "GemCount", "int", "-5"}), 0);

    ASSERT_EQ(::mkfifo((data + "/TowerLevelDatas.json").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", data + "/BarrierDatas.json");
    std::ofstream(data + "/PowerUpDatas.json") << std::string(100000, '[') << std::string(100000, ']');
    std::string kept = "{";
    for (int i = 0; i < 60000; ++i) kept += "\"k" + std::to_string(i) + "\":\"1\",";
    std::ofstream(data + "/remote-config.json") << kept << "\"GameData\":\"{}\"}";
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string stale = data + "/.AchivementDatas.json.tmp-" + std::to_string(dead);
    std::ofstream(stale) << "{\"half";

    const std::string script = data + "/script.txt";
    std::ofstream(script) << "at 30 quit\n";
    // The refusals are warnings and errors on the terminal: this run prints them.
    const char* quiet = std::getenv("VEXMOOR_QUIET");
    const std::string savedQuiet = quiet ? quiet : "";
    ::unsetenv("VEXMOOR_QUIET");
    auto run = RunProgram(kBin, {"run", "--headless", "--autoplay", "--seconds", "40", "--script", script, "--data-dir", data});
    if (quiet) ::setenv("VEXMOOR_QUIET", savedQuiet.c_str(), 1);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_GE(Count(run.err, "TowerLevelDatas.json is not a regular file, treated as missing"), 1) << run.err;
    EXPECT_GE(Count(run.err, "BarrierDatas.json is not a regular file, treated as missing"), 1);
    EXPECT_GE(Count(run.err, "nested deeper than 64 levels"), 1);
    EXPECT_EQ(Count(run.err, "ignoring the kept document"), 1);
    EXPECT_FALSE(std::filesystem::exists(stale)) << "the cut-short write's temporary is removed at start";

    auto dump = RunProgram(kBin, {"prefs", "dump", "--data-dir", data});
    ASSERT_EQ(dump.exitCode, 0);
    auto keys = nlohmann::json::parse(dump.out);
    EXPECT_GE(keys["GemCount"].get<long long>(), 0) << "a negative balance is read as empty";
    EXPECT_LT(keys["Hardness"].get<double>(), 1001.0) << "read as at most 1000, then a few waves of growth";
    std::filesystem::remove_all(data);
}

}  // namespace
