/*
 * Feeds the parser's lightning table to the inherited level logic and pairs damage bonus, duration
 * and cooldown with their menu texts.
 */
#include "game/powerups/LightningPowerUp.h"

#include "game/towers/XmlParser.h"

namespace vexgame {

void LightningPowerUp::SetUpgradeValues(const XmlParser& parser) { TakeTable(parser.GetLightningLevelUpgrades()); }

UpgradablePowerUp::FigureFields LightningPowerUp::Fields() {
    return {damageBonus, duration, cooldown, damageBonusText, damageBonusTextNext, durationText, durationTextNext,
            cooldownText, cooldownTextNext};
}

}  // namespace vexgame
