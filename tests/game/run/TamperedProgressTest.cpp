// Stored progress changed by hand: each tampered key is read inside the game's ranges by the
// real game scene, which then plays a wave on it (spawning enemies computes their health and
// prize from these values). Under the sanitizer build any overflow would stop the test.
#include "game/run/GameControllerTestFixture.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "game/currency/CurrencyController.h"
#include "game/defences/BossSystem.h"
#include "game/enemies/WaveController.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

class TamperedProgressTest : public GameControllerTest {
protected:
    // A row written straight into prefs.sqlite, as a hand with a database tool would.
    void WriteRow(const std::string& key, const std::string& type, const std::string& value) {
        // The store is closed before another connection changes its file, and opened again below
        // so that the game reads the planted row from disk.
        Prefs::Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((dir_ / Prefs::kFileName).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Key and type are quoted but the value is not, so it reaches SQLite as a number or as
        // NULL. The REPLACE form lets the row take the place of one already stored under the key.
        const std::string sql = "INSERT OR REPLACE INTO prefs VALUES ('" + key + "', '" + type + "', " + value + ")";
        // A failed statement is only recorded, so the connection is still closed and the
        // preferences are opened again.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        ASSERT_TRUE(Prefs::Open(dir_.path()));
    }
};

TEST_F(TamperedProgressTest, TamperedKeysAreReadInsideTheGamesRangesAndAWaveStillPlays) {
    struct Read {
        // What the loaded game made of the stored values, gathered in one place so that each check
        // can look at the field its key feeds.
        float hardness;
        int waveIndex, lastReachedWave, waveRecord, bossIndex, gems, coins;
    };
    // `value` is SQL text, not a C++ number, so it can hold what an int cannot. NULL stands for
    // NaN because SQLite stores a NaN as NULL.
    struct Case {
        const char* what;
        const char* key;
        const char* type;
        const char* value;
        std::function<bool(const Read&)> check;
    } cases[] = {
        {"Hardness 3.4e38", "Hardness", "float", "3.4e38", [](const Read& r) { return r.hardness == GameController::kMaxHardness; }},
        {"Hardness NaN", "Hardness", "float", "NULL", [](const Read& r) { return r.hardness == 1.0f; }},
        {"Hardness -5", "Hardness", "float", "-5", [](const Read& r) { return r.hardness == 1.0f; }},
        {"WaveIndex INT_MAX", "WaveIndex", "int", "2147483647", [](const Read& r) { return r.waveIndex == GameController::kMaxWaveIndex; }},
        {"WaveIndex negative", "WaveIndex", "int", "-40", [](const Read& r) { return r.waveIndex == 0; }},
        {"LastReachedWave INT_MAX", "LastReachedWave", "int", "2147483647", [](const Read& r) { return r.lastReachedWave == GameController::kMaxWaveIndex; }},
        {"WaveRecord INT_MAX", "WaveRecord", "int", "2147483647", [](const Read& r) { return r.waveRecord == GameController::kMaxWaveIndex; }},
        {"KilledBossCount INT_MAX", "KilledBossCount", "int", "2147483647", [](const Read& r) { return r.bossIndex == BossSystem::kMaxKilledBossCount; }},
        {"KilledBossCount negative", "KilledBossCount", "int", "-3", [](const Read& r) { return r.bossIndex == 0; }},
        {"GemCount negative", "GemCount", "int", "-5", [](const Read& r) { return r.gems == 0; }},
        {"GemCount 10^18", "GemCount", "int", "1000000000000000000", [](const Read& r) { return r.gems == INT_MAX; }},
        {"CoinCount below INT_MIN", "CoinCount", "int", "-9000000000", [](const Read& r) { return r.coins == 0; }},
    };
    // Values above a range must land on its upper limit, and negative ones on 0, or on 1 for
    // hardness. A 64-bit count must be limited before it is narrowed: the low 32 bits of 10^18
    // form a negative int, which would end as 0 gems instead of INT_MAX.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vextest::ResetEngine();
        // Clears what the previous case planted or its wave saved, so only one key is out of range
        // at a time.
        Prefs::DeleteAll();
        SetPlayedBefore();
        // Planted after the ordinary progress, which therefore cannot overwrite it, and before the
        // load, which is when the game reads it.
        WriteRow(c.key, c.type, c.value);
        GameController* game = LoadGame();
        ASSERT_NE(game, nullptr);
        const BossSystem* boss = game->bossSystem.Get();
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(CurrencyController::instance, nullptr);
        // Taken before any frame is stepped, since the wave played below can change coins and
        // progress.
        Read read{game->hardness, game->waveIndex, game->lastReachedWave, game->waveRecord, boss->currentBossIndex,
                  CurrencyController::instance->targetGemCount, CurrencyController::instance->targetCoinCount};
        // A wrong value is recorded without stopping, so the wave is still played on it and the
        // remaining cases still run.
        EXPECT_TRUE(c.check(read)) << "hardness " << read.hardness << ", wave " << read.waveIndex << ", record "
                                   << read.lastReachedWave << "/" << read.waveRecord << ", bosses " << read.bossIndex
                                   << ", gems " << read.gems << ", coins " << read.coins;
        // The wave is armed after a second and its enemies come with health from these values.
        StepSeconds(12.0f);
        // The same controller must still be the instance after twelve seconds, so the scene was
        // neither reloaded nor torn down by the wave.
        EXPECT_EQ(GameController::instance, game) << "the scene plays on";
    }
}

}  // namespace
}  // namespace vexgame::test
