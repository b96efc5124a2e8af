#pragma once
// TowerBoostPowerUp: the tower boost's entry in the power-up menu. It holds the tower boost's
// speed bonus, effect duration and cooldown and its level table; the tower boost reads the
// bonus from it whenever it acts.
#include "engine/core/Ref.h"
#include "game/powerups/PowerUpLevelUpgrades.h"
#include "game/powerups/UpgradablePowerUp.h"

namespace vexgame {

class TowerBoostPowerUp : public TimedPowerUp<TowerBoostLevelUpgrades, &TowerBoostLevelUpgrades::extraSpeedBonus> {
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

    void SetUpgradeValues(const XmlParser& parser) override;

protected:
    FigureFields Fields() override;
    const char* LevelUpLine() const override { return "Tower Boost Level Up"; }
};

}  // namespace vexgame
