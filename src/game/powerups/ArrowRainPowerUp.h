#pragma once
// ArrowRainPowerUp: the arrow rain's entry in the power-up menu. It holds the arrow rain's
// damage bonus, effect duration and cooldown and its level table; the arrow rain reads the
// bonus from it whenever it acts.
#include <vector>

#include "engine/core/Ref.h"
#include "game/powerups/PowerUpLevelUpgrades.h"
#include "game/powerups/UpgradablePowerUp.h"

namespace vexgame {

class ArrowRainPowerUp : public UpgradablePowerUp {
public:
    // Damage multiplier (1.25 = 125 %).
    float damageBonus = 1.0f;
    // Effect length in seconds.
    float duration = 5.0f;
    // Cooldown in seconds.
    int cooldown = 45;
    vex::Ref<vex::Text> damageBonusText, damageBonusTextNext;
    vex::Ref<vex::Text> durationText, durationTextNext;
    vex::Ref<vex::Text> cooldownText, cooldownTextNext;
    std::vector<ArrowRainLevelUpgrades> upgrades;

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
    const char* LevelUpLine() const override { return "Arrow Rain Level Up"; }
};

}  // namespace vexgame
