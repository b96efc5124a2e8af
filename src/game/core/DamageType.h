#pragma once
// DamageType: what kind of blow a hit is, the second argument of every TakeDamage. Towers,
// projectiles and power-ups pass it; enemies pick their hit effect and status effect by it.
namespace vexgame {

enum class DamageType {
    Normal = 0,
    Arrow = 1,
    Magic = 2,
    Bombard = 3,
    Frozen = 4,
    Poison = 5,
    Lightning = 6,
};

}  // namespace vexgame
