/*
 * Takes the arrow rain's level table from the parser and hands its figures, each with its current
 * and next label, to the shared upgrade code.
 */
#include "game/powerups/ArrowRainPowerUp.h"

#include "game/towers/XmlParser.h"

namespace vexgame {

void ArrowRainPowerUp::SetUpgradeValues(const XmlParser& parser) { TakeTable(parser.GetArrowRainLevelUpgrades()); }

UpgradablePowerUp::FigureFields ArrowRainPowerUp::Fields() {
    return {damageBonus, duration, cooldown, damageBonusText, damageBonusTextNext, durationText, durationTextNext,
            cooldownText, cooldownTextNext};
}

}  // namespace vexgame
