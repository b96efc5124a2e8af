#pragma once
// LightningPowerUp: the lightning strike's entry in the power-up menu. It holds the lightning
// strike's damage bonus, effect duration and cooldown and its level table; the lightning
// strike reads the bonus from it whenever it acts.
#include "engine/core/Ref.h"
#include "game/powerups/PowerUpLevelUpgrades.h"
#include "game/powerups/UpgradablePowerUp.h"

namespace vexgame {

class LightningPowerUp : public TimedPowerUp<LightningLevelUpgrades, &LightningLevelUpgrades::extraDamageBonus> {
public:
    // Damage multiplier (1.25 = 125 %).
    float damageBonus = 1.0f;
    // Effect length in seconds.
    float duration = 5.0f;
    // Cooldown in seconds.
    int cooldown = 60;
    vex::Ref<vex::Text> damageBonusText, damageBonusTextNext;
    vex::Ref<vex::Text> durationText, durationTextNext;
    vex::Ref<vex::Text> cooldownText, cooldownTextNext;

    void SetUpgradeValues(const XmlParser& parser) override;

protected:
    FigureFields Fields() override;
    const char* LevelUpLine() const override { return "Lightning Level Up"; }
};

}  // namespace vexgame
