#pragma once
// StoreController (first shape): the store panel: gem packs, coin packs, the coins for a
// rewarded video, the daily gift and the timed packages. The rewarded-video front end
// (AdManager) pays a store video through CollectRewardAdCoins on the scene object named
// "StoreController".
//
// This is a first shape: CollectRewardAdCoins only counts the paid videos (and logs it), and
// the two calls the panel controller makes when the store opens and closes only log; the
// coins it pays, the achievement notification, the video button, the exchange packs and the
// gift shake come with the store issue, which completes this class.
#include "engine/core/Component.h"

namespace vexgame {

class StoreController : public vex::Component {
public:
    // Store videos paid in this scene.
    int rewardVideoCount = 0;

    // A store video was watched to the end.
    void CollectRewardAdCoins();
    // Refreshes the coin amounts of the gem-exchange packs (the store is opening).
    void SetCoinExchangeAmounts();
    // Starts (true) or stops (false) the daily gift's shake.
    void CheckDailyPackageAnimationState(bool state);
};

}  // namespace vexgame
