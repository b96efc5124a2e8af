// An enemy at the castle while hearts remain and at the last one, what a loss stops, the
// order of Restart, the analytics of a run, and the "game" object of the headless dump.
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WaveController.h"
#include "game/powerups/PowerUp.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/UpgradablePowerUp.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/scenes/GameStateDump.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

class GameControllerLossTest : public GameControllerTest {
protected:
    // Stores the run's state first and loads afterwards, since the scene takes its wave and hearts
    // from the preferences. With 0 hearts the next hit ends the run. Other preferences or records
    // a test needs must also be written before this call.
    static GameController* LoadAt(int waveIndex, int hearts) {
        SetPlayedBefore();
        Prefs::SetInt(Constants::waveIndex, waveIndex);
        Prefs::SetInt(Constants::lastReachedWave, waveIndex);
        Prefs::SetInt(Constants::heartCount, hearts);
        return LoadGame();
    }
    // Builds a bare enemy outside any wave, so its death or survival comes only from the hit under
    // test. The scene owns it.
    static Enemy* MakeEnemy(int maxHealth) {
        Enemy* enemy = vex::GameObject::Create("Minion")->AddComponent<Enemy>();
        enemy->maxHealth = maxHealth;
        enemy->SetHealth(maxHealth);
        return enemy;
    }
    // The first-shape calls made after `since` lines of them.
    static std::vector<std::string> CallsAfter(size_t since) {
        std::vector<std::string> calls = FirstShapeCalls();
        // The clamp keeps the erase within the vector if the log now yields fewer calls than were
        // counted before; the result is then empty.
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(std::min(since, calls.size())));
        return calls;
    }
};

TEST_F(GameControllerLossTest, HitWhileHeartsRemainCostsAHeartAndKillsTheEnemy) {
    GameController* game = LoadAt(3, 3);
    Enemy* enemy = MakeEnemy(40);
    game->SetDamage(1, enemy);
    EXPECT_TRUE(enemy->isDeath);
    EXPECT_EQ(game->baseTower->gemCount, 2);
    // The lost heart is stored at once, not only at a restart, so closing the program can't win it
    // back.
    EXPECT_EQ(PrefInt(Constants::heartCount), 2);
    EXPECT_FALSE(game->gameOverFlag);
    // Checks for the key itself, since reading a missing key would give 0 just like a stored 0.
    EXPECT_FALSE(Prefs::HasKey(Constants::forceExit));
    EXPECT_TRUE(haptics_->played.empty());
}

TEST_F(GameControllerLossTest, HitOnTheLastHeartLosesTheRun) {
    Prefs::SetFloat(Constants::hardness, 1.6f);
    WriteCoolingPowerUpRecord();
    GameController* game = LoadAt(3, 0);
    PowerUp* meteor = game->powerUpController->powerUps[0]->powerUp.Get();
    ASSERT_NE(meteor, nullptr);
    ASSERT_TRUE(meteor->cooldownFlag) << "the meteor cools down from the record";
    Enemy* enemy = MakeEnemy(40);
    // Loading the scene logs calls of its own, so the count taken here separates them from those
    // the loss makes.
    const size_t before = FirstShapeCalls().size();

    game->SetDamage(1, enemy);
    EXPECT_FALSE(enemy->isDeath) << "the enemy whose hit ends the run is not killed";
    EXPECT_TRUE(game->gameOverFlag);
    EXPECT_EQ(PrefInt(Constants::forceExit), 1);
    EXPECT_EQ(PrefInt(Constants::heartCount), 3) << "the next run starts with three hearts";
    // A quarter comes off: 1.6 times 0.75 is 1.2.
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Constants::hardness), 1.2f);
    EXPECT_TRUE(vex::Log::Contains("<color=red>GAMEOVER</color>"));
    // Closing the panels taps lightly; the loss itself buzzes the error once.
    EXPECT_EQ(haptics_->played, (std::vector<vex::Haptics::Kind>{vex::Haptics::Kind::LightImpact,
                                                                 vex::Haptics::Kind::ErrorNotification}));

    // The whole list is compared, so this also proves that a loss saves none of the records; that
    // is left to the restart.
    const std::vector<std::string> stopped = {
        "TowerController.TowerAttackActivation(false)",
    };
    EXPECT_EQ(CallsAfter(before), stopped);
    // The record left 30 seconds on the meteor, so a zero here can only come from the reset.
    EXPECT_EQ(meteor->cooldownTimer, 0.0f) << "the power-ups' cooldowns were reset";
    ASSERT_TRUE(game->baseTower->mainCamera);
    EXPECT_TRUE(vex::Tweens::IsTweening(game->baseTower->mainCamera.Get())) << "the castle explodes: its shake runs";
    // A negative index stands for no open panel.
    EXPECT_LT(game->uiPanelController->activePanelIndex, 0) << "the panels were closed";
    EXPECT_FALSE(game->powerUpController->gameObject()->activeSelf());
    EXPECT_FALSE(game->waveController->enabled());
    // With the raycasters off, the in-game canvases take no more touches, while the game-over
    // panel can still be pressed later.
    for (const auto& raycaster : game->inGameCanvases) {
        ASSERT_TRUE(raycaster);
        EXPECT_FALSE(raycaster->enabled()) << raycaster->gameObject()->name();
    }
    EXPECT_FALSE(game->gameFinishPanel->activeSelf()) << "the panel comes 1.5 s later";
}

TEST_F(GameControllerLossTest, BossAtTheCastleLosesWhateverTheHearts) {
    // Boss level 0 has ten waves, so index 9 is its last, the boss wave.
    GameController* game = LoadAt(9, 3);
    game->SetDamage(10, MakeEnemy(500));
    EXPECT_TRUE(game->gameOverFlag);
    // Three hearts are stored before and after, so this alone can't tell a loss from no hit; the
    // flag above does that.
    EXPECT_EQ(PrefInt(Constants::heartCount), 3);
}

TEST_F(GameControllerLossTest, HitAfterTheLossChangesNothing) {
    Prefs::SetFloat(Constants::hardness, 2.0f);
    GameController* game = LoadAt(3, 0);
    game->SetDamage(1, MakeEnemy(40));
    const size_t before = FirstShapeCalls().size();
    // A fresh enemy, because the one that ended the run was spared too and would not show whether
    // this second hit was ignored.
    Enemy* late = MakeEnemy(40);
    game->SetDamage(1, late);
    EXPECT_EQ(PrefInt(Constants::heartCount), 3) << "a second explosion must not store 0 hearts";
    // From 2.0 one loss gives 1.5; a second would give 1.125.
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Constants::hardness), 1.5f) << "one decrement per loss";
    EXPECT_FALSE(late->isDeath);
    EXPECT_TRUE(CallsAfter(before).empty());
    EXPECT_EQ(haptics_->played.size(), 2u) << "only the first loss's panel tap and error buzz";
}

TEST_F(GameControllerLossTest, RestartSavesInOrderSetsTimeScaleOneAndReloadsTheScene) {
    WriteCoolingPowerUpRecord();  // an unlocked power-up, so that its save writes (and logs)
    WriteAchievementProgressRecord();
    GameController* game = LoadAt(30, 0);
    LoseAndShowPanel(game);
    const int lostId = game->GetInstanceID();
    // Any value but 1 will do: without it, the later check would pass even if the restart never
    // touched the time scale.
    vex::Time::SetTimeScale(0.25f);
    const size_t before = FirstShapeCalls().size();

    ASSERT_TRUE(Press("returnToFirstLevel"));
    // The order matters to the comparison, and each save must happen before the reload destroys
    // the controllers holding the data.
    const std::vector<std::string> saves = {
        "AchivementController.SaveAchivementDatas()",
        "BarrierController.SaveBarrierDatas(true)",
        "PowerUpController.SavePowerUpDatas()",
        "TowerController.SaveTowerLevelDatas()",
    };
    EXPECT_EQ(CallsAfter(before), saves);
    // The wave index is written after the four saves, as the last logged step. Lost at index 30,
    // the first checkpoint is wave 7, so index 6 is stored.
    EXPECT_EQ(vex::Log::Recent().back().text, "SAVED WAVE INDEX: 6");
    EXPECT_EQ(vex::Time::timeScale(), 1.0f);
    EXPECT_TRUE(vex::SceneManager::HasPendingLoad());
    EXPECT_EQ(GameController::instance->GetInstanceID(), lostId) << "the reload waits for the end of the frame";

    // This frame's end carries out the pending load, so the new controller exists right after it.
    Step();
    ASSERT_NE(GameController::instance, nullptr);
    EXPECT_NE(GameController::instance->GetInstanceID(), lostId);
    EXPECT_EQ(vex::SceneManager::GetActiveScene()->name(), kGameSceneName);
}

TEST_F(GameControllerLossTest, LossAndPaidRetryAreReportedWithTheRealWaveIndex) {
    AddEventManager();
    AddAdManager(true);
    Prefs::SetInt(Constants::killedBossCount, 1);  // boss level 0 had 10 waves
    GameController* game = LoadAt(7, 0);
    LoseAndShowPanel(game);
    const vex::ServiceRecord* over = AnalyticsRecord("GameOver");
    ASSERT_NE(over, nullptr);
    ASSERT_FALSE(over->params.empty());
    // The real index adds the waves of the boss levels already beaten: 10 plus 7 is 17. std::get
    // throws if the value was sent as another type, so the type is checked too.
    EXPECT_EQ(std::get<int64_t>(over->params.front().value), 17);

    ASSERT_TRUE(Press("restartLevel"));
    WatchVideo();
    const vex::ServiceRecord* paid = AnalyticsRecord("RewardAd-TryAgain");
    ASSERT_NE(paid, nullptr);
    ASSERT_EQ(paid->params.size(), 2u);
    EXPECT_EQ(std::get<int64_t>(paid->params[0].value), 17);
    // The second value is the index within the current boss level, without the 10 waves before it.
    EXPECT_EQ(std::get<int64_t>(paid->params[1].value), 7);
}

TEST_F(GameControllerLossTest, WithoutAnEventManagerNothingIsSent) {
    Prefs::SetInt(Constants::killedBossCount, 1);
    // Boss level 1 has 15 waves, indices 0 to 14, so 13 comes just before the boss at 14.
    GameController* game = LoadAt(13, 3);  // the wave before boss level 1's boss
    game->OnWaveCompleted(false);
    game->OnWaveCompleted(true);
    StepSeconds(3.0f);
    // Looked up again instead of using the earlier pointer, so the test doesn't rely on that
    // controller surviving the three seconds after the boss.
    Lose(GameController::instance);
    StepSeconds(3.0f);
    EXPECT_TRUE(analytics_->records.empty());
    EXPECT_FALSE(Prefs::HasKey(Constants::bossKillerLog)) << "the guard is not spent on a property never sent";
}

TEST_F(GameControllerLossTest, DumpShowsTheRunAndNullForWhatIsNotBuilt) {
    // Checked before LoadAt, while there is no controller to describe; the dump must give null
    // here and not fail.
    EXPECT_TRUE(GameStateDump::Build().is_null()) << "no game scene";
    Prefs::SetInt(Constants::killedBossCount, 1);
    Prefs::SetFloat(Constants::hardness, 1.4f);
    GameController* game = LoadAt(5, 2);

    // The dump is a snapshot, so later changes to the run don't reach it and it has to be built
    // again after the loss.
    nlohmann::ordered_json dump = GameStateDump::Build();
    EXPECT_EQ(dump["waveIndex"], 5);
    EXPECT_EQ(dump["lastReachedWave"], 5);
    EXPECT_EQ(dump["bossIndex"], 1);
    EXPECT_EQ(dump["bossLevelLength"], 15);
    // The 10 waves of boss level 0 plus index 5. That it equals the level length of 15 above is
    // chance.
    EXPECT_EQ(dump["realWaveIndex"], 15);
    EXPECT_EQ(dump["hearts"], 2);
    EXPECT_EQ(dump["gameOver"], false);
    EXPECT_EQ(dump["coins"], PrefInt(Constants::coinCount));
    EXPECT_EQ(dump["gems"], PrefInt(Constants::gemCount));
    EXPECT_EQ(dump["waveActive"], false);
    EXPECT_TRUE(dump["waveTimer"].is_number());
    // Null is allowed because a run may start with no panel open.
    EXPECT_TRUE(dump["activePanel"].is_number() || dump["activePanel"].is_null());
    EXPECT_TRUE(dump["enemies"].is_array());
    EXPECT_EQ(dump["tutorialState"], 0) << "a player past the tutorial";
    // No tower stands yet; every type is listed with its lock.
    EXPECT_EQ(dump["towers"], nlohmann::ordered_json::array());
    ASSERT_TRUE(dump["towerTypes"].is_array());
    EXPECT_EQ(dump["towerTypes"].size(), 6u);
    // Boss level 1 has template 1's row: six whole, standing barriers, left to right.
    ASSERT_TRUE(dump["barriers"].is_array());
    ASSERT_EQ(dump["barriers"].size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const nlohmann::ordered_json& b = dump["barriers"][i];
        EXPECT_EQ(b["health"], 50) << i;
        EXPECT_EQ(b["maxHealth"], 50) << i;
        EXPECT_EQ(b["stage"], 0) << i;
        EXPECT_EQ(b["active"], true) << i;
        if (i > 0) {
            // Strictly greater, so two barriers at the same place would fail as well as a wrong
            // order.
            EXPECT_GT(b["x"].get<double>(), dump["barriers"][i - 1]["x"].get<double>()) << i;
        }
    }

    // The four power-ups in the menu's order, all locked on a first run.
    ASSERT_TRUE(dump["powerUps"].is_array());
    ASSERT_EQ(dump["powerUps"].size(), 4u);
    // The order is part of what is checked, as readers of the dump may pick a power-up by
    // position.
    const char* ids[] = {"Meteor", "ArrowRain", "Lightning", "TowerBoost"};
    for (size_t i = 0; i < 4; ++i) {
        const nlohmann::ordered_json& p = dump["powerUps"][i];
        EXPECT_EQ(p["ID"], ids[i]);
        EXPECT_EQ(p["level"], 1);
        EXPECT_EQ(p["unlocked"], false);
        EXPECT_EQ(p["isActive"], false);
        EXPECT_TRUE(p["cooldownTimer"].is_number());
        EXPECT_TRUE(p["durationTimer"].is_number());
    }

    Lose(game);
    dump = GameStateDump::Build();
    EXPECT_EQ(dump["gameOver"], true);
    // Compares the printed text: 1.4 times 0.75 is 1.05, but a float widened to double would print
    // a long tail of digits, so the dump has to write the short form.
    EXPECT_EQ(dump["hardness"].dump(), "1.05");
}

}  // namespace
}  // namespace vexgame::test
