#pragma once
// UIPanelController: sits on the interface root "UICanvas" and runs the bottom bar. One panel
// at a time slides up over the battle while its tab is highlighted; a dimming mask behind it
// catches touches, and once the first tutorial is done the game stands still until the
// panel closes, then resumes at the speed it had (double speed included). It also shows the
// wave-completed popup (the progress toward the boss wave and, for a new record, a gem prize)
// and flies currency pieces to the counters, paying the whole value when the first piece
// arrives. The tab buttons, the panels' close buttons, the tower menu (panel 0), the game
// controller (closing everything when the run is lost, the popup after every wave), the
// tower-type unlock, the boss prize and the rating prompt call it; other code finds it on
// the object named "UICanvas".
//
// Where the panels' own choices would misbehave, this one keeps the game sound: a panel
// that closes is forgotten at once (so a tab tapped again during the closing fade opens it
// again, and a panel opened meanwhile is not switched off by the old fade); the game is
// resumed only when the panels paused it (never to a stale speed); a popup that replaces a
// showing one pays the prize the first still owed; and a flying piece taken again for a new
// flight lands its old flight first, so no payment is lost.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class Image;
class RectTransform;
class Text;
}  // namespace vex

namespace vexgame {

class StoreController;
class TowerEditor;

class UIPanelController : public vex::Component {
public:
    // Panels with a meaning of their own.
    static constexpr int kTowerUnlockPanel = 0;
    static constexpr int kScrollResetPanel = 2;
    static constexpr int kStorePanel = 3;
    // Anchored heights of a panel when shown and when put away, and of a tab when active
    // and when passive.
    static constexpr float kPanelShownY = 492.0f;
    static constexpr float kPanelHiddenY = 0.0f;
    static constexpr float kTabActiveY = 20.0f;
    static constexpr float kTabPassiveY = 22.0f;
    static constexpr float kMaskAlpha = 0.6f;
    // The largest new-record prize.
    static constexpr int kMaxRecordPrize = 20;

    // Where flying gems and coins end (the counters); when not wired, the wallet's first
    // gem or coin counter.
    vex::Ref<vex::Transform> gemTargetPosition;
    vex::Ref<vex::Transform> coinTargetPosition;
    // Parent of the gem pieces the flying animation uses.
    vex::Ref<vex::Transform> gemPool;
    // The wave-completed popup (with a CanvasGroup for its fade) and its parts.
    vex::Ref<vex::RectTransform> waveReachPanel;
    vex::Ref<vex::Text> waveIndexText;
    // "+" prize; its first child marks where the prize gems start.
    vex::Ref<vex::Text> waveReachGemsText;
    // The new-record decoration, shown only for a new record.
    vex::Ref<vex::GameObject> waveFirstTimeCompleteObjects;
    // In the new record's place otherwise: how many waves the boss is away.
    vex::Ref<vex::Text> bossCountdownText;
    vex::Ref<vex::Text> bossLevelText;
    vex::Ref<vex::Text> bossAndCurrentLevelText;
    vex::Ref<vex::Image> bossIndicatorFilledImage;
    // The store (panel 3).
    vex::Ref<StoreController> storeController;
    // The tower menu, closed when the wave-completed popup shows or everything closes (the
    // run's end); when not wired, the scene object named "TowerEditor".
    vex::Ref<TowerEditor> towerEditor;
    // Child i is the tab button of panel i (with a child image "ActiveIcon").
    vex::Ref<vex::Transform> tabButtons;
    // Child i is panel i, a rectangle that slides on its anchored height.
    vex::Ref<vex::Transform> tabPanels;
    // The full-screen dimmer behind the panels.
    vex::Ref<vex::Image> mask;

    // The game's time scale before the panels paused it.
    float cachedTimeScale = 1.0f;
    // The open panel, -1 for none.
    int activePanelIndex = -1;
    // The first-tutorial-completed preference, remembered once it is set.
    bool _firstTutorialCompleted = false;
    // Canvas units the flying pieces scatter by per unit of the battlefield.
    float scatterUnit = 160.0f;

    // What the popup was last asked to show.
    struct LevelComplete {
        int lastReachedWave = 0;
        int bossLevelIndex = 0;
        bool withNewRecord = false;
    };
    LevelComplete lastLevelComplete;

    // Opens panel `index` (a second tap on the open tab closes every panel).
    void ActivatePanelWithIndex(int index);
    // Closes the open panel (its close button); nothing when none is open.
    void CloseActivePanel();
    // Puts every panel away and resumes the game unless the run is lost.
    void CloseAllPanels();
    // CloseAllPanels one second of game time later.
    void CloseAllPanelsWithDelay();
    // Stops the store's gift shake when the store is the open panel.
    void StorePanelAnimationCheck();
    // While the tutorial waits for the first unlock, closing panels sends it back to the
    // tower-placement step and closes everything a second later.
    void TutorialCancelCheck();
    // The popup for completed wave number `lastReachedWave` of a level of `bossLevelIndex`
    // waves. With a new record it credits min(wave, 20) gems at once, stored together with
    // the record, and shows them flying to the counter as it closes.
    void LevelCompleteEvent(int lastReachedWave, int bossLevelIndex, bool withNewRecord);
    // Flies up to `value` pieces of `targetPool` from `firstPosition` (canvas space) to the
    // gem or coin counter; the wallet receives `value` when the first piece arrives. With
    // `credited`, the gems are already in the wallet (AddGemHeld) and their landing only
    // lets the counters count up to them.
    void CurrencyAnimation(int value, vex::Transform* targetPool, vex::Vector2 firstPosition, bool isGem,
                           bool credited = false);
    // CurrencyAnimation of gems from the gem pool (birdAnimation is not used).
    void SetGemAnimation(int value, vex::Vector2 firstPosition, bool birdAnimation = false);
    // Shows a gem prize already credited (CurrencyController::CreditGemPrize) flying from
    // `firstPosition` to the gem counter.
    void ShowGemPrize(int value, vex::Vector2 firstPosition);

    // What the popup says without a record, after wave `lastReachedWave` of a level whose
    // boss comes at wave `bossLevelIndex`: "THE BOSS IN 7 WAVES", "THE BOSS COMES NEXT!".
    static std::string BossCountdown(int lastReachedWave, int bossLevelIndex);

    // Whether the panels are holding the game still right now.
    bool pausedTheGame() const { return pausedTheGame_; }

protected:
    void Awake() override;

private:
    // Closes an open tower menu as a tap beside it would.
    void CloseTowerMenus();
    bool FirstTutorialCompleted();
    // Where a flying piece of gems (or coins) ends.
    vex::Transform* CounterOf(bool isGem) const;
    // The tab button's look: active (highlighted, ActiveIcon on) or passive.
    void SetTabState(vex::Transform* tab, bool active);
    // Slides panel `panel` down and switches it off at the end.
    void HidePanel(vex::Transform* panel);
    void FadeMaskOut();
    // Gives the game back the speed it had, when the panels paused it.
    void ResumeGame();
    // Sends the popup's credited prize flying to the counter.
    void ShowPendingPrize();

    bool pausedTheGame_ = false;
    // The popup's prize, credited already, not yet sent on its way (0 when none).
    int pendingPrize_ = 0;
};

}  // namespace vexgame
