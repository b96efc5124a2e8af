// The balance report: `vexmoor balance` over a few short seeds, its argument errors, the wave
// lines a recorded run writes, and the plot script drawing a small report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

using vextest::ReadWhole;
using vextest::RunProgram;

namespace {

namespace fs = std::filesystem;

const std::string kBin = VEXMOOR_BINARY;
const std::string kPlot = std::string(VEXMOOR_SOURCE_ASSETS_DIR) + "/../tools/balance/plot.py";

// The exact header of waves.csv, order included: the report test compares it as a whole. The plot
// test writes its header from this list too, so its hand-written rows of 21 cells must follow the
// same order.
const std::vector<std::string> kColumns = {
    "seed",    "boss_level", "wave",   "run_wave", "boss",  "outcome",     "enemies",       "enemy_health",
    "hardness", "towers",    "tower_levels", "defence_dps", "coins_earned", "coins_spent", "coins", "gems",
    "hearts",  "hearts_lost", "powerups_used", "seconds", "clock"};

// Splits on every comma and knows no quoting, so a cell must not contain a comma itself. An empty
// line gives no cells.
std::vector<std::string> SplitCsvLine(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::stringstream in(line);
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    // getline yields nothing after a final comma, so "a," would give one cell; this adds the empty
    // second one and keeps the cells in step with the header.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

// waves.csv as rows of column name to cell.
std::vector<std::map<std::string, std::string>> ReadCsv(const std::string& path, std::vector<std::string>* header) {
    std::ifstream in(path);
    std::string line;
    std::vector<std::map<std::string, std::string>> rows;
    // A missing or empty file gives no rows and leaves *header as the caller passed it.
    if (!std::getline(in, line)) return rows;
    *header = SplitCsvLine(line);
    while (std::getline(in, line)) {
        const auto cells = SplitCsvLine(line);
        std::map<std::string, std::string> row;
        // Stops at the shorter of the two: extra cells are dropped, and a short line leaves its
        // last columns out of the map, so a test's row.at() on them throws instead of reading an
        // empty cell.
        for (size_t i = 0; i < header->size() && i < cells.size(); ++i) row[(*header)[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// Reads one JSON value per line. A missing file gives an empty list, while a blank or malformed
// line makes parse throw and fails the test.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Each test gets its own temporary folder, used as report folder or data folder, and removed with
// all its contents afterwards.
class Balance : public ::testing::Test {
protected:
    void SetUp() override { dir = vextest::MakeTempDir("balance"); }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
};

TEST_F(Balance, TwoShortSeedsGiveTheWaveTableAndItsSummary) {
    const std::string out = dir + "/report";
    // A stale folder from an earlier report: each seed must still start from a fresh one.
    fs::create_directories(out + "/runs/seed-1");
    // The planted row claims boss level 9, so if it reached the table the boss_level check below
    // would catch it.
    std::ofstream(out + "/runs/seed-1/waves.jsonl") << R"({"boss_level":9,"wave":30,"outcome":"cleared"})" << "\n";
    ASSERT_EQ(RunProgram(kBin, {"prefs", "set", "FirstTutorialCompleted", "int", "1", "--data-dir", out + "/runs/seed-1"})
                  .exitCode,
              0);

    auto run = RunProgram(kBin, {"balance", "--seeds", "2", "--seconds", "90", "--jobs", "2", "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The progress lines count finished seeds rather than naming them, so both are expected
    // whichever of the two parallel runs ends first.
    EXPECT_NE(run.out.find("1 of 2 seeds done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 of 2 seeds done"), std::string::npos) << run.out;

    std::vector<std::string> header;
    const auto rows = ReadCsv(out + "/waves.csv", &header);
    EXPECT_EQ(header, kColumns);
    std::map<std::string, int> cleared;
    for (const auto& row : rows) {
        EXPECT_EQ(row.at("boss_level"), "1") << "no stale progress: " << row.at("wave");
        // Counts cleared waves under the seed's text. A seed without any is created as 0 by the
        // lookups below, so the ASSERT fails cleanly.
        if (row.at("outcome") == "cleared") ++cleared[row.at("seed")];
    }
    // Both fresh runs go through the tutorial and clear the first waves with towers standing.
    ASSERT_GE(cleared["1"], 1);
    ASSERT_GE(cleared["2"], 1);
    for (const auto& row : rows) {
        // Only the first wave has figures fixed enough to check: two enemies and no heart lost for
        // either seed. The rest is held to lower bounds.
        if (row.at("wave") != "1") continue;
        EXPECT_EQ(row.at("enemies"), "2");
        EXPECT_GT(std::stoi(row.at("enemy_health")), 0);
        EXPECT_GE(std::stoi(row.at("towers")), 1);
        EXPECT_NE(row.at("tower_levels").find("Arrow:1"), std::string::npos);
        EXPECT_GT(std::stod(row.at("defence_dps")), 0);
        EXPECT_GT(std::stod(row.at("seconds")), 0);
        EXPECT_EQ(row.at("hearts_lost"), "0");
    }
    // Within a seed's boss level the coins add up: each row's balance is the last one plus
    // earned minus spent (a boss kill or a loss starts the coins afresh).
    int compared = 0;
    // Starts at the second row because each is compared with the one before it, which relies on a
    // seed's rows standing together in playing order. For example, a balance of 52 with 60 earned
    // and 50 spent must become 62.
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto& last = rows[i - 1];
        if (rows[i].at("seed") != last.at("seed") || rows[i].at("boss_level") != last.at("boss_level") ||
            last.at("boss") == "1" || last.at("outcome") == "lost")
            continue;
        EXPECT_EQ(std::stoi(rows[i].at("coins")), std::stoi(rows[i - 1].at("coins")) +
                                                      std::stoi(rows[i].at("coins_earned")) -
                                                      std::stoi(rows[i].at("coins_spent")))
            << "row " << i;
        // Counts the real comparisons, since a table where every pair was skipped would otherwise
        // pass without testing anything.
        ++compared;
    }
    EXPECT_GE(compared, 1) << "no two rows of one boss level to compare";

    // The summary agrees with the table.
    std::ifstream summaryFile(out + "/summary.json");
    ASSERT_TRUE(summaryFile.good());
    const nlohmann::json summary = nlohmann::json::parse(summaryFile);
    EXPECT_EQ(summary["seeds"], 2);
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 90.0);
    // The median of two values is their mean, so 3 and 4 cleared waves must give 3.5.
    EXPECT_DOUBLE_EQ(summary["waves_cleared"]["median"].get<double>(), (cleared["1"] + cleared["2"]) / 2.0);
    EXPECT_DOUBLE_EQ(summary["waves_cleared"]["min"].get<double>(), std::min(cleared["1"], cleared["2"]));
    // Over two seeds a median of 0 means that neither run had any, as these counts cannot be
    // negative.
    EXPECT_EQ(summary["bosses"]["median"], 0);
    EXPECT_EQ(summary["losses"]["median"], 0);
    ASSERT_EQ(summary["per_seed"].size(), 2u);
    double coins = 0;
    int seedRows = 0;
    for (const auto& row : rows)
        if (row.at("seed") == "1") {
            coins += std::stod(row.at("coins_earned"));
            ++seedRows;
        }
    // The average takes in every row of the seed, a lost wave included: 52 and 60 coins over two
    // rows give 56. The division is sound because seed 1 was asserted to have a cleared wave, and
    // the tolerance leaves room for a figure rounded to one decimal. Seed 1 must come first in
    // per_seed.
    EXPECT_NEAR(summary["per_seed"][0]["coins_per_wave"].get<double>(), coins / seedRows, 0.05);
    EXPECT_TRUE(summary["failed_seeds"].empty());
}

TEST_F(Balance, BadArgumentsGetOneLineAndExitTwo) {
    auto help = RunProgram(kBin, {"--help"});
    EXPECT_NE(help.out.find("vexmoor balance [--seeds N] [--seconds S] [--jobs J] --out DIR"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("--record-waves"), std::string::npos) << help.out;
    const std::string file = dir + "/a-file";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // program is started with it as its output folder.
    std::ofstream(file) << "x";
    const std::string out = dir + "/out";
    // Covers an absent --out, numbers out of range or not whole, a flag standing where a value
    // belongs, words the command does not take (--headless belongs to run), and an output path
    // that is a file or lies below one.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--seeds", "0", "--out", out},
        {"--seeds", "1001", "--out", out},
        {"--seeds", "two", "--out", out},
        {"--seeds", "--out", out},
        {"--seconds", "nan", "--out", out},
        {"--seconds", "0", "--out", out},
        {"--seconds", "1e8", "--out", out},
        {"--jobs", "0", "--out", out},
        {"--jobs", "3.5", "--out", out},
        {"--out"},
        {"--out", "--seeds", "2"},
        {"--seeds", "2"},
        {"--headless", "--out", out},
        {"extra", "--out", out},
        {"--out", file},
        {"--out", file + "/below"},
    };
    for (const auto& words : cases) {
        std::vector<std::string> args = {"balance"};
        args.insert(args.end(), words.begin(), words.end());
        // The whole command line goes into each failure message, since all cases share the same
        // checks.
        std::string shown;
        for (const auto& w : args) shown += w + " ";
        auto r = RunProgram(kBin, args);
        EXPECT_EQ(r.exitCode, 2) << shown << r.err;
        // rfind with position 0 can match only at the very start, so this tests the prefix; the
        // newline count then holds the message to a single line.
        EXPECT_EQ(r.err.rfind("vexmoor: ", 0), 0u) << shown << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
        EXPECT_TRUE(r.out.empty()) << shown << r.out;
        // The cases share one output path, so a refused command must be turned down before it
        // creates any run folder there.
        EXPECT_FALSE(fs::exists(out + "/runs")) << shown;
    }
}

TEST_F(Balance, AnIdleRunLosesEarlyAndItsWavesAreRecorded) {
    ASSERT_EQ(RunProgram(kBin, {"prefs", "set", "FirstTutorialCompleted", "int", "1", "--data-dir", dir}).exitCode, 0);
    auto run = RunProgram(kBin, {"run", "--headless", "--record-waves", "--seconds", "90", "--seed", "3", "--data-dir", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = ReadLines(dir + "/waves.jsonl");
    // Nobody builds: every soldier walks into the castle, and the third heart goes in wave 2.
    ASSERT_EQ(lines.size(), 2u) << ReadWhole(dir + "/waves.jsonl");
    int heartsLost = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        EXPECT_EQ(line["boss_level"], 1);
        EXPECT_EQ(line["wave"], static_cast<int>(i) + 1);
        EXPECT_EQ(line["run_wave"], static_cast<int>(i) + 1);
        EXPECT_EQ(line["boss"], false);
        EXPECT_EQ(line["towers"], 0);
        EXPECT_EQ(line["defence_dps"], 0.0);
        EXPECT_EQ(line["coins_spent"], 0);
        EXPECT_EQ(line["powerups_used"], 0);
        // Summed over the waves to check against the hearts at the start: wave 1 takes 2 of 3 and
        // leaves 1, wave 2 takes the last, 2 + 1 = 3.
        heartsLost += line["hearts_lost"].get<int>();
    }
    EXPECT_EQ(lines[0]["outcome"], "cleared");
    EXPECT_EQ(lines[0]["enemies"], 2);
    EXPECT_EQ(lines[0]["hearts_lost"], 2);
    EXPECT_EQ(lines[0]["hearts"], 1);
    EXPECT_EQ(lines[1]["outcome"], "lost");
    EXPECT_EQ(lines[1]["hearts"], 0);
    EXPECT_EQ(heartsLost, 3);
    EXPECT_GT(lines[1]["clock"].get<double>(), lines[0]["clock"].get<double>());

    // Without --record-waves nothing is written.
    const std::string other = vextest::MakeTempDir("balance-plain");
    // Needs a folder of its own because dir already holds the first run's waves.jsonl. The fixture
    // does not know this folder, so the test removes it itself.
    ASSERT_EQ(RunProgram(kBin, {"prefs", "set", "FirstTutorialCompleted", "int", "1", "--data-dir", other}).exitCode, 0);
    ASSERT_EQ(RunProgram(kBin, {"run", "--headless", "--seconds", "40", "--seed", "3", "--data-dir", other}).exitCode, 0);
    EXPECT_FALSE(fs::exists(other + "/waves.jsonl"));
    fs::remove_all(other);
}

// Whether the Debian python with matplotlib is there to draw.
bool MatplotlibAvailable() {
    // Asks the interpreter at this fixed path to import the module; an exit code other than 0
    // makes the plot tests skip rather than fail.
    return RunProgram("/usr/bin/python3", {"-c", "import matplotlib"}).exitCode == 0;
}

TEST_F(Balance, ThePlotScriptDrawsBothPicturesFromASmallReport) {
    if (!MatplotlibAvailable()) GTEST_SKIP() << "python3-matplotlib is not installed (./scripts/setup installs it)";
    // Two seeds of three waves; seed 2 loses the boss and plays wave 3 again.
    std::ofstream csv(dir + "/waves.csv");
    // Puts a comma before each name but the first, so the header has no trailing empty cell.
    for (size_t i = 0; i < kColumns.size(); ++i) csv << (i ? "," : "") << kColumns[i];
    csv << "\n"
        << "1,1,1,1,0,cleared,2,42,1.0,2,Arrow:1 Arrow:1,17.8,52,100,52,1,3,0,0,11.4,48.5\n"
        << "1,1,2,2,0,cleared,3,66,1.0,3,Arrow:1 Arrow:1 Arrow:1,26.7,60,50,62,3,3,0,1,12.0,70.0\n"
        << "1,1,3,3,1,cleared,1,300,1.0,3,Arrow:2 Arrow:1 Arrow:1,30.2,20,0,82,9,3,0,2,14.0,95.0\n"
        << "2,1,1,1,0,cleared,2,42,1.0,2,Arrow:1 Arrow:1,17.8,52,100,52,1,3,1,0,12.0,50.0\n"
        << "2,1,2,2,0,cleared,3,66,1.0,2,Arrow:1 Arrow:1,17.8,40,0,92,3,2,1,0,13.0,72.0\n"
        << "2,1,3,3,1,lost,1,300,1.0,2,Arrow:1 Arrow:1,17.8,0,0,92,3,0,2,1,15.0,98.0\n"
        << "2,1,3,3,1,cleared,1,300,1.0,2,Arrow:1 Arrow:1,17.8,10,0,102,3,3,0,2,15.0,130.0\n";
    // Closing flushes the buffered rows; the script runs as another process and could otherwise
    // read an incomplete table.
    csv.close();
    auto r = RunProgram(kPlot, {dir});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string png = ReadWhole(dir + "/balance.png");
    ASSERT_GT(png.size(), 8u);
    // The eight bytes are the PNG signature, and the size check above ensures that something
    // follows it.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const std::string svg = ReadWhole(dir + "/balance.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The closing tag shows that the drawing was written to its end.
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// Takes the script through two refusals in the same folder: first with no table at all, then with
// one that has only two of the needed columns. Both must exit with 2, explain themselves on the
// error stream and leave no picture behind.
TEST_F(Balance, ThePlotScriptSaysWhatIsMissing) {
    if (!MatplotlibAvailable()) GTEST_SKIP() << "python3-matplotlib is not installed (./scripts/setup installs it)";
    auto none = RunProgram(kPlot, {dir});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("waves.csv"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists(dir + "/balance.png"));
    // Has a valid row under its short header, so the missing columns are what the script must
    // object to, not an empty table.
    std::ofstream(dir + "/waves.csv") << "seed,wave\n1,1\n";
    auto columns = RunProgram(kPlot, {dir});
    EXPECT_EQ(columns.exitCode, 2);
    EXPECT_NE(columns.err.find("lacks the columns"), std::string::npos) << columns.err;
    EXPECT_FALSE(fs::exists(dir + "/balance.png"));
}

}  // namespace
