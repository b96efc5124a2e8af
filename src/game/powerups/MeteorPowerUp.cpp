#include "game/powerups/MeteorPowerUp.h"

#include "engine/core/Log.h"
#include "game/towers/XmlParser.h"

namespace vexgame {

void MeteorPowerUp::LevelUp(int extraLevel) {
    vex::Log::Info("Level Up SubClass");
    BuyLevel(extraLevel);
}

void MeteorPowerUp::LevelUpMultiple(int extraLevel) { UpgradablePowerUp::LevelUp(extraLevel); }

void MeteorPowerUp::SetUpgradeValues(const XmlParser& parser) { TakeTable(parser.GetMeteorLevelUpgrades()); }

UpgradablePowerUp::FigureFields MeteorPowerUp::Fields() {
    return {damageBonus, range, cooldown, damageBonusText, damageBonusTextNext, rangeText, rangeTextNext,
            cooldownText, cooldownTextNext};
}

void MeteorPowerUp::RefreshPowerUpAfterPurchase() {
    // The bonus and the range are read at each strike; only the cooldown is handed over.
    RefreshPowerUpTimes(-1, static_cast<float>(cooldown));
}

}  // namespace vexgame
