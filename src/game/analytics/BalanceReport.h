#pragma once
// BalanceReport: `vexmoor balance`, the difficulty curve anyone can read. It lets the built-in
// player play N seeds, each from a fresh data folder, as child runs of this very program
// (`run --headless --autoplay --record-waves`, started with argument vectors, a few at once),
// then gathers what each child's wave recorder wrote and writes two files: `waves.csv`, one
// row per seed and wave, and `summary.json`, the medians and ranges over the seeds (waves and
// bosses reached, losses, coins per wave). `tools/balance/plot.py` draws them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexgame {

class BalanceReport {
public:
    struct Options {
        int seeds = 8;
        // The child runs' --seconds, as given.
        std::string seconds = "1800";
        // Child runs at once; 0 picks from the processor count.
        int jobs = 0;
        std::string out;
    };

    // The wave lines of one seed's run, and whether the run ended as it should.
    struct SeedRun {
        uint64_t seed = 0;
        std::vector<nlohmann::ordered_json> rows;
        bool failed = false;
        std::string problem;
    };

    // The columns of waves.csv, in order (the first is the seed, the rest the recorder's fields).
    static const std::vector<std::string>& Columns();

    // Reads the words after `balance`; an error line, or nothing when `options` is filled.
    static std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& options);
    // Reads one seed's waves.jsonl; lines that are not JSON objects are skipped and counted.
    static std::vector<nlohmann::ordered_json> ReadWaveLines(const std::string& path, int* skipped = nullptr);
    // waves.csv's text: the header, then each seed's rows in order.
    static std::string WavesCsv(const std::vector<SeedRun>& runs);
    // One seed's figures: waves cleared, the furthest run wave cleared, bosses, losses, coins per wave.
    static nlohmann::ordered_json SeedFigures(const SeedRun& run);
    // summary.json: the options, each figure's median, lowest and highest over the seeds, and
    // every seed's own figures.
    static nlohmann::ordered_json Summary(const std::vector<SeedRun>& runs, const Options& options);
    // The median of the values (the mean of the middle two for an even count; 0 for none).
    static double Median(std::vector<double> values);

    // The whole command: runs the seeds, writes the files; the exit status.
    static int Command(const std::vector<std::string>& args);
};

}  // namespace vexgame
