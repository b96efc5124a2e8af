#include "game/powerups/ArrowRainPowerUp.h"

#include "game/powerups/PowerUp.h"
#include "game/towers/XmlParser.h"

namespace vexgame {

void ArrowRainPowerUp::LevelUp(int extraLevel) { BuyLevel(extraLevel); }

void ArrowRainPowerUp::SetUpgradeValues(const XmlParser& parser) {
    upgrades = parser.GetArrowRainLevelUpgrades();
    maxLevel = static_cast<int>(upgrades.size());
}

UpgradablePowerUp::Figures ArrowRainPowerUp::CurrentFigures() const { return {damageBonus, duration, cooldown}; }

void ArrowRainPowerUp::ApplyFigures(const Figures& figures) {
    damageBonus = figures.bonus;
    duration = figures.second;
    cooldown = figures.cooldown;
}

int ArrowRainPowerUp::RowCount() const { return static_cast<int>(upgrades.size()); }

UpgradablePowerUp::Figures ArrowRainPowerUp::RowFigures(int row) const {
    const ArrowRainLevelUpgrades& r = upgrades[static_cast<size_t>(row)];
    return {r.extraDamageBonus, r.extraDuration, r.extraCooldown};
}

int ArrowRainPowerUp::RowUpgradeCost(int row) const { return upgrades[static_cast<size_t>(row)].upgradeCost; }

UpgradablePowerUp::FigureTexts ArrowRainPowerUp::Texts() const {
    return {damageBonusText.Get(), damageBonusTextNext.Get(), durationText.Get(),
            durationTextNext.Get(), cooldownText.Get(),       cooldownTextNext.Get()};
}

void ArrowRainPowerUp::RefreshPowerUpAfterPurchase() {
    // The bonus is read whenever the power-up acts; the duration and cooldown are handed over.
    if (PowerUp* p = FindPowerUp()) p->RefreshParameters(duration, static_cast<float>(cooldown), -1);
}

}  // namespace vexgame
