/*
 * Swells a badge to 1.4 times normal size and back twice, unless hidden or already tweening.
 */
#include "game/ui/BadgePulse.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace vexgame {
namespace {
constexpr float kScale = 1.4f;
constexpr float kTime = 0.1f;
constexpr int kLoops = 4;
}  // namespace

void BadgePulse::Set(vex::GameObject* badge, bool state) {
    if (!badge) return;
    vex::Transform* t = badge->transform();
    if (state) {
        if (!badge->activeSelf() || vex::Tweens::IsTweening(t)) return;
        vex::TransformTweens::Scale(t, kScale, kTime).SetLoops(kLoops, vex::LoopType::Yoyo).SetUnscaled();
    } else {
        // Killed first, since a tween still running would overwrite the restored scale on its next
        // step.
        vex::Tweens::KillAll(t);
        t->SetLocalScale({1, 1, 1});
    }
}

}  // namespace vexgame
