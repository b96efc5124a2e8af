#pragma once
// MeteorPowerUp: the meteor's entry in the power-up menu. It holds the meteor's damage
// bonus, range multiplier and cooldown and the meteor's level table; the meteor reads the
// bonus and the range from it at the moment of each strike.
#include "engine/core/Ref.h"
#include "game/powerups/PowerUpLevelUpgrades.h"
#include "game/powerups/UpgradablePowerUp.h"

namespace vexgame {

class Meteor;

class MeteorPowerUp
    : public TabledPowerUp<MeteorLevelUpgrades, &MeteorLevelUpgrades::extraDamageBonus, &MeteorLevelUpgrades::extraRange> {
public:
    // Damage multiplier (1.25 = 125 %).
    float damageBonus = 1.0f;
    // Range multiplier, shown in metres.
    float range = 1.0f;
    // Cooldown in seconds.
    int cooldown = 60;
    vex::Ref<vex::Text> damageBonusText, damageBonusTextNext;
    vex::Ref<vex::Text> rangeText, rangeTextNext;
    vex::Ref<vex::Text> cooldownText, cooldownTextNext;

    void LevelUp(int extraLevel) override;
    // Levels up by extraLevel without paying and without refreshing the meteor.
    void LevelUpMultiple(int extraLevel);
    void SetUpgradeValues(const XmlParser& parser) override;

protected:
    FigureFields Fields() override;
    const char* SecondUnit() const override { return ""; }
    const char* SecondPrefix() const override { return "x"; }
    void RefreshPowerUpAfterPurchase() override;
    const char* LevelUpLine() const override { return "Meteor Level Up"; }
};

}  // namespace vexgame
