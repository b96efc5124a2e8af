#pragma once
// The rows of the four power-up level tables ("XML/PowerUps/..."), read by XmlParser. Row k
// (from 0) holds the figures of level k + 2 and the gem price of going from level k + 1 to
// k + 2. Despite their names the first three fields are the level's absolute figures.
namespace vexgame {

struct MeteorLevelUpgrades {
    // Damage multiplier (1.25 = 125 %).
    float extraDamageBonus = 1.0f;
    // Range multiplier, shown in metres.
    float extraRange = 1.0f;
    // Cooldown in seconds.
    int extraCooldown = 0;
    int upgradeCost = 0;
};

struct ArrowRainLevelUpgrades {
    float extraDamageBonus = 1.0f;
    // Effect length in seconds.
    float extraDuration = 0.0f;
    int extraCooldown = 0;
    int upgradeCost = 0;
};

struct LightningLevelUpgrades {
    float extraDamageBonus = 1.0f;
    float extraDuration = 0.0f;
    int extraCooldown = 0;
    int upgradeCost = 0;
};

struct TowerBoostLevelUpgrades {
    // Tower speed bonus; the towers get twice this as their speed factor.
    float extraSpeedBonus = 0.5f;
    float extraDuration = 0.0f;
    int extraCooldown = 0;
    int upgradeCost = 0;
};

}  // namespace vexgame
