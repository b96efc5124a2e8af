// The keyboard in the real game scene: every key presses what a finger would, and only what
// a finger could press now. Escape goes back from the top-most panel and opens the settings
// when nothing is open; Space and P pause through the settings panel; 1 to 4 open the tabs;
// F switches double speed.
#include "engine/input/Input.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiSystem.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/store/RateUsController.h"
#include "game/towers/TowerEditor.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/UIPanelController.h"

namespace vexgame::test {
namespace {

using vex::Key;
using vex::Time;

class KeyboardShortcutsTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        vex::UiSystem::Install();  // keys reach the game through the frame loop's input hook
        SetPlayedBefore();
        game = LoadGame();
        ASSERT_NE(game, nullptr);
        panels = game->uiPanelController.Get();
        ASSERT_NE(panels, nullptr);
        StepSeconds(1.0f);
    }
    void TearDown() override {
        vex::UiSystem::Reset();
        GameControllerTest::TearDown();
    }
    // One key press, then a moment for what it opened or closed to settle.
    static void Press(Key key) {
        vex::Input::FeedKey(key);
        StepSeconds(0.5f);
    }
    static bool SettingsOpen() {
        const vex::GameObject* panel = vex::GameObject::Find("settingsPanel");
        return panel && panel->activeInHierarchy();
    }
    GameController* game = nullptr;
    UIPanelController* panels = nullptr;
};

TEST_F(KeyboardShortcutsTest, EscapeOpensTheSettingsWhenNothingIsOpenAndGoesBackFromEachPanel) {
    Press(Key::Escape);
    EXPECT_TRUE(SettingsOpen());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the settings panel pauses";
    Press(Key::Escape);
    EXPECT_FALSE(SettingsOpen());
    EXPECT_EQ(Time::timeScale(), 1.0f);

    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        Press(static_cast<Key>(static_cast<int>(Key::Digit1) + tab));
        EXPECT_EQ(panels->activePanelIndex, tab);
        Press(Key::Escape);
        EXPECT_EQ(panels->activePanelIndex, -1) << "Escape closes the open tab's panel";
        EXPECT_FALSE(SettingsOpen()) << "and opens nothing else";
    }
}

TEST_F(KeyboardShortcutsTest, EscapePutsAwayTheTowerMenuAsATapBesideItWould) {
    vex::GameObject* placement = vex::GameObject::Find("TowerPlacement0");
    ASSERT_NE(placement, nullptr);
    ASSERT_TRUE(vex::UiAutomation::Press(placement));
    StepSeconds(0.5f);
    const vex::GameObject* menu = vex::GameObject::Find("towerMenu");
    ASSERT_TRUE(menu && menu->activeInHierarchy()) << "the buy menu opened over the placement";
    EXPECT_EQ(KeyboardShortcuts::EscapeTarget(), vex::GameObject::Find("towerEditCancelPanel"));
    Press(Key::Escape);
    EXPECT_FALSE(menu->activeInHierarchy());
    EXPECT_FALSE(SettingsOpen()) << "one press, one step back";
    Press(Key::Escape);
    EXPECT_TRUE(SettingsOpen());
}

TEST_F(KeyboardShortcutsTest, EscapeClosesTheRatingPromptWithoutRating) {
    RateUsController* prompt = game->rateUsController.Get();
    ASSERT_NE(prompt, nullptr);
    prompt->SetRateUsPanelState(true);
    StepSeconds(1.0f);
    ASSERT_TRUE(prompt->isOpen());
    EXPECT_EQ(KeyboardShortcuts::EscapeTarget(), vex::GameObject::Find("RateClose"));
    Press(Key::Escape);
    StepSeconds(1.0f);
    EXPECT_FALSE(prompt->isOpen());
    EXPECT_FALSE(SettingsOpen()) << "the prompt was the top-most: only it went";
}

TEST_F(KeyboardShortcutsTest, SpaceAndPPauseThroughTheSettingsPanelAndKeepDoubleSpeed) {
    Press(Key::F);
    ASSERT_EQ(Time::timeScale(), 2.0f) << "F switches double speed on";
    for (Key pause : {Key::Space, Key::P}) {
        Press(pause);
        EXPECT_TRUE(SettingsOpen());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // Under the open panel the speed button cannot be reached, so F does nothing.
        Press(Key::F);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        Press(pause == Key::Space ? Key::P : Key::Space);
        EXPECT_FALSE(SettingsOpen());
        EXPECT_EQ(Time::timeScale(), 2.0f) << "the panel gives back double speed";
    }
    Press(Key::F);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "F switches double speed off";
}

TEST_F(KeyboardShortcutsTest, ATabKeyPressedAgainClosesItsPanelAsASecondTapDoes) {
    Press(Key::Digit3);
    EXPECT_EQ(panels->activePanelIndex, 2);
    Press(Key::Digit3);
    EXPECT_EQ(panels->activePanelIndex, -1);
    Press(Key::Digit1);
    Press(Key::Digit4);
    EXPECT_EQ(panels->activePanelIndex, 3) << "another tab's key switches panels";
}

}  // namespace
}  // namespace vexgame::test
