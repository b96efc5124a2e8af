// The bottom bar's panels (opening, closing, pausing and resuming, the tutorial's cancel),
// the wave-completed popup (the boss progress and the record prize) and the flying
// currency that pays once, on the scene's own interface as the game builds it.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/render/Sprites.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/scenes/PanelsBuilder.h"
#include "game/store/StoreController.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/UIPanelController.h"
#include "support/EngineFixture.h"

namespace vexgame::test {
namespace {

using vex::Time;

// Builds the real bottom bar, panels, popup and currency pool on a canvas, with a wallet beside
// them, and plays them through taps and direct calls. Opening a panel stops the game once the
// first tutorial is recorded as completed, so a test that wants the pause calls
// FinishFirstTutorial before its first tap. Slides, popup and flying gems run on real time, while
// the popup's bar and the tutorial's delayed close count game time, which is why many tests set
// the time scale themselves. Prizes and flights end in the wallet, whose gem count is also checked
// in the stored preferences.
class UIPanelControllerTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Opened before any component exists, on a fresh folder, so the tutorial counts as
        // unfinished and the wallet starts at zero.
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
        auto haptics = std::make_unique<vex::RecordingHaptics>();
        // The service takes ownership in the next line; this plain pointer stays usable until
        // TearDown installs another one.
        haptics_ = haptics.get();
        vex::Haptics::Set(std::move(haptics));
        {
            vex::ConstructionScope scope;
            vex::Canvas* canvas = vex::Canvas::Create("UICanvas");
            panels = canvas->gameObject()->AddComponent<UIPanelController>();
            BuildPanels(panels);
            wallet = vex::GameObject::Create("CurrencyController")->AddComponent<CurrencyController>();
            vex::RectTransform* counter = vex::RectTransform::Create("GemCounter", canvas->transform());
            counter->SetAnchors({0, 1}, {0, 1});
            counter->SetAnchoredPosition({200, -100});
            // Flying gems head for the first text in this list, so its place on the canvas is
            // their destination.
            wallet->gemCountTexts.push_back(counter->gameObject()->AddComponent<vex::Text>());
        }
        Step();
    }
    void TearDown() override {
        // One test sets this pointer by hand; left in place, it would outlast the object it names
        // and reach the next test.
        GameController::instance = nullptr;
        EngineTest::TearDown();
        vex::Haptics::Set(std::make_unique<vex::DesktopHaptics>());
        // Closed while the folder still exists: dir_ is a member and goes only after TearDown has
        // returned.
        vex::Prefs::Close();
    }

    static void FinishFirstTutorial() { vex::Prefs::SetInt(Constants::firstTutorialCompleted, 1); }
    // The player taps the tab of panel `index` (the real button, as a tap would).
    static void TapTab(int index) {
        // A failed ASSERT in this helper leaves the helper, not the test, so a missing tab is
        // reported and the test then carries on.
        vex::GameObject* tab = vex::GameObject::Find("TabButton" + std::to_string(index));
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(vex::UiAutomation::Press(tab));
    }
    vex::Transform* Panel(int index) const { return panels->tabPanels->GetChild(index); }
    vex::Transform* Tab(int index) const { return panels->tabButtons->GetChild(index); }
    // 0 when the panel is down and 492 when it is fully up.
    float PanelY(int index) const { return Panel(index)->gameObject()->GetComponent<vex::RectTransform>()->anchoredPosition().y; }
    bool PanelShown(int index) const { return Panel(index)->gameObject()->activeSelf(); }
    // 22 at rest and 20 while the tab is the highlighted one.
    float TabY(int index) const { return Tab(index)->gameObject()->GetComponent<vex::RectTransform>()->anchoredPosition().y; }
    bool TabHighlighted(int index) const {
        return Tab(index)->Find("ActiveIcon")->gameObject()->GetComponent<vex::Image>()->enabled();
    }
    vex::Sprite* TabSprite(int index) const { return Tab(index)->gameObject()->GetComponent<vex::Image>()->sprite(); }
    float MaskAlpha() const { return panels->mask->color().a; }
    // Separate from the alpha: the mask catches touches as soon as a panel opens, well before it
    // turns dark, and stops as soon as closing begins.
    bool MaskBlocks() const { return panels->mask->raycastTarget(); }
    std::string Text(const vex::Ref<vex::Text>& t) const { return t->text(); }
    float Fill() const { return panels->bossIndicatorFilledImage->fillAmount(); }
    bool PopupShown() const { return panels->waveReachPanel->gameObject()->activeSelf(); }
    int ActivePieces() const {
        int n = 0;
        // Each active piece adds one, since a bool counts as 0 or 1 in the sum.
        for (int i = 0; i < panels->gemPool->childCount(); ++i) n += panels->gemPool->GetChild(i)->gameObject()->activeSelf();
        return n;
    }

    vex::test::TempDir dir_;
    vex::RecordingHaptics* haptics_ = nullptr;
    UIPanelController* panels = nullptr;
    CurrencyController* wallet = nullptr;
};

// ---- panels ----

TEST_F(UIPanelControllerTest, BuildsFourTabsAndTheirPanelsAllClosed) {
    ASSERT_EQ(panels->tabButtons->childCount(), 4);
    ASSERT_EQ(panels->tabPanels->childCount(), 4);
    EXPECT_EQ(panels->activePanelIndex, -1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Tab(i)->gameObject()->name(), "TabButton" + std::to_string(i));
        EXPECT_FALSE(PanelShown(i));
        EXPECT_FALSE(TabHighlighted(i));
    }
    EXPECT_NE(Panel(2)->Find("ItemsPanelParent/Content"), nullptr);
    EXPECT_FALSE(MaskBlocks());
    EXPECT_FLOAT_EQ(MaskAlpha(), 0.0f);
}

TEST_F(UIPanelControllerTest, OpeningPausesSlidesUpHighlightsTheTabAndDimsBehind) {
    FinishFirstTutorial();
    TapTab(1);
    EXPECT_EQ(panels->activePanelIndex, 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(PanelShown(1));
    EXPECT_TRUE(MaskBlocks()) << "touches behind are caught at once";
    EXPECT_TRUE(TabHighlighted(1));
    EXPECT_EQ(TabSprite(1), vex::Sprites::Get("ui_tab_active"));
    EXPECT_FLOAT_EQ(TabY(1), 20.0f);
    EXPECT_FLOAT_EQ(TabY(0), 22.0f);
    EXPECT_EQ(TabSprite(0), vex::Sprites::Get("ui_tab_passive"));
    // One tap gives one haptic pulse.
    EXPECT_EQ(haptics_->played.size(), 1u);

    StepSeconds(0.15f);  // the slide plays on real time while the game stands still
    // Half of 492 after 0.15 s, the middle of the slide; the wide tolerance leaves room for frame
    // steps.
    EXPECT_NEAR(PanelY(1), 246.0f, 15.0f);
    EXPECT_FLOAT_EQ(MaskAlpha(), 0.0f) << "the mask dims once the panel is up";
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(PanelY(1), 492.0f);
    EXPECT_GT(MaskAlpha(), 0.1f);
    StepSeconds(0.3f);
    // 0.8 s after the tap both the slide and the dimming that follows it are over, and 0.6 is the
    // mask's full strength.
    EXPECT_FLOAT_EQ(MaskAlpha(), 0.6f);
}

// Tapping the open tab again closes everything and gives back the speed the game had.
TEST_F(UIPanelControllerTest, SecondTapOnTheOpenTabClosesAllAndResumesTheEarlierSpeed) {
    FinishFirstTutorial();
    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        // Set before the tap, because opening remembers the speed it finds at that moment.
        Time::SetTimeScale(speed);
        TapTab(0);
        StepSeconds(0.7f);
        ASSERT_EQ(Time::timeScale(), 0.0f);
        TapTab(0);
        EXPECT_EQ(panels->activePanelIndex, -1);
        // Checked before any time passes: the speed, the mask's blocking and the tab change back
        // at once, and just the slide and the fade take time.
        EXPECT_EQ(Time::timeScale(), speed);
        EXPECT_FALSE(MaskBlocks());
        EXPECT_FALSE(TabHighlighted(0));
        EXPECT_FLOAT_EQ(TabY(0), 22.0f);
        StepSeconds(0.4f);
        EXPECT_FALSE(PanelShown(0));
        EXPECT_FLOAT_EQ(PanelY(0), 0.0f);
        EXPECT_FLOAT_EQ(MaskAlpha(), 0.0f);
    }
}

TEST_F(UIPanelControllerTest, DuringTheTutorialAPanelDoesNotPauseTheGame) {
    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        Time::SetTimeScale(speed);
        TapTab(1);
        EXPECT_EQ(panels->activePanelIndex, 1);
        // No preference marks the tutorial as completed here, so the panel opens with its usual
        // slide but leaves the speed alone.
        EXPECT_EQ(Time::timeScale(), speed);
        StepSeconds(0.7f);
        EXPECT_FLOAT_EQ(PanelY(1), 492.0f);
        panels->CloseActivePanel();
        EXPECT_EQ(Time::timeScale(), speed);
        StepSeconds(0.4f);
        EXPECT_FALSE(PanelShown(1));
    }
}

TEST_F(UIPanelControllerTest, GoingFromPanelToPanelKeepsTheGameStillAndResumesItsSpeedAtTheEnd) {
    FinishFirstTutorial();
    Time::SetTimeScale(2.0f);
    TapTab(0);
    StepSeconds(0.5f);
    StoreController* store = panels->storeController.Get();
    ASSERT_NE(store, nullptr);
    // With 0 in the cache, the 50 read after the tap can come only from a refresh.
    store->cachedCoinValue = 0;  // so that the refresh on opening shows
    TapTab(3);
    EXPECT_EQ(panels->activePanelIndex, 3);
    EXPECT_EQ(store->cachedCoinValue, 50) << "the exchange packs are refreshed as the store opens";
    EXPECT_TRUE(store->storePanelIsActive);
    StepSeconds(0.7f);
    // The first panel is slid down and switched off although the game stands still throughout.
    EXPECT_FALSE(PanelShown(0));
    EXPECT_FLOAT_EQ(PanelY(0), 0.0f);
    EXPECT_FALSE(TabHighlighted(0));
    EXPECT_TRUE(PanelShown(3));
    EXPECT_FLOAT_EQ(PanelY(3), 492.0f);
    EXPECT_FLOAT_EQ(MaskAlpha(), 0.6f);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    panels->CloseActivePanel();
    EXPECT_FALSE(store->storePanelIsActive);
    // The second panel opened at speed 0. Had it stored that as the earlier speed, closing would
    // leave the game frozen.
    EXPECT_EQ(Time::timeScale(), 2.0f) << "not the 0 the second panel found";
}

TEST_F(UIPanelControllerTest, TheAchievementsListIsBackAtTheTopWheneverItsPanelOpens) {
    vex::RectTransform* content =
        Panel(2)->Find("ItemsPanelParent/Content")->gameObject()->GetComponent<vex::RectTransform>();
    // Scrolled away by hand; opening the panel has to bring the list back to 0.
    content->SetAnchoredPosition({0, 640});
    TapTab(2);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

// A tab tapped again while the closing fade still plays opens its panel, and the end of
// that fade switches nothing off.
TEST_F(UIPanelControllerTest, APanelOpenedDuringTheClosingFadeStaysOpen) {
    FinishFirstTutorial();
    TapTab(0);
    StepSeconds(0.7f);
    TapTab(0);  // closes
    StepSeconds(0.05f);
    TapTab(0);  // opens again before the mask has faded
    EXPECT_EQ(panels->activePanelIndex, 0);
    TapTab(2);  // and another one
    // Long enough for any leftover step of the interrupted close to run, which would hide the
    // panel, clear the mask or start the game again.
    StepSeconds(1.0f);
    EXPECT_EQ(panels->activePanelIndex, 2);
    EXPECT_TRUE(PanelShown(2));
    EXPECT_FLOAT_EQ(PanelY(2), 492.0f);
    EXPECT_FLOAT_EQ(MaskAlpha(), 0.6f);
    EXPECT_TRUE(MaskBlocks());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// Closing when the panels had not paused the game leaves the speed alone, whatever an
// earlier pause remembered.
TEST_F(UIPanelControllerTest, ClosingWithoutAPauseNeverBringsBackAnOldSpeed) {
    FinishFirstTutorial();
    Time::SetTimeScale(2.0f);
    TapTab(1);
    // Closes the panel and uses up the remembered speed of 2.
    TapTab(1);
    ASSERT_EQ(Time::timeScale(), 2.0f);
    Time::SetTimeScale(1.0f);  // the player leaves double speed
    // No panel is open and no pause is in force, so neither this call nor the next may write a
    // speed; bringing back the old 2 would undo the player's choice.
    panels->CloseAllPanels();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    panels->CloseActivePanel();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(UIPanelControllerTest, ClosingAfterTheRunIsLostDoesNotResume) {
    vex::GameObject* holder = vex::GameObject::Create("GameController");
    holder->SetActive(false);  // a bare controller: only its lost flag is read
    // Set by hand because the inactive controller does not register itself here. The panels read
    // the lost flag through this pointer.
    GameController::instance = holder->AddComponent<GameController>();
    FinishFirstTutorial();
    TapTab(0);
    GameController::instance->gameOverFlag = true;
    panels->CloseAllPanels();
    EXPECT_EQ(panels->activePanelIndex, -1);
    // The panel still closes, but the lost game stays frozen at 0 instead of getting its speed
    // back.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    StepSeconds(0.5f);
    EXPECT_FALSE(PanelShown(0));
    panels->CloseActivePanel();  // nothing open: nothing happens
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// Closing the unlock panel while the tutorial waits for the first unlock sends it back to
// the tower placement and closes everything one second of game time later.
TEST_F(UIPanelControllerTest, ClosingDuringTheFirstUnlockStepSendsTheTutorialBack) {
    TutorialSystem* tutorial = vex::GameObject::Create("TutorialSystem")->AddComponent<TutorialSystem>();
    // The state is put in directly, so the test needs none of the steps that lead up to it.
    tutorial->tutorialState = static_cast<int>(TutorialSystem::TutorialState::UnlockFirstTower);
    panels->ActivatePanelWithIndex(0);
    panels->CloseActivePanel();
    // The step goes back at once; the close that follows is the part that is delayed.
    EXPECT_EQ(tutorial->tutorialState, static_cast<int>(TutorialSystem::TutorialState::ClickTowerPlacement));

    TapTab(1);  // opened straight after: the delayed close takes it down
    Time::SetTimeScale(0.0f);
    // Two real seconds at scale 0 add nothing to the delay. The tap above did not pause, as the
    // tutorial is not recorded as completed, so the scale is set by hand.
    StepSeconds(2.0f);
    EXPECT_EQ(panels->activePanelIndex, 1) << "the delay counts game time";
    Time::SetTimeScale(1.0f);
    StepSeconds(0.9f);
    EXPECT_EQ(panels->activePanelIndex, 1);
    // Game time reaches 1.1 s, past the one-second delay; at 0.9 s the panel was still open.
    StepSeconds(0.2f);
    EXPECT_EQ(panels->activePanelIndex, -1);
    StepSeconds(0.2f);
    EXPECT_FALSE(PanelShown(1));

    // At any other step closing a panel leaves the tutorial where it is.
    tutorial->tutorialState = static_cast<int>(TutorialSystem::TutorialState::ClickTowerMenuBuyButton);
    TapTab(0);
    panels->CloseActivePanel();
    EXPECT_EQ(tutorial->tutorialState, static_cast<int>(TutorialSystem::TutorialState::ClickTowerMenuBuyButton));
}

// ---- the wave-completed popup ----

TEST_F(UIPanelControllerTest, PopupShowsTheWayToTheBossAndMovesItOnAfterASecond) {
    panels->LevelCompleteEvent(4, 10, false);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Text(panels->waveIndexText), "WAVE 4 COMPLETED");
    EXPECT_FALSE(panels->waveFirstTimeCompleteObjects->activeSelf());
    EXPECT_EQ(Text(panels->bossLevelText), "10");
    EXPECT_EQ(Text(panels->bossAndCurrentLevelText), "4/10");
    // The bar runs from wave 1 to the boss wave, so its fill is (wave - 1) / (boss - 1): for wave
    // 4 of 10, 3 / 9.
    EXPECT_FLOAT_EQ(Fill(), 3.0f / 9.0f);

    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(panels->waveReachPanel->GetComponent<vex::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(panels->waveReachPanel->transform()->localScale().y, 1.0f);
    StepSeconds(0.7f);
    // 0.95 s in, both the label and the bar still show the completed wave.
    EXPECT_EQ(Text(panels->bossAndCurrentLevelText), "4/10");
    EXPECT_FLOAT_EQ(Fill(), 3.0f / 9.0f);
    StepSeconds(0.1f);
    EXPECT_EQ(Text(panels->bossAndCurrentLevelText), "5/10");
    StepSeconds(1.0f);
    // One wave further: (5 - 1) / 9. The label jumps at one second while the bar glides, so it is
    // read a second later.
    EXPECT_FLOAT_EQ(Fill(), 4.0f / 9.0f);

    StepSeconds(0.5f);  // 2.55 s: folding up
    EXPECT_TRUE(PopupShown());
    EXPECT_LT(panels->waveReachPanel->transform()->localScale().y, 1.0f);
    StepSeconds(0.55f);
    // 3.1 s after the event; folding began at about 2.5 s.
    EXPECT_FALSE(PopupShown());
    EXPECT_FLOAT_EQ(panels->waveReachPanel->GetComponent<vex::CanvasGroup>()->alpha(), 0.0f);
}

TEST_F(UIPanelControllerTest, WithoutARecordThePopupsMiddleSaysHowFarTheBossIs) {
    struct Case {
        int wave, boss;
        bool record;
        const char* says;  // "" when the record's prize stands there instead
    };
    // The number is boss - wave, as in 10 - 4 = 6. A difference of 1 gets its own sentence, and a
    // record hides the countdown because the prize takes its place.
    const Case cases[] = {
        {4, 10, false, "THE BOSS IN 6 WAVES"},
        {8, 10, false, "THE BOSS IN 2 WAVES"},
        {9, 10, false, "THE BOSS COMES NEXT!"},
        {5, 10, true, ""},
        {3, 15, false, "THE BOSS IN 12 WAVES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        panels->LevelCompleteEvent(c.wave, c.boss, c.record);
        ASSERT_TRUE(panels->bossCountdownText);
        EXPECT_EQ(panels->bossCountdownText->gameObject()->activeSelf(), !c.record);
        EXPECT_EQ(panels->waveFirstTimeCompleteObjects->activeSelf(), c.record);
        if (!c.record) {
            EXPECT_EQ(Text(panels->bossCountdownText), c.says);
        }
        // Outlasts the whole popup, so the next case starts from a closed one.
        StepSeconds(4.0f);
    }
}

TEST_F(UIPanelControllerTest, ThePopupClosesOnRealTimeButItsBarWaitsForTheGame) {
    Time::SetTimeScale(0.0f);
    panels->LevelCompleteEvent(4, 10, false);
    StepSeconds(2.0f);
    EXPECT_EQ(Text(panels->bossAndCurrentLevelText), "4/10");
    // Two seconds would have moved the bar at normal speed; at scale 0 neither label nor bar
    // changes, yet the popup still closes on time below.
    EXPECT_FLOAT_EQ(Fill(), 3.0f / 9.0f);
    StepSeconds(1.2f);
    EXPECT_FALSE(PopupShown());
}

TEST_F(UIPanelControllerTest, ALevelOfOneWaveShowsAFullBar) {
    panels->LevelCompleteEvent(1, 1, false);
    // With the boss at wave 1 the divisor boss - 1 is zero, so this case needs its own answer, a
    // full bar.
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    StepSeconds(2.2f);
    // Also after the step that normally moves the bar on, which must not push it past full or
    // divide by zero.
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

// A new record pays min(wave, 20) gems with the flying gems as the popup starts to fold.
// The prize is stored the moment the record is set; the flying gems only show it: the
// counters count up when the first one lands, and nothing is credited a second time.
TEST_F(UIPanelControllerTest, ANewRecordStoresItsCappedPrizeAtOnceAndShowsItAsThePopupCloses) {
    struct Case {
        int wave;
        int prize;
    };
    for (const Case c : {Case{35, 20}, Case{7, 7}, Case{20, 20}}) {
        SCOPED_TRACE(c.wave);
        // The wallet carries over from round to round, so amounts are compared with what it held
        // before.
        const int before = wallet->targetGemCount;
        panels->LevelCompleteEvent(c.wave, 40, true);
        EXPECT_EQ(wallet->targetGemCount, before + c.prize) << "credited with the record";
        EXPECT_EQ(vex::Prefs::GetInt(Constants::gemCount), before + c.prize) << "and stored";
        EXPECT_TRUE(panels->waveFirstTimeCompleteObjects->activeSelf());
        EXPECT_EQ(Text(panels->waveReachGemsText), "+" + std::to_string(c.prize));
        StepSeconds(2.45f);
        // 2.45 s, just before the fold at about 2.5 s.
        EXPECT_EQ(ActivePieces(), 0);
        StepSeconds(0.1f);
        // The pool has ten pieces: a prize of 20 flies as ten gems, a prize of 7 as seven.
        EXPECT_EQ(ActivePieces(), std::min(c.prize, 10)) << "the gems leave as the popup folds";
        StepSeconds(0.85f);
        // 3.4 s in, the gems have flown about 0.9 s of their one-second way. The wallet already
        // owns the prize but holds it back from the counter.
        EXPECT_EQ(wallet->displayedGemCount(), before) << "the counter waits for the first gem";
        StepSeconds(0.15f);
        EXPECT_EQ(wallet->heldGemCount(), 0) << "the first gem has landed";
        StepSeconds(2.0f);
        EXPECT_EQ(wallet->targetGemCount, before + c.prize) << "never credited twice";
        // The extra two seconds let the remaining gems land and the counter finish counting up.
        EXPECT_EQ(wallet->displayedGemCount(), before + c.prize);
        EXPECT_EQ(ActivePieces(), 0);
    }
    // 20 + 7 + 20, each record stored once.
    EXPECT_EQ(vex::Prefs::GetInt(Constants::gemCount), 47);
}

TEST_F(UIPanelControllerTest, ReplayedWavesPayNothing) {
    panels->LevelCompleteEvent(7, 40, false);
    StepSeconds(5.0f);
    EXPECT_EQ(wallet->targetGemCount, 0);
    EXPECT_EQ(ActivePieces(), 0);
}

TEST_F(UIPanelControllerTest, APopupReplacedBeforeItClosesStillPaysItsPrize) {
    panels->LevelCompleteEvent(5, 40, true);
    StepSeconds(1.0f);
    // Replaces a popup that is one second old, well before the fold that would have sent its gems
    // off.
    panels->LevelCompleteEvent(6, 40, true);
    EXPECT_EQ(Text(panels->waveIndexText), "WAVE 6 COMPLETED");
    EXPECT_EQ(wallet->targetGemCount, 11) << "both prizes are stored as their records are set";
    StepSeconds(1.2f);
    // Of the 11 gems held back, the first popup's 5 are released; the 6 of the second wait for its
    // own fold.
    EXPECT_EQ(wallet->heldGemCount(), 6) << "the first popup's gems flew and landed when it was replaced";
    StepSeconds(3.0f);
    EXPECT_EQ(wallet->targetGemCount, 11);
    EXPECT_EQ(wallet->heldGemCount(), 0);
    EXPECT_EQ(wallet->displayedGemCount(), 11);
    EXPECT_EQ(vex::Prefs::GetInt(Constants::gemCount), 11);
    EXPECT_FALSE(PopupShown());
}

// ---- flying currency ----

TEST_F(UIPanelControllerTest, FiftyGemsWithTenPiecesFlyTenAndPayFiftyOnceOnTheFirstArrival) {
    // Kept to check later that a landed piece really reached the counter.
    const vex::Vector3 counter = wallet->gemCountTexts[0]->transform()->position();
    panels->SetGemAnimation(50, {540, 900});
    EXPECT_EQ(ActivePieces(), 10);
    EXPECT_EQ(panels->gemPool->GetChild(0)->position(), vex::Vector3(540, 900, 0));
    Time::SetTimeScale(0.0f);  // pieces fly on real time
    StepSeconds(0.95f);
    // The first piece lands after about one second. Unlike a record's prize, a plain flight
    // credits nothing before that.
    EXPECT_EQ(wallet->targetGemCount, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(wallet->targetGemCount, 50);
    EXPECT_FALSE(panels->gemPool->GetChild(0)->gameObject()->activeSelf());
    // A landed piece is switched off where it stopped, so its position can still be read.
    EXPECT_LT(vex::Vector3::Distance(panels->gemPool->GetChild(0)->position(), counter), 0.01f);
    StepSeconds(1.0f);
    EXPECT_EQ(ActivePieces(), 0);
    // The nine later pieces add nothing; the full 50 came with the first one.
    EXPECT_EQ(wallet->targetGemCount, 50);
    EXPECT_EQ(vex::Prefs::GetInt(Constants::gemCount), 50);
}

TEST_F(UIPanelControllerTest, FewerGemsThanPiecesFlyOneEachAndNothingFliesForNothing) {
    struct Case {
        int value;
        int pieces;
    };
    // The number of pieces is the value, capped at the pool's ten. Zero and negative values start
    // no flight, so -4 takes nothing out of the wallet.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{-4, 0}}) {
        SCOPED_TRACE(c.value);
        const int before = wallet->targetGemCount;
        panels->SetGemAnimation(c.value, {540, 900});
        EXPECT_EQ(ActivePieces(), c.pieces);
        StepSeconds(1.6f);
        EXPECT_EQ(wallet->targetGemCount, before + (c.value > 0 ? c.value : 0));
        EXPECT_EQ(ActivePieces(), 0);
    }
}

TEST_F(UIPanelControllerTest, AnEmptyPoolPaysNothing) {
    vex::GameObject* empty = vex::GameObject::Create("EmptyPool");
    // Payment comes with an arriving piece, so a pool without pieces pays nothing, and a null pool
    // is accepted the same way.
    panels->CurrencyAnimation(30, empty->transform(), {540, 900}, true);
    panels->CurrencyAnimation(30, nullptr, {540, 900}, true);
    StepSeconds(2.0f);
    EXPECT_EQ(wallet->targetGemCount, 0);
}

TEST_F(UIPanelControllerTest, CoinsPayCoins) {
    // The last argument picks the currency. The gem pool is used on purpose: the flag decides what
    // is paid, not the pool.
    panels->CurrencyAnimation(25, panels->gemPool.Get(), {540, 900}, false);
    StepSeconds(1.6f);
    EXPECT_EQ(wallet->targetCoinCount, 25);
    EXPECT_EQ(wallet->targetGemCount, 0);
}

// Pieces taken for a new flight while still flying land their old flight first, so both
// payments arrive.
TEST_F(UIPanelControllerTest, ASecondFlightThatNeedsBusyPiecesLosesNoPayment) {
    panels->SetGemAnimation(8, {540, 900});
    StepSeconds(0.3f);
    // Two of the ten pieces are idle and five are needed, so three are taken from the first
    // flight.
    panels->SetGemAnimation(5, {300, 700});
    // Taking them counts as that flight's first arrival, so its 8 gems are paid at once.
    EXPECT_EQ(wallet->targetGemCount, 8) << "the first flight needed all but two pieces";
    EXPECT_EQ(ActivePieces(), 8 - 3 + 5);
    StepSeconds(1.1f);
    // 8 + 5. The five pieces left from the first flight have landed by now as well, without paying
    // again.
    EXPECT_EQ(wallet->targetGemCount, 13);
    StepSeconds(1.0f);
    EXPECT_EQ(wallet->targetGemCount, 13);
    EXPECT_EQ(ActivePieces(), 0);
}

}  // namespace
}  // namespace vexgame::test
