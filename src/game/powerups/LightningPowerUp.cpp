#include "game/powerups/LightningPowerUp.h"

#include "game/powerups/PowerUp.h"
#include "game/towers/XmlParser.h"

namespace vexgame {

void LightningPowerUp::LevelUp(int extraLevel) { BuyLevel(extraLevel); }

void LightningPowerUp::SetUpgradeValues(const XmlParser& parser) {
    upgrades = parser.GetLightningLevelUpgrades();
    maxLevel = static_cast<int>(upgrades.size());
}

UpgradablePowerUp::Figures LightningPowerUp::CurrentFigures() const { return {damageBonus, duration, cooldown}; }

void LightningPowerUp::ApplyFigures(const Figures& figures) {
    damageBonus = figures.bonus;
    duration = figures.second;
    cooldown = figures.cooldown;
}

int LightningPowerUp::RowCount() const { return static_cast<int>(upgrades.size()); }

UpgradablePowerUp::Figures LightningPowerUp::RowFigures(int row) const {
    const LightningLevelUpgrades& r = upgrades[static_cast<size_t>(row)];
    return {r.extraDamageBonus, r.extraDuration, r.extraCooldown};
}

int LightningPowerUp::RowUpgradeCost(int row) const { return upgrades[static_cast<size_t>(row)].upgradeCost; }

UpgradablePowerUp::FigureTexts LightningPowerUp::Texts() const {
    return {damageBonusText.Get(), damageBonusTextNext.Get(), durationText.Get(),
            durationTextNext.Get(), cooldownText.Get(),       cooldownTextNext.Get()};
}

void LightningPowerUp::RefreshPowerUpAfterPurchase() {
    // The bonus is read whenever the power-up acts; the duration and cooldown are handed over.
    if (PowerUp* p = FindPowerUp()) p->RefreshParameters(duration, static_cast<float>(cooldown), -1);
}

}  // namespace vexgame
