#pragma once
// AchivementType: the kind of game event an achievement row counts. The controller attaches
// each row to the subject (or, for UsePowerUp, the four subjects) of its kind; a value
// outside the list leaves the row unattached.
namespace vexgame {

enum class AchivementType {
    WaveComplete = 0,
    KillTheBoss = 1,
    BuyTower = 2,
    SellTower = 3,
    KillEnemy = 4,
    CollectCoin = 5,
    CollectGem = 6,
    SpendCoin = 7,
    SpendGem = 8,
    UseMeteorPowerUp = 9,
    UseArrowRainPowerUp = 10,
    UseLightningPowerUp = 11,
    UseTowerBoostPowerUp = 12,
    UsePowerUp = 13,
    UpgradeTower = 14,
    UpgradePowerUp = 15,
    WatchRewardAd = 16,
    UseGemExchange = 17,
    GetDailyGift = 18,
};

// How many kinds there are (the values run from 0 to this minus one).
inline constexpr int kAchivementTypeCount = 19;

}  // namespace vexgame
