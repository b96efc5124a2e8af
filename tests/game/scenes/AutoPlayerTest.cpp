// The built-in player in the real game scene goes through the same presses a person's finger
// makes: it fires no power-up whose button still lies under its lock, and buys no tower while
// the boss-prize panel covers the battlefield; once the panel is closed it builds again. It
// waits for a sliding panel to show its last entry before it decides there is nothing to buy.
// It keeps pressing buttons when a new scene loads under it.
#include <algorithm>
#include <fstream>

#include "engine/ui/Image.h"
#include "engine/ui/UiAutomation.h"
#include "game/defences/BossSystem.h"
#include "game/powerups/PowerUp.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/UpgradablePowerUp.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/scenes/AutoPlayer.h"
#include "game/towers/TowerController.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

class AutoPlayerTest : public GameControllerTest {
protected:
    // Whether any power-up that was never unlocked is armed or has gone off.
    static bool ALockedPowerUpWasUsed(GameController* game) {
        PowerUpController* powers = game->powerUpController.Get();
        if (!powers) return false;
        for (const auto& ref : powers->powerUps) {
            UpgradablePowerUp* entry = ref.Get();
            PowerUp* p = entry ? entry->powerUp.Get() : nullptr;
            if (!p || entry->isUnlocked) continue;
            auto* aimed = dynamic_cast<AimedPowerUp*>(p);
            if (p->isActive || p->cooldownFlag || (aimed && aimed->readyToUse)) return true;
        }
        return false;
    }
};

TEST_F(AutoPlayerTest, TheBossComesAndNoLockedPowerUpIsFiredAtIt) {
    // The boss wave of the first level with every power-up still locked: the player throws
    // everything it has at a boss, and here it has nothing.
    SetPlayedBefore();
    Prefs::SetInt(Constants::waveIndex, 9);
    Prefs::SetInt(Constants::lastReachedWave, 9);
    GameController* game = LoadGame();
    ASSERT_NE(game, nullptr);
    AutoPlayer::Begin();
    bool bossSeen = false;
    for (int second = 0; second < 40 && !game->gameOverFlag; ++second) {
        StepSeconds(1.0f);
        bossSeen = bossSeen || (game->waveController && game->waveController->bossMode && game->waveController->waveIsActive);
        ASSERT_FALSE(ALockedPowerUpWasUsed(game)) << "at " << second << " s";
    }
    EXPECT_TRUE(bossSeen) << "the boss came while the player was watching";
    EXPECT_FALSE(vex::Log::Contains("Autoplay: press LightningButton"));
    EXPECT_FALSE(vex::Log::Contains("Autoplay: press MeteorButton"));
}

TEST_F(AutoPlayerTest, NoTowerIsBoughtWhileTheBossPrizePanelIsUp) {
    SetPlayedBefore();
    Prefs::SetInt(Constants::bossKilled, 1);
    Prefs::SetInt(Constants::killedBossCount, 1);
    Prefs::SetInt(Constants::coinCount, 400);
    // The crossbow type is unlocked, so there is a tower to buy the moment the scene loads.
    std::ofstream(dir_ / "TowerLevelDatas.json")
        << R"({"activeTowerProperties":[],"towerLevelDataList":[{"ID":"ArrowTower","towerLevel":2}]})";
    // The player is already playing when the scene of the new level loads, as after a boss kill.
    AutoPlayer::Begin();
    GameController* game = LoadGame();
    ASSERT_NE(game, nullptr);
    BossSystem* boss = game->bossSystem.Get();
    TowerController* towers = game->towerController.Get();
    ASSERT_TRUE(boss && towers);
    bool panelSeen = false;
    float closedAt = -1;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Step();
        const vex::Image* mask = boss->popUpMask.Get();
        if (boss->bossPanelOpen() || (mask && mask->gameObject()->activeInHierarchy())) {
            panelSeen = true;
            ASSERT_TRUE(towers->activeTowers.empty()) << "a tower bought under the prize panel";
        } else if (panelSeen && closedAt < 0) {
            closedAt = vex::Time::unscaledTime();
        }
        if (closedAt >= 0 && !towers->activeTowers.empty()) break;
    }
    EXPECT_TRUE(panelSeen);
    EXPECT_GE(closedAt, 0.0f) << "the player collected the prize and closed the panel";
    EXPECT_FALSE(towers->activeTowers.empty()) << "and then built towers";
}

TEST_F(AutoPlayerTest, APowerUpAtTheFootOfTheSlidingPanelIsStillUnlocked) {
    // The tower boost is the last entry of the power-up panel, below the list's window until
    // the panel has slid fully in; with the meteor already unlocked it is the only thing the
    // gems buy (the meteor's next level costs more). The player waits for the panel instead of closing it at once, again and again.
    SetPlayedBefore();
    Prefs::SetInt(Constants::waveIndex, 6);
    Prefs::SetInt(Constants::lastReachedWave, 6);
    // One gem goes to the crossbow type first, as on every first visit of the towers tab.
    Prefs::SetInt(Constants::gemCount, 11);
    std::ofstream(dir_ / "PowerUpDatas.json")
        << R"({"allPowerUpDatas":[{"ID":"Meteor","powerUpLevel":3,"powerUpCooldown":0.0}]})";
    GameController* game = LoadGame();
    ASSERT_NE(game, nullptr);
    PowerUpController* powers = game->powerUpController.Get();
    ASSERT_TRUE(powers && powers->powerUps.size() == 4);
    UpgradablePowerUp* boost = powers->powerUps[3].Get();
    ASSERT_TRUE(boost && powers->powerUps[0]->isUnlocked && !boost->isUnlocked);
    AutoPlayer::Begin();
    for (int second = 0; second < 8 && !boost->isUnlocked; ++second) StepSeconds(1.0f);
    EXPECT_TRUE(boost->isUnlocked) << "the tower boost was bought";
    EXPECT_TRUE(vex::Log::Contains("Autoplay: press UpgradeTowerBoost"));
}

class AutoPlayerReloadTest : public AutoPlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoPlayerReloadTest, ThePlayerPressesButtonsInEveryLoadedScene) {
    SetPlayedBefore();
    Prefs::SetInt(Constants::coinCount, 400);
    // The crossbow type is unlocked, so there is a tower to buy the moment the scene loads.
    std::ofstream(dir_ / "TowerLevelDatas.json")
        << R"({"activeTowerProperties":[],"towerLevelDataList":[{"ID":"ArrowTower","towerLevel":2}]})";
    AutoPlayer::Begin();
    GameController* game = nullptr;
    // Every scene before the last is played for a moment and left again.
    for (int load = 0; load < GetParam(); ++load) {
        game = LoadGame();
        ASSERT_NE(game, nullptr);
        StepSeconds(1.0f);
    }
    // What the player does from here on happens in the scene loaded last.
    vex::Log::ClearCapture();
    for (int second = 0; second < 5 && !vex::Log::Contains("Autoplay: press "); ++second) StepSeconds(1.0f);
    EXPECT_TRUE(vex::Log::Contains("Autoplay: press ")) << "the player pressed a button there";
}

// The scene as the player first finds it, and a second one loaded after it.
INSTANTIATE_TEST_SUITE_P(Loads, AutoPlayerReloadTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace vexgame::test
