// The first-run tutorial in the real game scene: the opening talk, the steps with their lines
// and the hand, a step done before its hand moved, the steps sent back by a cancelled menu or
// a closed upgrade panel, and the end that gives the controls back and arms the first wave
// once the closing line has been said. The tower menu and the unlock report the player's
// actions here as they would (TutorialCompleteEvent, SetTutorialState).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/tutorial/TextFadeTutorial.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/UIPanelController.h"

namespace vexgame::test {
namespace {

using State = TutorialSystem::TutorialState;

constexpr int S(State s) { return static_cast<int>(s); }

class TutorialSystemTest : public GameControllerTest {
protected:
    static TutorialSystem* Tutorial() { return TutorialSystem::instance; }
    static int StateNow() { return Tutorial() ? Tutorial()->tutorialState : -1; }

    // Steps the game until `done` holds; false when it did not within `seconds`.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        const float end = vex::Time::unscaledTime() + seconds;
        while (!done()) {
            if (vex::Time::unscaledTime() > end) return false;
            Step();
        }
        return true;
    }
    // A first launch, through the opening talk to the first step.
    GameController* LaunchToFirstStep() {
        GameController* game = LoadGame();
        EXPECT_NE(Tutorial(), nullptr);
        EXPECT_TRUE(RunUntil([] { return StateNow() == S(State::ClickTowerPlacement); }, 30.0f));
        return game;
    }
    // The line the guardian says now.
    static std::string Line() { return Tutorial()->tutorialText->message; }
    static std::string TextOf(int line) { return Tutorial()->tutorialTexts.at(static_cast<size_t>(line)); }

    // Where a transform is on the screen (through its own canvas).
    static vex::Vector2 OnScreen(vex::Transform* t) {
        vex::Canvas* canvas = t->gameObject()->GetComponentInParent<vex::Canvas>()->rootCanvas();
        return canvas->WorldToScreen(t->position());
    }
    static vex::Transform* Hand() { return Tutorial()->guideHand.Get(); }
    static vex::Transform* Placement0() { return Find("TowerPlacement0")->transform(); }
    static vex::Transform* BuyButton0() { return Tutorial()->towerBuyMenu->Find("BuyButtons")->GetChild(0); }
    static bool HandAt(vex::Transform* target) {
        const vex::Vector2 a = OnScreen(Hand()), b = OnScreen(target);
        return std::abs(a.x - b.x) < 1.0f && std::abs(a.y - b.y) < 1.0f;
    }
    static bool ButtonUsable(const char* name) {
        vex::GameObject* go = Find(name);
        vex::Button* b = go ? go->GetComponent<vex::Button>() : nullptr;
        return b && b->IsInteractable();
    }
    static bool PlacementUsable(int i) { return ButtonUsable(("TowerPlacement" + std::to_string(i)).c_str()); }
    static bool TabsUsable() { return Tutorial()->tabButtons && Tutorial()->tabButtons->interactable(); }
    int UserPropertyCount(const std::string& name) const {
        int n = 0;
        for (const vex::ServiceRecord& r : analytics_->records) n += r.kind == "userProperty" && r.name == name;
        return n;
    }
};

TEST_F(TutorialSystemTest, FirstLaunchStartsTheTutorialWithEverythingButThePlacementLocked) {
    AddEventManager();
    LoadGame();
    ASSERT_NE(Tutorial(), nullptr);
    EXPECT_NE(Find("TutorialCanvas"), nullptr) << "the overlay is up";
    const std::vector<std::string> begun = AnalyticsEvents();
    EXPECT_NE(std::find(begun.begin(), begun.end(), "tutorial_begin"), begun.end());
    StepSeconds(1.0f);
    EXPECT_FALSE(PlacementUsable(0));
    EXPECT_FALSE(PlacementUsable(3));
    EXPECT_FALSE(ButtonUsable("SettingsButton"));
    EXPECT_FALSE(ButtonUsable("SpeedX2Button"));
    EXPECT_FALSE(TabsUsable());

    // 1.5 s in, the pop-up opens (1 s) and the guardian starts his first line.
    StepSeconds(1.6f);
    EXPECT_TRUE(Tutorial()->characterTalking);
    EXPECT_EQ(Line(), TextOf(0));
    EXPECT_TRUE(Tutorial()->tutorialCharacterAnimator->GetBool("Talk"));
    ASSERT_TRUE(RunUntil([] { return Line() == TextOf(1); }, 20.0f));
    EXPECT_TRUE(vex::Log::Contains("RESUME"));

    ASSERT_TRUE(RunUntil([] { return StateNow() == S(State::ClickTowerPlacement); }, 20.0f));
    EXPECT_FALSE(Armed()) << "no wave during the tutorial";
    // The step's line, then after 0.5 s the hand travels to placement 0 in 1 s.
    StepSeconds(0.1f);
    EXPECT_EQ(Line(), TextOf(2));
    StepSeconds(0.5f);
    EXPECT_TRUE(PlacementUsable(0)) << "the one placement to tap";
    EXPECT_FALSE(PlacementUsable(1));
    EXPECT_FALSE(HandAt(Placement0()));
    StepSeconds(1.1f);
    EXPECT_TRUE(HandAt(Placement0()));
    EXPECT_FALSE(Armed());
}

TEST_F(TutorialSystemTest, TappingThePlacementBeforeTheHandMovesSendsItOnlyToTheBuyButton) {
    LaunchToFirstStep();
    StepSeconds(0.2f);  // the placement step's hand has not moved yet
    const vex::Vector3 handBefore = Hand()->position();
    Tutorial()->TutorialCompleteEvent(S(State::ClickTowerPlacement));  // the buy menu opened
    EXPECT_EQ(StateNow(), S(State::ClickTowerMenuBuyButton));
    bool visitedPlacement = false;
    for (int i = 0; i < 120; ++i) {  // two seconds
        Step();
        visitedPlacement |= HandAt(Placement0());
    }
    EXPECT_FALSE(visitedPlacement) << "the old step's hand move never happens";
    EXPECT_NE(Hand()->position().x, handBefore.x);
    EXPECT_TRUE(HandAt(BuyButton0()));
    EXPECT_EQ(Line(), TextOf(3));
}

TEST_F(TutorialSystemTest, CancellingTheBuyMenuBringsBackThePlacementStep) {
    LaunchToFirstStep();
    Tutorial()->TutorialCompleteEvent(S(State::ClickTowerPlacement));
    StepSeconds(1.5f);
    ASSERT_TRUE(HandAt(BuyButton0()));
    // The tower menu's cancel at this step.
    Tutorial()->SetTutorialState(S(State::ClickTowerPlacement));
    EXPECT_EQ(StateNow(), S(State::ClickTowerPlacement));
    StepSeconds(0.1f);
    EXPECT_EQ(Line(), TextOf(2));
    StepSeconds(1.6f);
    EXPECT_TRUE(HandAt(Placement0()));
}

TEST_F(TutorialSystemTest, ClosingTheUpgradePanelAtTheUnlockStepGoesBackAndClosesPanelsASecondLater) {
    LaunchToFirstStep();
    Tutorial()->TutorialCompleteEvent(S(State::ClickTowerPlacement));
    UIPanelController* panels = GameController::instance->uiPanelController.Get();
    panels->ActivatePanelWithIndex(0);  // the buy button opens the unlock panel
    Tutorial()->TutorialCompleteEvent(S(State::ClickTowerMenuBuyButton));
    ASSERT_EQ(StateNow(), S(State::UnlockFirstTower));
    StepSeconds(1.6f);
    EXPECT_TRUE(HandAt(Tutorial()->arrowTowerUnlockButton.Get()));

    panels->CloseActivePanel();
    EXPECT_EQ(StateNow(), S(State::ClickTowerPlacement));
    panels->ActivatePanelWithIndex(1);
    StepSeconds(0.9f);
    EXPECT_EQ(panels->activePanelIndex, 1);
    StepSeconds(0.2f);
    EXPECT_EQ(panels->activePanelIndex, -1) << "the delayed close";
    StepSeconds(0.6f);
    EXPECT_TRUE(HandAt(Placement0()));
}

TEST_F(TutorialSystemTest, CompletingTheLastStepEndsTheTutorialAndArmsTheFirstWaveAfterTheClosingLine) {
    AddEventManager();
    LaunchToFirstStep();
    vex::GameObject::Create("TimeChecker");
    for (State s : {State::ClickTowerPlacement, State::ClickTowerMenuBuyButton, State::UnlockFirstTower,
                    State::ClickTowerPlacement2}) {
        Tutorial()->TutorialCompleteEvent(S(s));
        StepSeconds(0.3f);
    }
    ASSERT_EQ(StateNow(), S(State::ClickTowerMenuBuyButton2));
    Tutorial()->TutorialCompleteEvent(S(State::ClickTowerMenuBuyButton2));  // the tower is bought
    EXPECT_EQ(StateNow(), S(State::None));
    EXPECT_EQ(PrefInt(Constants::firstTutorialCompleted), 1);
    EXPECT_EQ(UserPropertyCount("TutorialCompleted"), 1);
    EXPECT_EQ(PrefInt(Constants::tutorialCompletedLog), 1);
    EXPECT_EQ(Find("GuideHand"), nullptr);

    // After a second the closing line; the controls stay locked while it is said.
    StepSeconds(1.1f);
    ASSERT_TRUE(RunUntil([] { return Line() == TextOf(static_cast<int>(Tutorial()->tutorialTexts.size()) - 1); }, 3.0f));
    EXPECT_FALSE(ButtonUsable("SettingsButton"));
    ASSERT_TRUE(RunUntil([] { return !Tutorial()->characterTalking; }, 20.0f));
    EXPECT_FALSE(Armed());
    StepSeconds(1.1f);  // a second after the line: the menus come back, the pop-up folds
    EXPECT_TRUE(ButtonUsable("SettingsButton"));
    EXPECT_TRUE(ButtonUsable("SpeedX2Button"));
    EXPECT_TRUE(TabsUsable());
    EXPECT_FALSE(Armed());
    StepSeconds(1.0f);  // and a second later the battle
    EXPECT_TRUE(ArmedAs(false));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(PlacementUsable(i)) << "placement " << i;
    EXPECT_EQ(Find("TutorialCanvas"), nullptr);
    const std::vector<std::string> events = AnalyticsEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "tutorial_complete"), events.end());

    // The trusted clock is asked 15 s of real time after the end, even with the game paused.
    vex::Time::SetTimeScale(0);
    StepSeconds(14.0f);
    EXPECT_FALSE(vex::Log::Contains("connection check asked of TimeChecker"));
    StepSeconds(1.2f);
    EXPECT_TRUE(vex::Log::Contains("connection check asked of TimeChecker"));
}

TEST_F(TutorialSystemTest, ALaterLaunchStartsNoTutorialAndSetsTheUserPropertyNoMore) {
    LaunchToFirstStep();
    for (int s = S(State::ClickTowerPlacement); s <= S(State::ClickTowerMenuBuyButton2); ++s)
        Tutorial()->TutorialCompleteEvent(s);
    ASSERT_EQ(UserPropertyCount("TutorialCompleted"), 1);

    Relaunch(false, false);
    ASSERT_NE(Tutorial(), nullptr);
    StepSeconds(2.0f);
    EXPECT_EQ(Find("TutorialCanvas"), nullptr);
    EXPECT_EQ(StateNow(), S(State::None));
    EXPECT_TRUE(ArmedAs(false)) << "the first wave, a second into the run";
    EXPECT_TRUE(PlacementUsable(0));
    EXPECT_TRUE(ButtonUsable("SettingsButton"));
    EXPECT_EQ(UserPropertyCount("TutorialCompleted"), 1);
}

TEST_F(TutorialSystemTest, TheUserPropertyIsNotSetWhenItsGuardIsStored) {
    vex::Prefs::SetInt(Constants::tutorialCompletedLog, 1);
    LaunchToFirstStep();
    for (int s = S(State::ClickTowerPlacement); s <= S(State::ClickTowerMenuBuyButton2); ++s)
        Tutorial()->TutorialCompleteEvent(s);
    StepSeconds(2.0f);
    EXPECT_EQ(UserPropertyCount("TutorialCompleted"), 0);
}

}  // namespace
}  // namespace vexgame::test
