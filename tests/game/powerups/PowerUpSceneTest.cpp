// The power-ups in the real game scene: what the scene builds and wires, unlocking from the
// power-up panel, the unlock mark on the power-ups tab, the loss switching the power-ups off,
// and the wave-completed popup paying its record prize now that the record is heard.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Button.h"
#include "game/currency/CurrencyController.h"
#include "engine/app/App.h"
#include "game/powerups/LightningPowerUp.h"
#include "game/powerups/Meteor.h"
#include "game/powerups/PowerUp.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/UpgradablePowerUp.h"
#include "game/run/GameControllerTestFixture.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Loads the real game scene from chosen preferences and checks the power-ups in it through object
// names, simulated presses and touches, and the controller's fields. LoadWith stores wave and gems
// before loading, so a test states its starting point in one call; a cooldown record, where
// needed, must be on disk before that call too. Tests then step time to let the panel or the popup
// run and compare gems, locks and saved data. They index the controller's list directly, so its
// order of Meteor, ArrowRain, Lightning, TowerBoost is part of what they rely on.
class PowerUpSceneTest : public GameControllerTest {
protected:
    // The phone's screen, so that touches land where the player would put them.
    void SetUp() override {
        GameControllerTest::SetUp();
        // The screen size and touch routing are set here, after the base set-up but before a test
        // loads the scene, so the interface is built for 1080 by 1920.
        vex::Renderer::InitNull(1080, 1920);
        vex::UiSystem::Reset();
        vex::UiSystem::Install();
    }
    void TearDown() override {
        // The base tear-down goes first, while the interface and the renderer still exist; then
        // they are taken down, the interface before the renderer.
        GameControllerTest::TearDown();
        vex::UiSystem::Reset();
        vex::UiRenderer::Uninstall();
        vex::Renderer::Shutdown();
        vex::Fonts::Reset();
    }
    // Both wave keys get the same value, so the run starts at its own record and completing the
    // next wave sets a new one. The value counts from 0: 2 stands for wave 3.
    static GameController* LoadWith(int lastReachedWave, int gems) {
        SetPlayedBefore();
        Prefs::SetInt(Constants::waveIndex, lastReachedWave);
        Prefs::SetInt(Constants::lastReachedWave, lastReachedWave);
        Prefs::SetInt(Constants::gemCount, gems);
        return LoadGame();
    }
    // Goes through the currency controller's static instance, so a scene must be loaded before the
    // call.
    static int Gems() { return CurrencyController::instance->targetGemCount; }
};

TEST_F(PowerUpSceneTest, SceneBuildsTheFourPowerUpsWithTheirButtonsAndEntries) {
    GameController* game = LoadWith(0, 0);
    ASSERT_TRUE(game->powerUpController);
    PowerUpController* controller = game->powerUpController.Get();
    // A fatal check, because the loop below indexes four entries without testing the size again.
    ASSERT_EQ(controller->powerUps.size(), 4u);
    const char* ids[] = {"Meteor", "ArrowRain", "Lightning", "TowerBoost"};
    for (size_t i = 0; i < 4; ++i) {
        UpgradablePowerUp* entry = controller->powerUps[i].Get();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->ID, ids[i]);
        ASSERT_TRUE(entry->powerUp) << ids[i];
        EXPECT_EQ(entry->powerUp->gameObject(), entry->gameObject()) << "the entry sits on its power-up's object";
        EXPECT_EQ(entry->gameObject()->name(), std::string(ids[i]) + "Button");
        EXPECT_EQ(entry->powerUp->powerUpButton->gameObject(), entry->gameObject());
        EXPECT_TRUE(entry->gameObject()->transform()->IsChildOf(controller->transform()))
            << "the battle buttons hang below the controller";
        EXPECT_GT(entry->maxLevel, 0) << "its level table was read";
        EXPECT_FALSE(entry->isUnlocked);
        EXPECT_TRUE(entry->powerUpMask->activeSelf()) << "locked: the battle button is covered";
        ASSERT_TRUE(entry->upgradeButton);
        EXPECT_EQ(entry->upgradeButton->gameObject()->name(), "Upgrade" + std::string(ids[i]));
        // Climbs the parents until the panel is found or the root is passed; a null result means
        // the button hangs somewhere else.
        vex::Transform* panel = entry->upgradeButton->transform();
        while (panel && panel->gameObject()->name() != "PowerUpPanel") panel = panel->parent();
        EXPECT_NE(panel, nullptr) << "its menu button is in the power-up panel";
    }
    vex::GameObject* background = Find("BGCollider");
    ASSERT_NE(background, nullptr);
    EXPECT_NE(background->GetComponent<vex::Collider2D>(), nullptr);
    // The entry holds its power-up by the base type, so the cast also proves that the first one
    // really is a Meteor.
    auto* meteor = dynamic_cast<Meteor*>(controller->powerUps[0]->powerUp.Get());
    ASSERT_NE(meteor, nullptr);
    // Equality means exactly one layer bit is set: a background on layer 8 would need a mask of
    // 256, and any further layer would fail the check.
    EXPECT_EQ(meteor->layerMask, 1 << background->layer()) << "the aim sees the background";
}

TEST_F(PowerUpSceneTest, UnlockingFromThePanelPaysAndUncoversTheBattleButton) {
    AddEventManager();
    GameController* game = LoadWith(2, 10);  // wave 3 reached: the meteor (4 gems) can be unlocked
    StepSeconds(0.2f);
    vex::GameObject* mark = Find("PowerUpUnlockMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->activeSelf()) << "one power-up can be unlocked";
    ASSERT_TRUE(Press("TabButton1"));
    // Gives the panel time to open before its buttons are tested.
    StepSeconds(0.5f);
    ASSERT_TRUE(CanPress("UpgradeMeteor"));
    EXPECT_FALSE(CanPress("UpgradeTowerBoost")) << "its wave lies ahead";
    ASSERT_TRUE(Press("UpgradeMeteor"));

    UpgradablePowerUp* entry = game->powerUpController->powerUps[0].Get();
    EXPECT_TRUE(entry->isUnlocked);
    // The unlock costs 4 of the 10 gems, leaving 6.
    EXPECT_EQ(Gems(), 6);
    EXPECT_FALSE(entry->powerUpMask->activeSelf());
    EXPECT_FALSE(mark->activeSelf()) << "nothing left to unlock";
    const vex::ServiceRecord* unlocked = AnalyticsRecord("PowerUpUnlocked");
    ASSERT_NE(unlocked, nullptr);
    // Buying the first level and raising a level are reported as separate events, so an unlock
    // must not produce both.
    EXPECT_EQ(AnalyticsRecord("PowerUpLevelUp"), nullptr) << "an unlock is not a level-up";
    EXPECT_TRUE(Press("TabButton1"));  // closes the panel
    StepSeconds(0.5f);
    // The press becomes possible once the lock cover is gone and the panel has closed.
    EXPECT_TRUE(CanPress("MeteorButton"));
}

TEST_F(PowerUpSceneTest, LockedPowerUpsCannotBeFired) {
    // Wave and gems are set high, so what blocks the buttons is the missing purchase and not a
    // lack of progress.
    GameController* game = LoadWith(9, 100);
    StepSeconds(0.2f);
    // A real touch on each battle button lands on its lock.
    for (const char* name : {"MeteorButton", "ArrowRainButton", "LightningButton", "TowerBoostButton"}) {
        vex::RectTransform* rt = Find(name)->GetComponent<vex::RectTransform>();
        ASSERT_NE(rt, nullptr) << name;
        // The tap goes through the touch routing at the button's screen position instead of
        // calling its click handler, so a cover lying on top can catch it. The steps after it let
        // the touch be processed.
        vex::Input::Tap(rt->ScreenPosition());
        Step(3);
    }
    for (const vex::Ref<UpgradablePowerUp>& entry : game->powerUpController->powerUps) {
        EXPECT_FALSE(entry->powerUp->isActive);
        // The cast gives null for a power-up that is not aimed, where isActive is the whole check.
        // For an aimed one, readyToUse must be false as well, since a press could set that without
        // making it active.
        auto* aimed = dynamic_cast<AimedPowerUp*>(entry->powerUp.Get());
        if (aimed) {
            EXPECT_FALSE(aimed->readyToUse);
        }
    }
}

TEST_F(PowerUpSceneTest, RelaunchRestoresLevelsAndCooldownsFromTheRecord) {
    std::ofstream(dir_ / "PowerUpDatas.json")
        << R"({"allPowerUpDatas":[{"ID":"ArrowRain","powerUpLevel":1,"powerUpCooldown":12.5},)"
           R"({"ID":"Lightning","powerUpLevel":3,"powerUpCooldown":0.0}]})";
    // The record above has to be written before this load, which is when the controller reads it.
    GameController* game = LoadWith(0, 0);
    PowerUpController* controller = game->powerUpController.Get();
    PowerUp* rain = controller->powerUps[1]->powerUp.Get();
    EXPECT_TRUE(controller->powerUps[1]->isUnlocked);
    EXPECT_TRUE(rain->cooldownFlag);
    EXPECT_NEAR(rain->cooldownTimer, 12.5f, 0.1f);
    EXPECT_FALSE(rain->powerUpButton->interactable());

    auto* lightningEntry = dynamic_cast<LightningPowerUp*>(controller->powerUps[2].Get());
    ASSERT_NE(lightningEntry, nullptr);
    EXPECT_EQ(lightningEntry->level, 3);
    ASSERT_GE(lightningEntry->upgrades.size(), 2u);
    // Level 3 uses upgrades[1], because level 1 has no row and level 2 uses upgrades[0]; the size
    // check above keeps this index valid.
    EXPECT_FLOAT_EQ(lightningEntry->duration, lightningEntry->upgrades[1].extraDuration);
    // The values must reach the power-up itself as well as its menu entry, since the power-up is
    // what runs with them.
    EXPECT_FLOAT_EQ(lightningEntry->powerUp->duration, lightningEntry->duration) << "the lightning starts with it";
    EXPECT_FLOAT_EQ(lightningEntry->powerUp->cooldown, static_cast<float>(lightningEntry->upgrades[1].extraCooldown));
    EXPECT_TRUE(lightningEntry->powerUp->powerUpButton->interactable());

    vex::App::Get().Pause(true);  // the phone switches away: the record is written
    std::ifstream in(dir_ / "PowerUpDatas.json");
    const nlohmann::json saved = nlohmann::json::parse(in);
    ASSERT_EQ(saved["allPowerUpDatas"].size(), 2u);
    // Saved positions differ from controller positions: the locked Meteor is left out, so
    // ArrowRain moves from index 1 to 0 and Lightning from 2 to 1.
    EXPECT_EQ(saved["allPowerUpDatas"][0]["ID"], "ArrowRain");
    // No time is stepped between the load and the pause, so nearly all of the 12.5 s is still
    // left.
    EXPECT_NEAR(saved["allPowerUpDatas"][0]["powerUpCooldown"].get<float>(), 12.5f, 0.1f);
    EXPECT_EQ(saved["allPowerUpDatas"][1]["powerUpLevel"], 3);
    // Resumes the app so that the tear-down does not run on a paused one.
    vex::App::Get().Pause(false);
}

TEST_F(PowerUpSceneTest, LossSwitchesThePowerUpsOff) {
    GameController* game = LoadWith(3, 0);
    vex::GameObject* button = Find("TowerBoostButton");
    ASSERT_NE(button, nullptr);
    Lose(game);
    // The button goes dark through its parent: the controller's object is switched off, and the
    // battle buttons hang below it.
    EXPECT_FALSE(button->activeInHierarchy());
    EXPECT_FALSE(game->powerUpController->gameObject()->activeSelf());
}

TEST_F(PowerUpSceneTest, RecordWavePaysItsGemPrizeThroughThePopup) {
    GameController* game = LoadWith(4, 3);
    StepSeconds(0.2f);
    // Without a listener the record would be announced to nobody and no prize could follow, so
    // this is checked before the wave is completed.
    ASSERT_TRUE(GameController::NewRecord.HasListeners()) << "the power-ups hear the record";
    game->OnWaveCompleted(false);
    EXPECT_EQ(game->lastReachedWave, 5);
    // The prize comes through the popup and not at once, so its whole run is stepped before the
    // gems are counted.
    StepSeconds(6.0f);
    EXPECT_EQ(Gems(), 3 + 5) << "the record prize of wave 5 is paid";
    // The stored preference must match the live count of 8, or the prize would be lost on a
    // relaunch.
    EXPECT_EQ(PrefInt(Constants::gemCount), 8);

    // A wave below the record pays nothing.
    game->waveIndex = 2;
    game->OnWaveCompleted(false);
    // Waits as long as for the paid prize above, so a late payment would still show up. The run
    // stands at wave index 2, well below the record of 5, and the gems stay at 8.
    StepSeconds(6.0f);
    EXPECT_EQ(Gems(), 8);
}

}  // namespace
}  // namespace vexgame::test
