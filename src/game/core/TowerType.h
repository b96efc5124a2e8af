#pragma once
// TowerType: the six kinds of tower. It belongs to the tower controller, which re-exports it
// (`using TowerType = vexgame::TowerType;`); it lives here because the projectile pools, the
// unlocks, the saved tower records and the analytics all name towers by it. A tower type's
// unitName is the name of its value, so TowerTypeName and TowerTypeFromName convert.
#include <optional>
#include <string_view>

namespace vexgame {

enum class TowerType {
    Arrow = 0,
    Magic = 1,
    Bombard = 2,
    Frozen = 3,
    Poison = 4,
    Magnetic = 5,
};

inline constexpr int kTowerTypeCount = 6;

// "Arrow", "Magic", "Bombard", "Frozen", "Poison", "Magnetic"; empty for a value out of range.
constexpr std::string_view TowerTypeName(TowerType type) {
    switch (type) {
        case TowerType::Arrow: return "Arrow";
        case TowerType::Magic: return "Magic";
        case TowerType::Bombard: return "Bombard";
        case TowerType::Frozen: return "Frozen";
        case TowerType::Poison: return "Poison";
        case TowerType::Magnetic: return "Magnetic";
    }
    return {};
}

// The type whose name is exactly `name`, or nothing.
constexpr std::optional<TowerType> TowerTypeFromName(std::string_view name) {
    for (int i = 0; i < kTowerTypeCount; ++i)
        if (TowerTypeName(static_cast<TowerType>(i)) == name) return static_cast<TowerType>(i);
    return std::nullopt;
}

}  // namespace vexgame
