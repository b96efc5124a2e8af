// The cost of reading what the data folder holds, at sizes a hostile or long-lived folder can
// reach: a kept tuning document of many keys parsed at start-up (it must grow linearly with
// the keys, not with their square) and `prefs dump` of many keys.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/Json.h"
#include "engine/io/Prefs.h"

namespace {

std::string ManyKeys(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":\"value\"";
    return text + "}";
}

// A document of N keys parsed by the game's reader; the time per key stays flat as N grows.
void BM_ParseDocumentOfManyKeys(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto parsed = vex::Json::Parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseDocumentOfManyKeys)->Arg(1000)->Arg(10000)->Arg(60000)->Complexity()->Unit(benchmark::kMillisecond);

// `prefs dump` of N keys held by the store (in memory: the dump's cost, not the disk's).
void BM_PrefsDumpOfManyKeys(benchmark::State& state) {
    vex::Prefs::Close();
    char pattern[] = "/tmp/vexmoor-bench-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    // The rows go in with one transaction, as a store that grew over years would hold them.
    sqlite3* db = nullptr;
    sqlite3_open((std::string(folder) + "/" + vex::Prefs::kFileName).c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value); BEGIN", nullptr,
                 nullptr, nullptr);
    for (int i = 0; i < state.range(0); ++i) {
        const std::string sql = "INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', 'int', " + std::to_string(i) + ")";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    vex::Prefs::Open(folder);
    for (auto _ : state) {
        std::string text = vex::Prefs::Dump().dump();
        benchmark::DoNotOptimize(text);
    }
    vex::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrefsDumpOfManyKeys)->Arg(2000)->Arg(20000)->Arg(200000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
