#include "game/powerups/MeteorPowerUp.h"

#include "engine/core/Log.h"
#include "game/powerups/PowerUp.h"
#include "game/towers/XmlParser.h"

namespace vexgame {

void MeteorPowerUp::LevelUp(int extraLevel) {
    vex::Log::Info("Level Up SubClass");
    BuyLevel(extraLevel);
}

void MeteorPowerUp::LevelUpMultiple(int extraLevel) { UpgradablePowerUp::LevelUp(extraLevel); }

void MeteorPowerUp::SetUpgradeValues(const XmlParser& parser) {
    upgrades = parser.GetMeteorLevelUpgrades();
    maxLevel = static_cast<int>(upgrades.size());
}

UpgradablePowerUp::Figures MeteorPowerUp::CurrentFigures() const { return {damageBonus, range, cooldown}; }

void MeteorPowerUp::ApplyFigures(const Figures& figures) {
    damageBonus = figures.bonus;
    range = figures.second;
    cooldown = figures.cooldown;
}

int MeteorPowerUp::RowCount() const { return static_cast<int>(upgrades.size()); }

UpgradablePowerUp::Figures MeteorPowerUp::RowFigures(int row) const {
    const MeteorLevelUpgrades& r = upgrades[static_cast<size_t>(row)];
    return {r.extraDamageBonus, r.extraRange, r.extraCooldown};
}

int MeteorPowerUp::RowUpgradeCost(int row) const { return upgrades[static_cast<size_t>(row)].upgradeCost; }

UpgradablePowerUp::FigureTexts MeteorPowerUp::Texts() const {
    return {damageBonusText.Get(), damageBonusTextNext.Get(), rangeText.Get(),
            rangeTextNext.Get(),   cooldownText.Get(),        cooldownTextNext.Get()};
}

void MeteorPowerUp::RefreshPowerUpAfterPurchase() {
    // The bonus and the range are read at each strike; only the cooldown is handed over.
    if (PowerUp* p = FindPowerUp()) p->RefreshParameters(-1, static_cast<float>(cooldown), -1);
}

}  // namespace vexgame
