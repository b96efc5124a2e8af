#pragma once
// Constants: the preference keys the game's subsystems share (the wallet, the wave index,
// the difficulty, the one-time flags...), one static field per key holding its exact text,
// and the list shuffle used by the loading tips, the daily gifts and the lightning strike.
// Its generator `rng` is the one documented piece of mutable state here: made on first use
// and replaced by a clock-seeded one on every shuffle (replayable with --seed, since the
// engine derives every clock seed from the run seed when one is set).
#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/core/Random.h"

namespace vexgame {

class Constants {
public:
    // float: the difficulty factor that multiplies enemy health (default 1.0).
    static constexpr std::string_view hardness = "Hardness";
    // int: gems guarding the base tower, 0..5 (default 3).
    static constexpr std::string_view heartCount = "HeartCount";
    // int: zero-based wave index inside the current boss level.
    static constexpr std::string_view waveIndex = "WaveIndex";
    // int: the highest wave index reached in the current boss level.
    static constexpr std::string_view lastReachedWave = "LastReachedWave";
    // int: running count of record waves and boss kills, sent to analytics.
    static constexpr std::string_view waveRecord = "WaveRecord";
    // int: bosses killed so far, the index of the current boss level.
    static constexpr std::string_view killedBossCount = "KilledBossCount";
    // flag: 1 from a boss kill until its prize is collected.
    static constexpr std::string_view bossKilled = "BossKilled";
    // flag: 1 once the first-run tutorial is done.
    static constexpr std::string_view firstTutorialCompleted = "FirstTutorialCompleted";
    // int: daily gift packages opened.
    static constexpr std::string_view dailyRewardDayIndex = "DailyRewardDayIndex";
    // int: the wave index at which the last extra-gift offer was shown.
    static constexpr std::string_view giftWaveIndex = "GiftWaveIndex";
    // flag: 1 from a game over until the player picks a restart choice.
    static constexpr std::string_view forceExit = "ForceExit";
    // flag: 1 once the player took the rate action.
    static constexpr std::string_view rateUs = "RateUs";
    // int: coin balance.
    static constexpr std::string_view coinCount = "CoinCount";
    // int: gem balance.
    static constexpr std::string_view gemCount = "GemCount";
    // flag: music switched on.
    static constexpr std::string_view music = "Music";
    // flag: sound effects switched on.
    static constexpr std::string_view sound = "Sound";
    // presence: the first-boss-kill user property was sent.
    static constexpr std::string_view bossKillerLog = "BossKillerLog";
    // presence: the tutorial-completed user property was sent.
    static constexpr std::string_view tutorialCompletedLog = "TutorialCompletedLog";

    // The shared shuffle generator, made on first use.
    static vex::SeededRandom& rng();

    // Shuffles a random-access list in place (Fisher-Yates from the end). `seed` is accepted
    // for the callers' sake and has no effect: every call first replaces `rng` with a new
    // clock-seeded generator.
    template <class List>
    static void Shuffle(List& list, int seed) {
        (void)seed;
        ReplaceRng();
        vex::SeededRandom& r = rng();
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = r.Next(n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

private:
    static void ReplaceRng();
};

}  // namespace vexgame
