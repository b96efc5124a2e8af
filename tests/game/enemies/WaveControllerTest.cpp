// The wave controller in the real game scene: the enemy counts, the countdown on game time
// and its ring, the indicator's icon, the spawn sequence, the wave completion (deaths and
// leaks counted alike), game over, the early call by a tap, the killed-boss counter, and the
// wave and enemy fields of the headless dump.
#include "game/enemies/WaveController.h"

#include <algorithm>

#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/defences/BossSystem.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/scenes/GameStateDump.h"
#include "game/towers/TowerController.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Loads the game scene at a chosen wave by writing the saved progress first, then lets simulated
// time carry the wave controller through its cycle. A wave is armed about a second into the run,
// counts down, spawns its enemies and ends when their deaths have been counted, 1.5 s after each
// one. The tests enter that cycle at different points and read the controller, the spawner's list
// of living enemies and the recorded calls. The enemy count is a static function and is checked
// first, without a scene.
TEST(WaveEnemyCount, FollowsTheLevelAndTheBossLevel) {
    // Rows: boss level 0..5 (and 7, capped like 5); columns: wave level 1..10 (and 11).
    const int table[][11] = {
        {2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}, {3, 3, 3, 4, 5, 6, 7, 8, 9, 11, 11},
        {4, 4, 4, 4, 5, 6, 7, 8, 9, 12, 12}, {5, 5, 5, 5, 5, 6, 7, 8, 9, 13, 13},
        {5, 5, 5, 5, 5, 6, 7, 8, 9, 14, 14}, {5, 5, 5, 5, 5, 6, 7, 8, 9, 15, 15},
    };
    // Up to level 9 the count is the level itself, but at least 2 plus the boss level, with that
    // minimum capped at 5. From level 10 on it is 10 plus the boss level, which is capped at 5.
    for (int b = 0; b <= 7; ++b)
        for (int level = 1; level <= 11; ++level) {
            SCOPED_TRACE(testing::Message() << "boss level " << b << ", wave level " << level);
            // The function takes a zero-based wave index, hence level - 1. Boss level 7 at level
            // 11 asks for index 10 and is compared with row 5, which holds 15.
            EXPECT_EQ(WaveController::CalculatedEnemyCount(level - 1, b), table[std::min(b, 5)][level - 1]);
        }
}

class WaveControllerTest : public GameControllerTest {
protected:
    // The progress has to be saved before LoadGame, because the scene starts from it. The boss
    // level follows from the number of killed bosses, and with the lengths set here the first one
    // has 40 waves, so index 39 is its boss wave.
    static GameController* LoadAt(int waveIndex, int hearts = 3, int killedBosses = 0) {
        SetPlayedBefore();
        Prefs::SetInt(Constants::waveIndex, waveIndex);
        Prefs::SetInt(Constants::lastReachedWave, waveIndex);
        Prefs::SetInt(Constants::heartCount, hearts);
        Prefs::SetInt(Constants::killedBossCount, killedBosses);
        GameController* game = LoadGame();
        // Boss level lengths are scene tuning; these tests fix their own before the first
        // wave is armed (a second into the run).
        game->bossSystem->bossLevels = {40, 45, 50, 55, 60};
        return game;
    }
    // These helpers go through GameController::instance on each call, so they find the new scene's
    // objects after another load. A pointer kept from before the load would not.
    static WaveController* Waves() { return GameController::instance->waveController.Get(); }
    static EnemySpawner* Spawner() { return Waves()->enemySpawner.Get(); }
    static int Living() { return static_cast<int>(Spawner()->allActiveEnemies.size()); }
    // The index is a place in the current list, not an identity: when an enemy goes back to the
    // pool, those behind it move up.
    static Enemy* LivingEnemy(int i) { return Spawner()->allActiveEnemies[static_cast<size_t>(i)].Get(); }
    static vex::Image* Indicator() { return Waves()->waveIndicatorImage.Get(); }
    static bool IndicatorShows(const char* sprite) { return Indicator()->sprite() == vex::Sprites::Get(sprite); }
    // Puts standing barriers in the scene's barrier controller.
    static std::vector<Barrier*> AddBarriers(int count) {
        std::vector<Barrier*> made;
        BarrierController* controller = GameController::instance->barrierController.Get();
        for (int i = 0; i < count; ++i) {
            vex::GameObject* go = vex::GameObject::Create("Barrier", controller->transform());
            // Puts the barriers side by side at x = -1.5, 0, 1.5 and so on.
            go->transform()->SetPosition({-1.5f + 1.5f * static_cast<float>(i), 2.0f, 0});
            Barrier* barrier = go->AddComponent<Barrier>();
            // Being a child of the controller is not relied on here; the barrier is entered in the
            // list by hand, and BreakAllBarriers walks that same list.
            controller->allBarriers.emplace_back(barrier);
            made.push_back(barrier);
        }
        return made;
    }
    // Breaks every barrier of the level: the scene's own row and any added.
    static void BreakAllBarriers() {
        for (const auto& b : GameController::instance->barrierController->allBarriers) b->Die();
    }
    // Waits out the 1-second start and the countdown, then steps until `count` enemies came;
    // with `hold`, each newcomer is stopped where it appears, so none leaks meanwhile.
    static void StartWaveAndSpawn(int count, bool hold = false) {
        StepSeconds(1.1f);
        ASSERT_TRUE(Waves()->isActive);
        StepSeconds(Waves()->waveTimerLimit + 0.1f);
        ASSERT_TRUE(Waves()->waveIsActive);
        // Allows 180 steps for each enemy, three seconds at 60 steps a second, which is more than
        // the longest gap of 2.5 s between two spawns.
        for (int i = 0; i < 60 * 3 * count && Living() < count; ++i) {
            Step();
            if (hold)
                for (const auto& e : Spawner()->allActiveEnemies) e->Stop();
        }
        // An exact match: a count too high fails as well as one too low.
        ASSERT_EQ(Living(), count);
    }
};

TEST_F(WaveControllerTest, CountdownRunsOnGameTimeWithItsRingThenTheWaveStarts) {
    LoadAt(0);
    StepSeconds(1.1f);
    WaveController* waves = Waves();
    ASSERT_TRUE(waves->isActive);
    EXPECT_FALSE(waves->waveIsActive);
    EXPECT_TRUE(Indicator()->gameObject()->activeSelf());
    EXPECT_TRUE(Indicator()->raycastTarget()) << "the shown indicator takes taps";

    vex::Time::SetTimeScale(2.0f);  // double speed: the countdown runs twice as fast
    StepSeconds(2.0f);
    // Two seconds of real time at double speed take four seconds off the countdown.
    EXPECT_NEAR(waves->waveTimer, waves->waveTimerLimit - 4.0f, 0.1f);
    // The ring shows the share of time left, so it empties as the wave approaches.
    EXPECT_FLOAT_EQ(waves->waveIndicatorFilledImage->fillAmount(), waves->waveTimer / waves->waveTimerLimit);
    vex::Time::SetTimeScale(0.0f);  // paused: it stands still
    const float left = waves->waveTimer;
    StepSeconds(5.0f);
    EXPECT_EQ(waves->waveTimer, left);
    vex::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(waves->waveIsActive);
    // The remaining game time at normal speed, and a little more to get past zero.
    StepSeconds(left + 0.1f);
    EXPECT_TRUE(waves->waveIsActive);
    EXPECT_TRUE(GameController::instance->towerController->waveIsActive) << "towers fire during a wave";
    // Taps are refused from the start of the wave, while the indicator is still shrinking, so a
    // late tap cannot call the wave again.
    EXPECT_FALSE(Indicator()->raycastTarget());
    StepSeconds(0.4f);
    EXPECT_FALSE(Indicator()->gameObject()->activeSelf()) << "shrunk away and hidden";
    const float frozen = waves->waveTimer;
    StepSeconds(2.0f);
    EXPECT_EQ(waves->waveTimer, frozen) << "no countdown while the wave runs";
}

TEST_F(WaveControllerTest, WaveSpawnsItsCountOneByOneHalfASecondToTwoAndAHalfApart) {
    struct Case {
        int waveIndex, count;
    };
    // Indices 0, 8 and 9 are levels 1, 9 and 10, so the cases cover the minimum of 2, the plain
    // count and the count at level 10.
    for (Case c : {Case{0, 2}, Case{8, 9}, Case{9, 10}}) {
        SCOPED_TRACE(c.waveIndex);
        LoadAt(c.waveIndex);
        StepSeconds(1.1f);
        // Stops shortly before the countdown ends, so that the first spawn happens inside the loop
        // below and gets its time recorded.
        StepSeconds(Waves()->waveTimerLimit - 0.2f);
        // Each newcomer is held where it appears, so none reaches the castle meanwhile.
        std::vector<float> spawnedAt;
        // Thirty seconds at 60 steps a second. Ten enemies have nine gaps of at most 2.5 s, 22.5 s
        // in all, which leaves time for a surplus enemy to show up.
        for (int i = 0; i < 60 * 30; ++i) {
            Step();
            while (static_cast<int>(spawnedAt.size()) < Living()) {
                spawnedAt.push_back(vex::Time::time());
                // Stopping it also keeps it in the list, and the index into the list is right only
                // as long as nobody leaves.
                LivingEnemy(static_cast<int>(spawnedAt.size()) - 1)->Stop();
            }
        }
        EXPECT_EQ(Living(), c.count);
        EXPECT_EQ(Waves()->activeEnemyCount, c.count);
        ASSERT_EQ(static_cast<int>(spawnedAt.size()), c.count);
        // The slack of 0.02 s is there because a spawn can be seen only at the end of a step.
        for (size_t i = 1; i < spawnedAt.size(); ++i) {
            const float gap = spawnedAt[i] - spawnedAt[i - 1];
            EXPECT_GE(gap, 0.5f - 0.02f) << i;
            EXPECT_LE(gap, 2.5f + 0.02f) << i;
        }
    }
}

TEST_F(WaveControllerTest, WaveEndsOnlyWhenEverySpawnedEnemyIsCountedLeaksIncluded) {
    GameController* game = LoadAt(0, 3);
    StartWaveAndSpawn(2);
    WaveController* waves = Waves();
    // The first is shot; the second walks into the castle.
    LivingEnemy(0)->TakeDamage(1000, DamageType::Arrow);
    // Just past the 1.5 s between a death and its announcement, which is when the controller
    // counts it.
    StepSeconds(1.6f);
    EXPECT_EQ(waves->killedEnemyCount, 1);
    EXPECT_TRUE(waves->waveIsActive) << "one enemy is still on its way";
    EXPECT_EQ(game->waveIndex, 0);

    // Index 0 is now the second enemy, as the first has left the list for the pool.
    Enemy* leaker = LivingEnemy(0);
    for (int i = 0; i < 60 * 30 && !leaker->isDeath; ++i) Step();
    ASSERT_TRUE(leaker->isDeath) << "killed at the castle";
    // The leak cost one of the three hearts at once, although the death is not counted yet.
    EXPECT_EQ(game->baseTower->gemCount, 2);
    EXPECT_EQ(game->waveIndex, 0) << "counted only 1.5 s after its death";
    vex::Log::ClearCapture();
    StepSeconds(1.6f);
    EXPECT_EQ(game->waveIndex, 1);
    EXPECT_EQ(waves->killedEnemyCount, 0);
    EXPECT_EQ(waves->activeEnemyCount, 0);
    EXPECT_TRUE(waves->isActive) << "the next wave is armed";
    EXPECT_FALSE(waves->waveIsActive);
    // At most 1.6 s have run since the wave was completed, so a timer above that mark must have
    // been refilled.
    EXPECT_GT(waves->waveTimer, waves->waveTimerLimit - 1.6f) << "the next countdown started from the top";
    EXPECT_FALSE(game->towerController->waveIsActive);
    EXPECT_EQ(Living(), 0);

    // The completion report comes before the towers stop; the text then shows the new wave.
    const std::vector<std::string> calls = FirstShapeCalls();
    const auto report = std::find(calls.begin(), calls.end(), "AchivementController.WaveComplete(1)");
    const auto towersOff = std::find(calls.begin(), calls.end(), "TowerController.TowerAttackActivation(false)");
    ASSERT_NE(report, calls.end());
    ASSERT_NE(towersOff, calls.end());
    // Compares the positions of the two calls in the record, so it checks their order and not
    // merely that both happened.
    EXPECT_LT(report - calls.begin(), towersOff - calls.begin());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "AchivementController.KillEnemy(1)"), 1);
    StepSeconds(1.1f);
    EXPECT_EQ(waves->waveText->text(), "WAVE 2");
}

TEST_F(WaveControllerTest, AfterGameOverNothingIsCountedSpawnedOrArmed) {
    GameController* game = LoadAt(5, 0);  // six enemies, no heart to spare
    StepSeconds(1.1f + Waves()->waveTimerLimit + 0.1f);
    for (int i = 0; i < 60 * 5 && Living() < 2; ++i) Step();
    ASSERT_GE(Living(), 2);
    Enemy* shot = LivingEnemy(0);
    // Its announcement falls due 1.5 s later, after the loss, which is the case to be tested: the
    // enemy must still be pooled but no longer counted.
    shot->TakeDamage(1000, DamageType::Arrow);  // dies just before the run is lost
    Lose(game);
    ASSERT_TRUE(game->gameOverFlag);
    WaveController* waves = Waves();
    EXPECT_FALSE(waves->enabled());
    // Includes the enemy just shot, which stays in the list until it is pooled. That is why one
    // less is expected below.
    const int spawned = Living();

    // Long enough for the four or fewer enemies still to come, at most 2.5 s apart, had spawning
    // gone on.
    StepSeconds(20.0f);
    EXPECT_EQ(shot->transform()->parent(), Spawner()->enemyPool->GetChild(shot->id)) << "still pooled";
    EXPECT_EQ(Living(), spawned - 1) << "no further spawns";
    EXPECT_EQ(waves->killedEnemyCount, 0) << "its death is not counted";
    EXPECT_FALSE(Indicator()->gameObject()->activeSelf());
    for (const auto& e : Spawner()->allActiveEnemies) EXPECT_FALSE(e->isActive) << "every enemy stopped";
    EXPECT_FALSE(vex::Log::Contains("Wave Completed"));

    const std::vector<double> draws = Spawner()->randomAggressivenessRatios;
    const float timer = waves->waveTimer;
    // Called by hand to show that arming is refused after the loss: no new draws, no refilled
    // timer and no indicator.
    waves->Activation(false);
    StepSeconds(1.0f);
    EXPECT_FALSE(Indicator()->gameObject()->activeSelf()) << "nothing is armed after the loss";
    EXPECT_EQ(Spawner()->randomAggressivenessRatios, draws);
    EXPECT_EQ(waves->waveTimer, timer);
}

TEST_F(WaveControllerTest, IndicatorIconFollowsTheDrawsTheLevelAndTheBarriers) {
    GameController* game = LoadAt(0);
    StepSeconds(1.1f);
    AddBarriers(3);
    WaveController* waves = Waves();
    int aggressiveWaves = 0;
    for (int index = 0; index < 40; ++index) {
        SCOPED_TRACE(index);
        // The index is set directly and the wave armed by hand, so forty waves are checked without
        // playing them.
        game->waveIndex = index;
        waves->Activation(false);
        const std::vector<double>& ratios = Spawner()->randomAggressivenessRatios;
        ASSERT_EQ(static_cast<int>(ratios.size()), waves->GetCalculatedEnemyCount());
        // There is one draw per enemy, and a draw below 0.4 makes that enemy aggressive. A single
        // one is enough for the aggressive icon, though not before wave 8.
        const bool anyLow = std::any_of(ratios.begin(), ratios.end(), [](double r) { return r < 0.4; });
        if (index + 1 <= 7) {
            EXPECT_TRUE(IndicatorShows("ui_wave_normal"));
        } else {
            EXPECT_TRUE(IndicatorShows(anyLow ? "ui_wave_aggressive" : "ui_wave_normal"));
            aggressiveWaves += anyLow;
        }
        waves->Activation(true);
        EXPECT_TRUE(IndicatorShows("ui_wave_boss")) << "the boss wave shows the boss whatever the draws";
    }
    // Without at least one such wave the aggressive branch would never have been checked.
    EXPECT_GT(aggressiveWaves, 0);

    BreakAllBarriers();
    // Starts at index 7, wave 8, since earlier waves show the normal icon with or without
    // barriers.
    for (int index = 7; index < 40; ++index) {
        SCOPED_TRACE(index);
        game->waveIndex = index;
        waves->Activation(false);
        EXPECT_TRUE(IndicatorShows("ui_wave_normal")) << "no barrier stands";
    }
}

TEST_F(WaveControllerTest, WithEveryBarrierDownNoEnemyOfTheWaveIsAggressive) {
    LoadAt(20);
    // Half a second is before the wave is armed, so the barriers are already down when the draws
    // are made.
    StepSeconds(0.5f);
    AddBarriers(2);
    BreakAllBarriers();
    // Ten is the full count for this wave. The enemies are held so that none reaches the castle
    // and drops out of the list before the tenth arrives.
    StartWaveAndSpawn(10, true);
    for (const auto& e : Spawner()->allActiveEnemies) {
        EXPECT_EQ(e->damage(), 0);
        EXPECT_EQ(e->id, 1);
    }
}

TEST_F(WaveControllerTest, AReloadedSceneDrawsTheSameAggressivenessAgain) {
    LoadAt(12);
    StepSeconds(1.1f);
    const std::vector<double> first = Spawner()->randomAggressivenessRatios;
    // Index 12 is level 13, which counts as level 10: ten enemies and so ten draws.
    ASSERT_EQ(first.size(), 10u);
    Waves()->Activation(false);  // a second activation draws further
    const std::vector<double> second = Spawner()->randomAggressivenessRatios;
    EXPECT_NE(second, first);

    // The second activation has to match as well, which shows that the whole sequence starts over
    // with the scene and not just its first batch.
    LoadGame();  // the scene again
    StepSeconds(1.1f);
    EXPECT_EQ(Spawner()->randomAggressivenessRatios, first);
    Waves()->Activation(false);
    EXPECT_EQ(Spawner()->randomAggressivenessRatios, second);
}

TEST_F(WaveControllerTest, TappingTheIndicatorCallsTheWaveAtOnce) {
    LoadAt(0);
    EXPECT_FALSE(CanPress("WaveIndicator")) << "hidden before the wave is armed";
    StepSeconds(1.1f);
    StepSeconds(0.8f);  // grown in
    ASSERT_TRUE(Press("WaveIndicator"));
    EXPECT_TRUE(Waves()->waveIsActive);
    EXPECT_EQ(Living(), 1) << "the first enemy comes at once";
    // More than five seconds were left, so it was the tap that started the wave and not the end of
    // the countdown.
    EXPECT_GT(Waves()->waveTimer, 5.0f);
    StepSeconds(0.5f);
    EXPECT_FALSE(CanPress("WaveIndicator"));
}

TEST_F(WaveControllerTest, KilledBossCountShowsFromTheSecondBossLevelOn) {
    LoadAt(3, 3, 0);
    Step();
    EXPECT_FALSE(Find("KilledBossCount")) << "hidden in the first boss level";
    const float x = Waves()->waveText->rectTransform()->anchoredPosition().x;
    EXPECT_EQ(x, 0.0f);

    LoadAt(3, 3, 2);
    Step();
    ASSERT_NE(Find("KilledBossCount"), nullptr);
    EXPECT_EQ(Waves()->killedBossCountText->text(), "2");
    // The wave text moves aside to make room for the boss count; with the count hidden it stays at
    // 0.
    EXPECT_EQ(Waves()->waveText->rectTransform()->anchoredPosition().x, -5.0f);
    StepSeconds(1.1f);
    EXPECT_EQ(Waves()->waveText->text(), "WAVE 4");
}

TEST_F(WaveControllerTest, BossWaveSpawnsTheBossAloneAndItsDeathEndsTheLevel) {
    GameController* game = LoadAt(39);  // the last wave of boss level 0
    StartWaveAndSpawn(1);
    Enemy* boss = LivingEnemy(0);
    EXPECT_EQ(boss->unitName(), "BOSS");
    // The expected value corresponds to 39 health at level 10: 39 times 1.2 times 10 is 468.
    EXPECT_EQ(boss->maxHealth, 468) << "ten times 1.2 times the health of level 10";
    EXPECT_EQ(Waves()->activeEnemyCount, 1);
    // Longer than the greatest gap between spawns, so a second enemy would have appeared by now.
    StepSeconds(3.0f);
    EXPECT_EQ(Living(), 1);
    boss->TakeDamage(boss->maxHealth, DamageType::Magic);
    StepSeconds(1.6f);
    EXPECT_EQ(Prefs::GetInt(Constants::bossKilled), 1);
    // The next boss level starts again from its first wave.
    EXPECT_EQ(game->waveIndex, 0);
    EXPECT_TRUE(Called("AchivementController.KillTheBoss(1)"));
}

TEST_F(WaveControllerTest, DumpShowsTheWaveAndEveryEnemyOnTheField) {
    LoadAt(0);
    StepSeconds(3.0f);
    nlohmann::ordered_json dump = GameStateDump::Build();
    EXPECT_EQ(dump["waveActive"], false);
    // One of the three seconds went by before the wave was armed, so two are off the countdown.
    EXPECT_NEAR(dump["waveTimer"].get<double>(), Waves()->waveTimerLimit - 2.0, 0.1);
    EXPECT_TRUE(dump["enemies"].is_array());
    EXPECT_TRUE(dump["enemies"].empty());

    StartWaveAndSpawn(2);
    Enemy* hurt = LivingEnemy(1);
    hurt->TakeDamage(5, DamageType::Arrow);
    // Killed just before the dump is built: it is still in the list until its announcement, so the
    // dump must show it, marked as dead.
    LivingEnemy(0)->TakeDamage(100, DamageType::Arrow);
    dump = GameStateDump::Build();
    EXPECT_EQ(dump["waveActive"], true);
    ASSERT_EQ(dump["enemies"].size(), 2u);
    const nlohmann::ordered_json& fallen = dump["enemies"][0];
    const nlohmann::ordered_json& walking = dump["enemies"][1];
    EXPECT_EQ(fallen["dead"], true);
    EXPECT_EQ(walking["unitName"], "Soldier");
    // 21 health less the blow of 5.
    EXPECT_EQ(walking["health"], 16);
    EXPECT_EQ(walking["maxHealth"], 21);
    EXPECT_EQ(walking["dead"], false);
    EXPECT_EQ(walking["healthBar"], true);
    EXPECT_EQ(walking["aggressive"], false);
    // Without this check a speed of zero on both sides would pass the comparison below; the prize
    // is guarded in the same way.
    EXPECT_GT(hurt->speed(), 0.0f);
    EXPECT_FLOAT_EQ(walking["speed"].get<float>(), hurt->speed());
    EXPECT_GT(hurt->prize, 0);
    EXPECT_EQ(walking["prize"], hurt->prize);
    EXPECT_FLOAT_EQ(walking["y"].get<float>(), hurt->transform()->position().y);
}

}  // namespace
}  // namespace vexgame::test
