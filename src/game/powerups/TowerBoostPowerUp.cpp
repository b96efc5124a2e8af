#include "game/powerups/TowerBoostPowerUp.h"

#include "game/powerups/PowerUp.h"
#include "game/towers/XmlParser.h"

namespace vexgame {

void TowerBoostPowerUp::LevelUp(int extraLevel) { BuyLevel(extraLevel); }

void TowerBoostPowerUp::SetUpgradeValues(const XmlParser& parser) {
    upgrades = parser.GetTowerBoostLevelUpgrades();
    maxLevel = static_cast<int>(upgrades.size());
}

UpgradablePowerUp::Figures TowerBoostPowerUp::CurrentFigures() const { return {speedBonus, duration, cooldown}; }

void TowerBoostPowerUp::ApplyFigures(const Figures& figures) {
    speedBonus = figures.bonus;
    duration = figures.second;
    cooldown = figures.cooldown;
}

int TowerBoostPowerUp::RowCount() const { return static_cast<int>(upgrades.size()); }

UpgradablePowerUp::Figures TowerBoostPowerUp::RowFigures(int row) const {
    const TowerBoostLevelUpgrades& r = upgrades[static_cast<size_t>(row)];
    return {r.extraSpeedBonus, r.extraDuration, r.extraCooldown};
}

int TowerBoostPowerUp::RowUpgradeCost(int row) const { return upgrades[static_cast<size_t>(row)].upgradeCost; }

UpgradablePowerUp::FigureTexts TowerBoostPowerUp::Texts() const {
    return {damageBonusText.Get(), damageBonusTextNext.Get(), durationText.Get(),
            durationTextNext.Get(), cooldownText.Get(),       cooldownTextNext.Get()};
}

void TowerBoostPowerUp::RefreshPowerUpAfterPurchase() {
    // The bonus is read whenever the power-up acts; the duration and cooldown are handed over.
    if (PowerUp* p = FindPowerUp()) p->RefreshParameters(duration, static_cast<float>(cooldown), -1);
}

}  // namespace vexgame
