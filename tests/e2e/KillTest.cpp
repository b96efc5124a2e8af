// The built-in player killed again and again on one data folder, each time continuing from
// what the last kill left: at a given moment of play, while a record wave's gems fly to the
// counter, while the boss prize's gems fly, just after a start, and from outside at a moment
// of the wall clock. After every kill the save must read, keep every level analytics
// announced as bought, and hold every prize it shows as earned (KillCheck.h).
//
// The soak (scripts/soak) runs the disabled test below: hundreds of kills at random moments.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "KillCheck.h"

namespace {

using killcheck::Announced;
using killcheck::KillRun;
using killcheck::Save;
using killcheck::Tally;

// How a run ended.
enum class Ended { ByTheKill, WaitTimedOut, Otherwise };

// One kill: runs until it, then checks what it left. A script's wait that timed out ends
// the run by itself (status 3): no kill, nothing to check yet.
Ended KillAndCheck(const std::string& dir, const KillRun& run, Announced& said, Tally& tally, Save& last, std::string* why) {
    std::string out;
    const int code = killcheck::RunUntilKilled(dir, run, &out);
    const bool scripted = run.outsideKill <= 0;
    const bool ended = out.find("Run over after") != std::string::npos;
    if (scripted && code == 3) return Ended::WaitTimedOut;
    if (scripted ? (code != 0 || ended) : (code != 128 + SIGKILL && code != 0)) {
        *why = "the run ended with status " + std::to_string(code) + ":\n" + out;
        return Ended::Otherwise;
    }
    ++tally.kills;
    said.ReadNew(dir);
    Save now = killcheck::ReadSave(dir);
    killcheck::Check(last, now, said, tally);
    last = std::move(now);
    return Ended::ByTheKill;
}

std::string Report(const Tally& t) {
    std::ostringstream s;
    s << "kills " << t.kills << ", corrupt files " << t.corruptFiles << ", lost purchases " << t.lostPurchases
      << ", lost prizes " << t.lostPrizes << " (gem balance checked after " << t.gemChecks << " kills)";
    for (const std::string& n : t.notes) s << "\n  " << n;
    return s.str();
}

class Kill : public ::testing::Test {
protected:
    void SetUp() override { data = vextest::MakeTempDir("kill-e2e"); }
    void TearDown() override { std::filesystem::remove_all(data); }
    std::string data;
};

TEST_F(Kill, AfterEveryKillTheSaveReadsAndKeepsWhatWasBoughtAndEarned) {
    // Fixed moments, each run continuing from the last one's save.
    const std::vector<KillRun> runs = {
        {"wait Gem0 300\nkill\n", 0, 1800, 11},                      // the first record's gem leaves the popup
        {"at 40 kill\n", 0, 1800, 12},                               // mid-battle
        {"wait Gem0 300\nsleep 0.5\nkill\n", 0, 1800, 13},           // a record's gems in flight
        {"at 20 pause\nat 20.2 resume\nat 20.3 pause\nat 20.35 kill\n", 0, 1800, 14},  // saving on pause
        {"wait CollectButton 900\nwait Gem0 30\nsleep 0.3\nkill\n", 0, 1800, 15},  // the boss prize in flight
        {"at 0.2 kill\n", 0, 1800, 16},                              // just after a start
        {"", 1.5, 1800, 17},                                         // from outside
    };
    Announced said;
    Tally tally;
    Save last;
    std::string why;
    for (const KillRun& run : runs) {
        ASSERT_EQ(KillAndCheck(data, run, said, tally, last, &why), Ended::ByTheKill) << why << Report(tally);
        if (tally.kills == 1) {
            // A handful of gems, as a gem pack from the store would bring, so that tower
            // types and power-ups are bought within these few minutes of play.
            const std::string gems = std::to_string(last.Int("GemCount") + 60);
            ASSERT_EQ(vextest::RunProgram(killcheck::Binary(), {"prefs", "set", "GemCount", "int", gems, "--data-dir", data}).exitCode, 0);
            last = killcheck::ReadSave(data);
        }
    }

    std::printf("%s\n", Report(tally).c_str());
    EXPECT_EQ(tally.corruptFiles, 0) << Report(tally);
    EXPECT_EQ(tally.lostPurchases, 0) << Report(tally);
    EXPECT_EQ(tally.lostPrizes, 0) << Report(tally);
    // The runs reached what they were aimed at: levels bought, records, the boss and its prize.
    EXPECT_GE(last.Int("KilledBossCount"), 1) << Report(tally);
    EXPECT_FALSE(last.towerLevels.empty());
    EXPECT_FALSE(said.powerUpLevels.empty()) << "no power-up was bought";
    EXPECT_GE(tally.gemChecks, 5) << Report(tally);
}

// Hundreds of kills at random moments (scripts/soak; not part of the test suite). Reads
// VEXMOOR_SOAK_KILLS (default 300) and VEXMOOR_SOAK_SEED (default: from the clock).
TEST_F(Kill, DISABLED_Soak) {
    const char* killsText = std::getenv("VEXMOOR_SOAK_KILLS");
    const char* seedText = std::getenv("VEXMOOR_SOAK_SEED");
    const int kills = killsText ? std::max(1, std::atoi(killsText)) : 300;
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                   : static_cast<unsigned>(std::random_device{}());
    std::printf("soak: %d kills, seed %u, data folder %s\n", kills, seed, data.c_str());
    std::mt19937 rng(seed);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };

    Announced said;
    Tally tally;
    Save last;
    int timedOut = 0;
    while (tally.kills < kills) {
        KillRun run;
        run.seed = static_cast<int>(rng() % 100000);
        std::ostringstream script;
        script.setf(std::ios::fixed);
        script.precision(2);
        switch (rng() % 6) {
            case 0:  // anywhere in the first minute of play
            case 1: script << "at " << uniform(0.05, 60.0) << " kill\n"; break;
            case 2:  // a record's gems in the air (or the popup about to fold)
                script << "wait Gem0 300\nsleep " << uniform(0.0, 1.3) << "\nkill\n";
                break;
            case 3: {  // a storm of pauses and resumes, each pause saving the records
                double t = uniform(1.0, 30.0);
                const int storms = 2 + static_cast<int>(rng() % 6);
                for (int i = 0; i < storms; ++i) {
                    script << "at " << t << " pause\n";
                    t += uniform(0.01, 0.3);
                    script << "at " << t << " resume\n";
                    t += uniform(0.01, 0.3);
                }
                script << "at " << t - uniform(0.0, 0.3) << " kill\n";
                break;
            }
            case 4:  // the boss prize (when the boss is near enough), else a record's gems
                script << (last.Int("LastReachedWave") >= 5 ? "wait CollectButton 900\n" : "") << "wait Gem0 300\nsleep "
                       << uniform(0.0, 1.2) << "\nkill\n";
                break;
            default:  // from outside, at a moment of the wall clock
                run.outsideKill = uniform(0.05, 4.0);
                break;
        }
        run.script = script.str();
        std::string why;
        const Ended ended = KillAndCheck(data, run, said, tally, last, &why);
        // A wait that timed out (no record or boss near): not a kill; the save it left is
        // checked with the next one. Anything else that was not the kill is a fault.
        if (ended == Ended::WaitTimedOut) ++timedOut;
        if (ended == Ended::Otherwise) FAIL() << why << Report(tally);
        if (ended != Ended::ByTheKill) continue;
        if (tally.kills % 25 == 0) {
            std::printf("soak: %s\n", Report(Tally{tally.kills, tally.corruptFiles, tally.lostPurchases, tally.lostPrizes,
                                                   tally.gemChecks, {}})
                                          .c_str());
            std::fflush(stdout);
        }
    }
    std::printf("soak: %s\nsoak: wave record %d, bosses killed %d, runs whose wait timed out before the kill %d\n",
                Report(tally).c_str(), last.Int("WaveRecord"), last.Int("KilledBossCount"), timedOut);
    EXPECT_EQ(tally.corruptFiles, 0);
    EXPECT_EQ(tally.lostPurchases, 0);
    EXPECT_EQ(tally.lostPrizes, 0);
}

}  // namespace
