#pragma once
// BaseTower (first shape): the castle at the end of the enemies' path. Its lives are the
// heart gems ("HeartCount"); every enemy that reaches it takes gems through the game
// controller, and a hit that would take the count below zero makes it explode. Used by the
// game controller's SetDamage.
//
// This is a first shape: it keeps the heart count and its key exactly as the castle will,
// and logs where the gems, the camera punch, the hit sounds, the gem-destroyed analytics
// record and the explosion will be. The base-tower issue completes this class.
#include "engine/core/Component.h"

namespace vexgame {

class BaseTower : public vex::Component {
public:
    // Hearts left, 0..5.
    int gemCount = 3;

    // `value` is minus the hearts to take (-1, or -10 for the boss). True while the castle
    // stands; false when the hit explodes it. Either way the count is clamped to 0..5 and stored.
    bool Damage(int value);

protected:
    void Start() override;
};

}  // namespace vexgame
