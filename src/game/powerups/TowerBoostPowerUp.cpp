/*
 * Connects the tower boost's level table, figures and texts to the shared menu entry code.
 */
#include "game/powerups/TowerBoostPowerUp.h"

#include "game/towers/XmlParser.h"

namespace vexgame {

void TowerBoostPowerUp::SetUpgradeValues(const XmlParser& parser) { TakeTable(parser.GetTowerBoostLevelUpgrades()); }

// The values are bound by position, so their order must follow the members of FigureFields.
UpgradablePowerUp::FigureFields TowerBoostPowerUp::Fields() {
    return {speedBonus, duration, cooldown, damageBonusText, damageBonusTextNext, durationText, durationTextNext,
            cooldownText, cooldownTextNext};
}

}  // namespace vexgame
