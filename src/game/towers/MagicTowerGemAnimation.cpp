/*
 * Starts two endless yoyo tweens of one second each way, both relative, so glow and crystal swing
 * from the scale and position they were placed with.
 */
#include "game/towers/MagicTowerGemAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace vexgame {

void MagicTowerGemAnimation::Start() {
    if (vex::Transform* glow = shadow.Get())
        vex::TransformTweens::Scale(glow, vex::Vector3{0.02f, 0.02f, 0.0f}, 1.0f)
            .SetRelative()
            .SetLoops(-1, vex::LoopType::Yoyo);
    vex::TransformTweens::LocalMove(transform(), vex::Vector3{0.0f, 0.1f, 0.0f}, 1.0f)
        .SetRelative()
        .SetLoops(-1, vex::LoopType::Yoyo);
}

}  // namespace vexgame
