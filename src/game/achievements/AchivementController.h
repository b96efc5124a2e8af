#pragma once
// AchivementController (first shape): the tiered achievements, fed by game events, and
// their saved record "AchivementDatas". Reached through `instance`; the game controller
// reports completed waves and boss kills and saves the record on every restart.
//
// This is a first shape: the operations the game controller, the wave controller and the
// wallet call only log that they were asked for. The achievements, their prizes and record
// come with the achievements issue, which completes this class.
#include "engine/core/Component.h"

namespace vexgame {

class AchivementController : public vex::Component {
public:
    // The live controller; set at set-up, cleared when it goes.
    static inline AchivementController* instance = nullptr;

    void SaveAchivementDatas();
    void WaveComplete(int count);
    void KillTheBoss(int count);
    // Enemies killed (the wave controller reports every death).
    void KillEnemy(int count);
    // Wallet changes: coins or gems gained, and coins or gems spent (the size of the change).
    void CollectCoin(int value);
    void CollectGem(int value);
    void SpendCoin(int value);
    void SpendGem(int value);
    // Towers bought, sold and upgraded in battle, and tower types levelled up with gems.
    void BuyTower(int count);
    void SellTower(int count);
    void UpgradeTower(int count);
    // Power-ups fired (one call per use, by kind) and power-up levels bought with gems.
    void UseMeteorPowerUp(int count);
    void UseArrowRainPowerUp(int count);
    void UseLightningPowerUp(int count);
    void UseTowerBoostPowerUp(int count);
    void UpgradePowerUp(int count);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace vexgame
