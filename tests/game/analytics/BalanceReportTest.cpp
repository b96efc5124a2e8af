// The balance report's own arithmetic: its options, the wave table's text, each seed's figures
// and the medians over the seeds.
#include "game/analytics/BalanceReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/RunProcess.h"

namespace vexgame {
namespace {

using Json = nlohmann::ordered_json;

// The clock is derived from the run wave, so run wave 4 gives 40.0, which the first-loss check
// relies on. Columns not set here, such as tower_levels, stay absent unless a test adds them.
Json Row(int bossLevel, int wave, int runWave, bool boss, const char* outcome, int coinsEarned) {
    Json row;
    row["boss_level"] = bossLevel;
    row["wave"] = wave;
    row["run_wave"] = runWave;
    row["boss"] = boss;
    row["outcome"] = outcome;
    row["coins_earned"] = coinsEarned;
    row["clock"] = 10.0 * runWave;
    return row;
}

TEST(BalanceReport, OptionsTakeTheirDefaultsAndTheirRanges) {
    BalanceReport::Options o;
    // ParseArgs returns an error text on failure and an empty optional on success, so a false
    // result means the arguments were accepted.
    ASSERT_FALSE(BalanceReport::ParseArgs({"--out", "r"}, o));
    EXPECT_EQ(o.seeds, 8);
    EXPECT_EQ(o.seconds, "1800");
    EXPECT_EQ(o.jobs, 0);
    EXPECT_EQ(o.out, "r");

    BalanceReport::Options given;
    // The options come in a different order here, and the folder name keeps its space because each
    // argument is already a separate string.
    ASSERT_FALSE(BalanceReport::ParseArgs({"--jobs", "3", "--out", "x y", "--seconds", "12.5", "--seeds", "1000"}, given));
    EXPECT_EQ(given.seeds, 1000);
    EXPECT_EQ(given.seconds, "12.5");
    EXPECT_EQ(given.jobs, 3);
    EXPECT_EQ(given.out, "x y");

    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Covers a missing or empty folder, a negative count, trailing letters after a number,
    // infinity, values outside the range, and an unknown option. In {"--jobs", "--out", "r"} the
    // error must name --jobs, whose value is the one that is absent.
    const std::vector<Case> bad = {
        {{}, "--out"},
        {{"--out", ""}, "--out"},
        {{"--seeds", "-1", "--out", "r"}, "--seeds"},
        {{"--seeds", "8x", "--out", "r"}, "--seeds"},
        {{"--seconds", "inf", "--out", "r"}, "--seconds"},
        {{"--seconds", "0.5", "--out", "r"}, "--seconds"},
        {{"--jobs", "65", "--out", "r"}, "--jobs"},
        {{"--jobs", "--out", "r"}, "--jobs"},
        {{"--out", "r", "--verbose"}, "'--verbose'"},
    };
    for (const Case& c : bad) {
        // A fresh Options for each case keeps one rejected parse from affecting the next.
        BalanceReport::Options o2;
        auto err = BalanceReport::ParseArgs(c.args, o2);
        ASSERT_TRUE(err.has_value()) << c.mentions;
        EXPECT_NE(err->find(c.mentions), std::string::npos) << *err;
    }
}

TEST(BalanceReport, MedianOfOddEvenAndNoValues) {
    EXPECT_DOUBLE_EQ(BalanceReport::Median({}), 0.0);
    EXPECT_DOUBLE_EQ(BalanceReport::Median({7}), 7.0);
    EXPECT_DOUBLE_EQ(BalanceReport::Median({9, 1, 5}), 5.0);
    // Sorted, the values are 1, 2, 4, 10, and an even count takes the mean of the middle two: (2 +
    // 4) / 2 = 3.
    EXPECT_DOUBLE_EQ(BalanceReport::Median({4, 1, 10, 2}), 3.0);
}

TEST(BalanceReport, TheTableKeepsTheColumnOrderAndQuotesOnlyWhatNeedsIt) {
    BalanceReport::SeedRun a;
    a.seed = 4;
    Json row = Row(2, 3, 13, false, "cleared", 40);
    row["tower_levels"] = "Arrow:2 Magic:1";
    a.rows.push_back(row);
    Json odd = Row(2, 4, 14, true, "lost", 0);
    // The cell holds a comma and quotes, so it must be wrapped in quotes with each inner quote
    // doubled: a,"b" becomes "a,""b""".
    odd["tower_levels"] = "a,\"b\"";
    a.rows.push_back(odd);
    BalanceReport::SeedRun empty;
    empty.seed = 5;

    const std::string csv = BalanceReport::WavesCsv({a, empty});
    std::stringstream in(csv);
    std::string header, first, second, more;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_FALSE(std::getline(in, more)) << "a seed without waves adds no row";

    std::string expectedHeader;
    // The separator goes before every name except the first, so the header has no trailing comma.
    for (const auto& c : BalanceReport::Columns()) expectedHeader += (expectedHeader.empty() ? "" : ",") + c;
    EXPECT_EQ(header, expectedHeader);
    // seed, boss_level, wave, run_wave, boss, outcome, then cells the row lacks stay empty.
    EXPECT_EQ(first.rfind("4,2,3,13,0,cleared,,,,,Arrow:2 Magic:1,,40,", 0), 0u) << first;
    // rfind with position 0 can match only at the start of the string, which makes this a prefix
    // test and leaves the later columns open. The boss flag is written as 1.
    EXPECT_EQ(second.rfind("4,2,4,14,1,lost,,,,,\"a,\"\"b\"\"\",,0,", 0), 0u) << second;
    // Counting commas works on the first row because none of its cells contains one; the quoted
    // cell of the second row would add to the count.
    EXPECT_EQ(std::count(first.begin(), first.end(), ','), static_cast<long>(BalanceReport::Columns().size() - 1));
}

TEST(BalanceReport, SeedFiguresCountClearedBossesLossesAndCoins) {
    BalanceReport::SeedRun run;
    run.seed = 2;
    // Four rows are cleared, one of them a boss. The furthest wave is 3, as run wave 4 is only
    // ever lost, and the replayed run wave 3 counts again as a cleared wave.
    run.rows = {Row(1, 1, 1, false, "cleared", 30), Row(1, 2, 2, true, "cleared", 50),
                Row(2, 1, 3, false, "cleared", 70), Row(2, 2, 4, true, "lost", 0),
                Row(2, 1, 3, false, "cleared", 20), Row(2, 2, 4, true, "lost", 5)};
    const Json f = BalanceReport::SeedFigures(run);
    EXPECT_EQ(f["seed"], 2);
    EXPECT_EQ(f["waves_cleared"], 4);
    EXPECT_EQ(f["furthest_wave"], 3);
    EXPECT_EQ(f["bosses"], 1);
    EXPECT_EQ(f["losses"], 2);
    // The coins of all six rows are shared over all six, lost ones included: 30 + 50 + 70 + 0 + 20
    // + 5 = 175, about 29.17 a wave. The tolerance leaves room for a figure rounded to one
    // decimal.
    EXPECT_NEAR(f["coins_per_wave"].get<double>(), 175.0 / 6, 0.05);
    EXPECT_EQ(f["first_loss"]["boss_level"], 2);
    EXPECT_EQ(f["first_loss"]["wave"], 2);
    // The first lost row has run wave 4, so its clock is 10 * 4.
    EXPECT_DOUBLE_EQ(f["first_loss"]["clock"].get<double>(), 40.0);
    EXPECT_FALSE(f.contains("problem"));

    BalanceReport::SeedRun clean;
    clean.rows = {Row(1, 1, 1, false, "cleared", 10)};
    EXPECT_TRUE(BalanceReport::SeedFigures(clean)["first_loss"].is_null());
}

TEST(BalanceReport, TheSummaryTakesMediansAndRangesOverTheSeeds) {
    std::vector<BalanceReport::SeedRun> runs(3);
    for (int s = 0; s < 3; ++s) {
        runs[s].seed = static_cast<uint64_t>(s + 1);
        // Seeds 1, 2 and 3 clear 2, 5 and 8 waves at 10, 20 and 30 coins each, which puts the
        // medians at 5 waves and 20 coins.
        for (int w = 1; w <= 2 + 3 * s; ++w) runs[s].rows.push_back(Row(1, w, w, false, "cleared", 10 * (s + 1)));
    }
    // Losses become 0, 0 and 1, so the median stays 0 while the maximum is 1. The extra row also
    // lowers the third seed to 240 / 9 coins a wave, still above the median of 20.
    runs[2].rows.push_back(Row(1, 9, 9, true, "lost", 0));
    // A failed seed still counts in the medians: its 5 waves are the median expected below.
    runs[1].failed = true;
    runs[1].problem = "the run ended with status 134";
    BalanceReport::Options o;
    o.seconds = "600";
    const Json s = BalanceReport::Summary(runs, o);
    EXPECT_EQ(s["seeds"], 3);
    EXPECT_DOUBLE_EQ(s["seconds"].get<double>(), 600.0);
    EXPECT_DOUBLE_EQ(s["waves_cleared"]["median"].get<double>(), 5.0);
    EXPECT_DOUBLE_EQ(s["waves_cleared"]["min"].get<double>(), 2.0);
    EXPECT_DOUBLE_EQ(s["waves_cleared"]["max"].get<double>(), 8.0);
    EXPECT_DOUBLE_EQ(s["losses"]["median"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(s["losses"]["max"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(s["coins_per_wave"]["median"].get<double>(), 20.0);
    // Holds seed numbers, not positions: the failed run sits at index 1 but its seed is 2.
    EXPECT_EQ(s["failed_seeds"], Json::array({2}));
    EXPECT_EQ(s["per_seed"][1]["problem"], "the run ended with status 134");
}

TEST(BalanceReport, WaveLinesThatAreNotObjectsAreSkippedAndCounted) {
    const std::string dir = vextest::MakeTempDir("balance-lines");
    const std::string path = dir + "/waves.jsonl";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. The array and the cut-off object are the two skipped lines; the blank line is not
    // counted.
    std::ofstream(path) << R"({"wave":1})" << "\n\n[1,2]\n{\"wave\":2,\n" << R"({"wave":3})" << "\n";
    // Starts at a value no count can have, so the check below proves that the call wrote it.
    int skipped = -1;
    const auto rows = BalanceReport::ReadWaveLines(path, &skipped);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["wave"], 1);
    EXPECT_EQ(rows[1]["wave"], 3);
    EXPECT_EQ(skipped, 2);
    EXPECT_TRUE(BalanceReport::ReadWaveLines(dir + "/missing.jsonl").empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vexgame
