#pragma once
// ArrowRainPowerUp: the arrow rain's entry in the power-up menu. It holds the arrow rain's
// damage bonus, effect duration and cooldown and its level table; the arrow rain reads the
// bonus from it whenever it acts.
#include "engine/core/Ref.h"
#include "game/powerups/PowerUpLevelUpgrades.h"
#include "game/powerups/UpgradablePowerUp.h"

namespace vexgame {

class ArrowRainPowerUp : public TimedPowerUp<ArrowRainLevelUpgrades, &ArrowRainLevelUpgrades::extraDamageBonus> {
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

    void SetUpgradeValues(const XmlParser& parser) override;

protected:
    FigureFields Fields() override;
    const char* LevelUpLine() const override { return "Arrow Rain Level Up"; }
};

}  // namespace vexgame
