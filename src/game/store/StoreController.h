#pragma once
// StoreController: runs the store panel (the panel controller's panel 3): its tabs and
// pages, the three exchange packs that turn gems into coins whose amounts follow the run's
// progress, the free coin gift and the video coins derived from the same amount, the video
// button, and the badges that tell how many timed packages are ready. The in-app gem packs
// on its pages are priced and bound by InAppSystem once the store service is ready; this
// class only learns their buttons and price texts.
//
// The rewarded-video front end (AdManager) pays a store video through CollectRewardAdCoins
// on the scene object named "StoreController". An exchange, and the coins of a video, are
// stored whole (one Storage transaction); what analytics hears goes out after the commit.
#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class DailyGiftController;
class PackageTimeChecker;
class PackageTimer;

class StoreController : public vex::Component {
public:
    // The open tab.
    int tabIndex = 0;
    // The daily gift packages.
    vex::Ref<DailyGiftController> dailyGiftController;
    // Whether each timed package on the store pages is ready to collect, in page order.
    std::vector<std::function<bool()>> packageTimers;
    // The free packages behind packageTimers: on the trusted clock, and on game time.
    std::vector<vex::Ref<PackageTimeChecker>> timedPackages;
    std::vector<vex::Ref<PackageTimer>> gameTimePackages;
    // Child i is the button of tab i.
    vex::Ref<vex::Transform> tabButtons;
    // Child i is the page of tab i; it carries the scroll view whose content is the open page.
    vex::Ref<vex::Transform> storePanels;
    // The video button; its child "Watch" holds its caption.
    vex::Ref<vex::Button> rewardAdButton;
    // The gem packs' buttons and price texts (filled by InAppSystem).
    std::vector<vex::Ref<vex::Button>> buyButtons;
    std::vector<vex::Ref<vex::Text>> itemPrizes;
    // The badges on the store's entry tab (plain: one package ready; with a count: more),
    // and the same pair on the store's own tab that holds the packages.
    vex::Ref<vex::GameObject> notifyObject;
    vex::Ref<vex::GameObject> notifyObjectWithCount;
    vex::Ref<vex::GameObject> notifyObjectInnerTab;
    vex::Ref<vex::GameObject> notifyObjectInnerTabWithCount;
    // The exchange packs: their coin texts and buttons (the buttons' count is the packs').
    std::vector<vex::Ref<vex::Text>> gemExchangePrizes;
    std::vector<vex::Ref<vex::Button>> gemExhangeButtons;
    vex::Ref<vex::Text> coinGiftText;
    vex::Ref<vex::Text> rewardAdGiftText;
    // Prices filled and buy buttons bound for this store (set by InAppSystem).
    bool init = false;
    // Re-checks of the video button made in this scene.
    int rewardVideoChecker = 0;
    // Store videos paid since the game started (not stored; survives scene loads).
    static inline int rewardVideoCount = 0;
    // Pack 0's coin amount at the last refresh; the base of the derived amounts.
    int cachedCoinValue = 0;
    bool notifyAnimationIsActive = false;
    // Seconds to the next badge pulse.
    float notifyIconTimePeriod = 0;
    // The store panel is open (the daily gift packages shake only then).
    bool storePanelIsActive = false;

    // Opens tab `index`: its button shows selected, its page alone is on.
    void OpenStorePanelTab(int index);
    // Has the in-app prices filled, then checks the video button.
    void CheckStoreButtons();
    // Enables the video button when a video is loaded and fewer than two were paid; else
    // checks again 10, 20 and 30 s of game time later, then stops. Never disables it.
    void CheckRewardedAdForButton();
    // The video button: shows a store video (reward type 1) when one is loaded.
    void ShowRewardedVideoForCoins();
    // A store video was watched to the end: pays its coins; the third disables the button.
    void CollectRewardAdCoins();
    // Refreshes the exchange packs and the derived amounts when pack 0's amount moved.
    void SetCoinExchangeAmounts();
    // An exchange pack's click: `coinValue` coins for the pack's gems, when the gems suffice.
    void GemExchange(int packageIndex, int coinValue);
    void SetCoinGift();
    void SetRewardAdGift();
    // Pays the free coin gift (a timed package's prize).
    void GetCoinGift();
    int GetDailyGiftCoinValue() const { return cachedCoinValue; }
    // Recounts the ready timed packages and sets the four badges.
    void CheckPackageTimers();
    // The store opened (true) or closed (false).
    void CheckDailyPackageAnimationState(bool storePanelIsActive);
    // For the gem pack buttons: a light tap of feedback (the purchase is bound elsewhere).
    void BuyGemPack(int packIndex);

    // The free coin gift and the video coins for a pack-0 amount.
    static int CoinGiftOf(int coinValue) { return coinValue / 4; }
    static int RewardAdGiftOf(int coinValue) { return coinValue / 2 + 20; }
    // The gems an exchange pack costs.
    static int GemCostOf(int packageIndex);
    // The number the store badges show: 0, 1 (plain) or the count.
    int BadgeCount() const;
    // What the dump shows under "store".
    nlohmann::ordered_json Dump() const;

    // Game time from the first frame to the first button check.
    static constexpr float kFirstCheckDelay = 1.0f;
    static constexpr int kMaxVideos = 3;
    // Real seconds between recounts of the ready packages, so that a countdown that ends
    // while the store is closed lights the badges.
    static constexpr float kBadgeRecountPeriod = 1.0f;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    float recountIn_ = kBadgeRecountPeriod;
    vex::SeededRandom pulseRandom_{0x5704e};
    int shownCount_ = 0;
    // Recolours the video button's caption.
    void SetVideoButton(bool interactable);
    void SetNotifyAnimationState(bool state);
};

}  // namespace vexgame
