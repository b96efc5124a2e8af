#pragma once
// BulletType: which projectile a pool holds. It belongs to the projectile pool, which
// re-exports it; the values and their order are those of TowerType, so a tower finds its
// projectile pool by converting its type.
#include "game/core/TowerType.h"

namespace vexgame {

enum class BulletType {
    Arrow = 0,
    Magic = 1,
    Bombard = 2,
    Frozen = 3,
    Poison = 4,
    Magnetic = 5,
};

static_assert(static_cast<int>(BulletType::Magnetic) == static_cast<int>(TowerType::Magnetic) &&
                  static_cast<int>(BulletType::Arrow) == static_cast<int>(TowerType::Arrow),
              "projectile kinds follow the tower types");

constexpr BulletType BulletTypeOf(TowerType type) { return static_cast<BulletType>(static_cast<int>(type)); }

}  // namespace vexgame
