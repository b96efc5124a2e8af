#pragma once
// EnemyLooks: the four shared materials of the enemies' status looks, one per
// EnemyDamageState: the plain look, the icy blue of a slowed enemy, the sickly green of a
// poisoned one and the white flash of a lightning hit. PiecedDamageSystem puts one of them
// on every sprite piece; every enemy shares the same four (they never change).
#include <memory>

#include "game/core/EnemyDamageState.h"

namespace vex {
struct SpriteMaterial;
}

namespace vexgame {

class EnemyLooks {
public:
    using Material = std::shared_ptr<const vex::SpriteMaterial>;

    static const Material& Default();
    static const Material& Frozen();
    static const Material& Poison();
    static const Material& Lightning();
    // The material of a state.
    static const Material& For(EnemyDamageState state);
};

}  // namespace vexgame
