/*
 * Plays the game once per seed in child processes and turns the wave lines they leave behind into
 * a CSV table and a JSON summary. Command drives it: ParseArgs fills the options, Spawn starts a
 * child in a folder of its own, waitpid picks up whichever child ends first, and ReadWaveLines
 * loads that child's rows. The results sit in one vector where seed n has index n - 1, so the
 * report's order does not depend on which child finished first. WavesCsv and Summary run once the
 * loop over the children is over.
 */
#include "game/analytics/BalanceReport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/app/ParseNumber.h"
#include "engine/io/Json.h"
#include "game/analytics/WaveRecorder.h"

extern char** environ;

namespace vexgame {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kMaxSeeds = 1000;
constexpr int kMaxJobs = 64;
// The --seconds error text spells this limit out as 10000000, so the two have to change together.
constexpr double kMaxSeconds = 1e7;

// Gives back 2, which Command returns as it is; that keeps bad input apart from 1, the status for
// a failed seed or a report that could not be written.
int BadInput(const std::string& message) {
    std::fprintf(stderr, "vexmoor: %s\n", message.c_str());
    return 2;
}

using vex::ParseNumber;

// A CSV cell: numbers and words as they are, text with a comma or a quote quoted.
std::string Cell(const Json& v) {
    if (v.is_null()) return "";
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (!v.is_string()) return vex::Json::Dump(v);
    std::string s = v.get<std::string>();
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string quoted = "\"";
    for (char c : s) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

double Number(const Json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool Is(const Json& row, const char* key, const char* value) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() && it->get<std::string>() == value;
}

// Writes to a .tmp file in the target's own folder and renames it over the target, so a reader
// finds the earlier file or the full new one, not a half-written one. The inner block closes the
// stream before the rename, and the check after the flush catches errors such as a full disk.
bool WriteFile(const fs::path& path, const std::string& text) {
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
}

// The first line of a file, for saying why a child run failed.
std::string FirstLine(const fs::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// One child run: the game itself, headless, with the built-in player and the wave recorder.
struct Child {
    uint64_t seed = 0;
    fs::path folder;
    pid_t pid = -1;
};

// Sets child.pid and returns true once the process is started; on false, `why` holds the text for
// the seed's problem and there is no process to wait for.
bool Spawn(const std::string& program, const BalanceReport::Options& o, Child& child, std::string& why) {
    std::error_code ec;
    // Files from an earlier report go first, since the child uses this folder for its saved data
    // and Command reads the wave lines from it.
    fs::remove_all(child.folder, ec);
    fs::create_directories(child.folder, ec);
    if (ec) {
        why = "cannot create " + child.folder.string() + ": " + ec.message();
        return false;
    }
    std::vector<std::string> args = {program,       "run",           "--headless", "--autoplay",
                                     "--record-waves", "--seconds",  o.seconds,    "--seed",
                                     std::to_string(child.seed), "--data-dir", child.folder.string()};
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so `args` must stay unchanged until
    // posix_spawn has returned; the null after them ends the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outPath = (child.folder / "run.out").string(), errPath = (child.folder / "run.err").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child reads nothing from the terminal, and its output goes to files, so runs going on at
    // once do not mix their text with the progress lines. Command later quotes the first line of
    // run.err.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int rc = posix_spawn(&child.pid, program.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        why = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    return true;
}

std::string Plural(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

const std::vector<std::string>& BalanceReport::Columns() {
    // Every name after the first is also the key looked up in a wave row, so a name the recorder
    // does not write gives a column of empty cells.
    static const std::vector<std::string> kColumns = {
        "seed",    "boss_level",  "wave",         "run_wave",     "boss",  "outcome", "enemies",
        "enemy_health", "hardness", "towers",     "tower_levels", "defence_dps", "coins_earned",
        "coins_spent", "coins",     "gems",       "hearts",       "hearts_lost", "powerups_used",
        "seconds", "clock"};
    return kColumns;
}

std::optional<std::string> BalanceReport::ParseArgs(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option's value: the next word, which may not be another option.
        auto value = [&]() -> std::optional<std::string> {
            // Only a leading -- marks the next word as an option: `--out --jobs` is refused here,
            // while the -5 of `--jobs -5` is left to the number and range checks.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return std::nullopt;
            return args[++i];
        };
        if (a == "--seeds") {
            auto v = value();
            if (!v || !ParseNumber(*v, o.seeds) || o.seeds < 1 || o.seeds > kMaxSeeds)
                return "--seeds needs a whole number from 1 to " + std::to_string(kMaxSeeds);
        } else if (a == "--seconds") {
            auto v = value();
            double s = 0;
            if (!v || !ParseNumber(*v, s) || s < 1 || s > kMaxSeconds)
                return "--seconds needs a number of seconds from 1 to 10000000";
            // Checked as a number but kept as typed, because Spawn passes this very text on to the
            // child.
            o.seconds = *v;
        } else if (a == "--jobs") {
            auto v = value();
            if (!v || !ParseNumber(*v, o.jobs) || o.jobs < 1 || o.jobs > kMaxJobs)
                return "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs);
        } else if (a == "--out") {
            auto v = value();
            if (!v || v->empty()) return "--out needs a folder";
            o.out = *v;
        } else {
            return "unknown option '" + a + "' for balance (see vexmoor --help)";
        }
    }
    if (o.out.empty()) return "balance needs --out DIR, the folder for waves.csv and summary.json";
    return std::nullopt;
}

std::vector<Json> BalanceReport::ReadWaveLines(const std::string& path, int* skipped) {
    std::vector<Json> rows;
    int bad = 0;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // With exceptions turned off, a line that does not parse yields a discarded value, which
        // is not an object, so a line cut short is counted as bad and does not end the report.
        Json row = Json::parse(line, nullptr, false);
        if (row.is_object()) rows.push_back(std::move(row));
        else ++bad;
    }
    if (skipped) *skipped = bad;
    return rows;
}

std::string BalanceReport::WavesCsv(const std::vector<SeedRun>& runs) {
    std::string text;
    const auto& columns = Columns();
    for (size_t c = 0; c < columns.size(); ++c) text += (c ? "," : "") + columns[c];
    text += "\n";
    for (const SeedRun& run : runs) {
        for (const Json& row : run.rows) {
            text += std::to_string(run.seed);
            // Starts at 1 because the seed comes from the run and not from the row. A missing
            // field still gets its comma, which keeps the later cells under their headings.
            for (size_t c = 1; c < columns.size(); ++c) {
                auto it = row.find(columns[c]);
                text += "," + (it == row.end() ? std::string() : Cell(*it));
            }
            text += "\n";
        }
    }
    return text;
}

Json BalanceReport::SeedFigures(const SeedRun& run) {
    long long cleared = 0, bosses = 0, losses = 0, coins = 0, furthest = 0;
    Json firstLoss = nullptr;
    for (const Json& row : run.rows) {
        coins += static_cast<long long>(Number(row, "coins_earned"));
        if (Is(row, "outcome", "cleared")) {
            ++cleared;
            furthest = std::max(furthest, static_cast<long long>(Number(row, "run_wave")));
            if (row.value("boss", false)) ++bosses;
        } else if (Is(row, "outcome", "lost")) {
            ++losses;
            if (firstLoss.is_null())
                firstLoss = Json{{"boss_level", row.value("boss_level", 0)}, {"wave", row.value("wave", 0)},
                                 {"clock", row.value("clock", 0.0)}};
        }
    }
    Json f;
    f["seed"] = run.seed;
    f["waves_cleared"] = cleared;
    f["furthest_wave"] = furthest;
    f["bosses"] = bosses;
    f["losses"] = losses;
    // Rounded to one decimal over all rows, lost waves included: 1000 coins in 3 rows give
    // round(3333.33) / 10 = 333.3. The empty case is split off to avoid dividing by zero.
    f["coins_per_wave"] = run.rows.empty() ? 0.0 : std::round(10.0 * coins / run.rows.size()) / 10;
    f["first_loss"] = firstLoss;
    if (run.failed) f["problem"] = run.problem;
    return f;
}

// Takes a copy, so sorting does not disturb the caller's list. For 10, 1, 3, 2 the sorted middle
// pair is 2 and 3, giving 2.5.
double BalanceReport::Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Failed seeds enter the medians and ranges with whatever rows they left, so a child that did not
// start counts as zeros; failed_seeds lets a reader spot them.
Json BalanceReport::Summary(const std::vector<SeedRun>& runs, const Options& options) {
    Json perSeed = Json::array();
    for (const SeedRun& run : runs) perSeed.push_back(SeedFigures(run));
    Json s;
    s["seeds"] = runs.size();
    double seconds = 0;
    ParseNumber(options.seconds, seconds);
    s["seconds"] = seconds;
    // Each name must be a numeric field that SeedFigures sets for every seed, because the lookup
    // below has no fallback.
    for (const char* key : {"waves_cleared", "furthest_wave", "bosses", "losses", "coins_per_wave"}) {
        std::vector<double> values;
        for (const Json& f : perSeed) values.push_back(f[key].get<double>());
        Json figure;
        figure["median"] = Median(values);
        figure["min"] = values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
        figure["max"] = values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
        s[key] = figure;
    }
    Json failed = Json::array();
    for (const SeedRun& run : runs)
        if (run.failed) failed.push_back(run.seed);
    s["failed_seeds"] = failed;
    s["per_seed"] = perSeed;
    return s;
}

int BalanceReport::Command(const std::vector<std::string>& args) {
    Options o;
    if (auto err = ParseArgs(args, o)) return BadInput(*err);
    std::error_code ec;
    const fs::path out = o.out;
    fs::create_directories(out, ec);
    if (ec || !fs::is_directory(out, ec)) return BadInput("cannot make the folder '" + o.out + "' for the report");
    // A real write is tried before any child starts, so a read-only folder is reported at once and
    // not after all the runs.
    const fs::path probe = out / ".balance-probe";
    if (!WriteFile(probe, "")) return BadInput("cannot write in the folder '" + o.out + "'");
    fs::remove(probe, ec);
    // On Linux this link names the running executable, so the children run the same program
    // however it was called.
    const std::string program = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec || program.empty()) return BadInput("cannot find this program's own file to start the runs");

    int jobs = o.jobs;
    // Half the processors, at least one: 8 give 4, while 1, or the 0 that hardware_concurrency
    // returns when it cannot tell, give 1.
    if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
    jobs = std::min(jobs, o.seeds);
    std::printf("Balance: %d seeds of %s s, %d at once, into %s\n", o.seeds, o.seconds.c_str(), jobs, o.out.c_str());
    std::fflush(stdout);

    std::vector<SeedRun> runs(static_cast<size_t>(o.seeds));
    std::map<pid_t, Child> running;
    int next = 0, done = 0;
    while (done < o.seeds) {
        while (static_cast<int>(running.size()) < jobs && next < o.seeds) {
            Child child;
            child.seed = static_cast<uint64_t>(next + 1);
            child.folder = out / "runs" / ("seed-" + std::to_string(child.seed));
            SeedRun& run = runs[static_cast<size_t>(next)];
            run.seed = child.seed;
            ++next;
            std::string why;
            if (!Spawn(program, o, child, why)) {
                run.failed = true;
                run.problem = why;
                // A child that did not start will not turn up in waitpid, so it is counted as done
                // here; otherwise the outer loop would not reach its end.
                ++done;
                std::fprintf(stderr, "vexmoor: seed %llu: %s\n", static_cast<unsigned long long>(run.seed), why.c_str());
                continue;
            }
            running[child.pid] = child;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        const Child child = it->second;
        running.erase(it);
        SeedRun& run = runs[static_cast<size_t>(child.seed - 1)];
        int skipped = 0;
        // The rows are read before the status is looked at, so a run that failed midway still adds
        // the waves it recorded.
        run.rows = ReadWaveLines((child.folder / WaveRecorder::kFileName).string(), &skipped);
        // Follows the shell's convention for a child ended by a signal: signal 9 becomes status
        // 137.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (code != 0) {
            run.failed = true;
            run.problem = "the run ended with status " + std::to_string(code) + ": " + FirstLine(child.folder / "run.err");
            std::fprintf(stderr, "vexmoor: seed %llu: %s (see %s)\n", static_cast<unsigned long long>(run.seed),
                         run.problem.c_str(), (child.folder / "run.err").string().c_str());
        }
        if (skipped > 0)
            std::fprintf(stderr, "vexmoor: seed %llu: %d wave lines were not readable\n",
                         static_cast<unsigned long long>(run.seed), skipped);
        ++done;
        const Json f = SeedFigures(run);
        std::printf("Balance: %d of %d seeds done (seed %llu: %s, %s, %s)\n", done, o.seeds,
                    static_cast<unsigned long long>(run.seed),
                    Plural(f["waves_cleared"].get<long long>(), "wave cleared", "waves cleared").c_str(),
                    Plural(f["bosses"].get<long long>(), "boss", "bosses").c_str(),
                    Plural(f["losses"].get<long long>(), "loss", "losses").c_str());
        std::fflush(stdout);
    }

    const Json summary = Summary(runs, o);
    if (!WriteFile(out / "waves.csv", WavesCsv(runs)) ||
        !WriteFile(out / "summary.json", vex::Json::DumpPretty(summary) + "\n")) {
        std::fprintf(stderr, "vexmoor: cannot write the report into %s\n", o.out.c_str());
        return 1;
    }
    std::printf("Balance: median %g waves cleared (furthest wave %g), %g bosses, %g losses, %g coins a wave; "
                "wrote %s and %s\n",
                summary["waves_cleared"]["median"].get<double>(), summary["furthest_wave"]["median"].get<double>(),
                summary["bosses"]["median"].get<double>(), summary["losses"]["median"].get<double>(),
                summary["coins_per_wave"]["median"].get<double>(), (out / "waves.csv").string().c_str(),
                (out / "summary.json").string().c_str());
    // The report is on disk either way; 1 tells a script that at least one seed failed.
    return summary["failed_seeds"].empty() ? 0 : 1;
}

}  // namespace vexgame
