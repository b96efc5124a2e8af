#include "game/store/StoreController.h"

#include <string>

#include "engine/core/Log.h"

namespace vexgame {

void StoreController::CollectRewardAdCoins() {
    ++rewardVideoCount;
    vex::Log::Info("first shape: StoreController.CollectRewardAdCoins (" + std::to_string(rewardVideoCount) + ")");
}

void StoreController::SetCoinExchangeAmounts() { vex::Log::Info("first shape: StoreController.SetCoinExchangeAmounts()"); }

void StoreController::CheckDailyPackageAnimationState(bool state) {
    vex::Log::Info(std::string("first shape: StoreController.CheckDailyPackageAnimationState(") +
                   (state ? "true" : "false") + ")");
}

}  // namespace vexgame
