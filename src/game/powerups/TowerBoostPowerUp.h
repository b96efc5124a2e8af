#pragma once
// TowerBoostPowerUp: the tower boost's entry in the power-up menu. It holds the tower boost's
// speed bonus, effect duration and cooldown and its level table; the tower boost reads the
// bonus from it whenever it acts.
#include <vector>

#include "engine/core/Ref.h"
#include "game/powerups/PowerUpLevelUpgrades.h"
#include "game/powerups/UpgradablePowerUp.h"

namespace vexgame {

class TowerBoostPowerUp : public UpgradablePowerUp {
public:
    // Speed bonus; the towers attack 2 x this as fast (0.75 = 75 %).
    float speedBonus = 0.75f;
    // Effect length in seconds.
    float duration = 8.0f;
    // Cooldown in seconds.
    int cooldown = 45;
    vex::Ref<vex::Text> damageBonusText, damageBonusTextNext;
    vex::Ref<vex::Text> durationText, durationTextNext;
    vex::Ref<vex::Text> cooldownText, cooldownTextNext;
    std::vector<TowerBoostLevelUpgrades> upgrades;

    void LevelUp(int extraLevel) override;
    void SetUpgradeValues(const XmlParser& parser) override;

protected:
    Figures CurrentFigures() const override;
    void ApplyFigures(const Figures& figures) override;
    int RowCount() const override;
    Figures RowFigures(int row) const override;
    int RowUpgradeCost(int row) const override;
    FigureTexts Texts() const override;
    const char* SecondUnit() const override { return " sec"; }
    void RefreshPowerUpAfterPurchase() override;
    const char* LevelUpLine() const override { return "Tower Boost Level Up"; }
};

}  // namespace vexgame
