#pragma once
// TransformTweens: the tween shortcuts for transforms (moves, rotations, scales, punches,
// shakes and paths) used by the towers, projectiles, pickups, panels and the camera. Every
// shortcut targets the Transform itself (so Tweens::KillAll(transform) and
// Tweens::IsTweening(transform) find it) and is linked to it (a destroyed object's tweens
// die silently). Rotations work on Euler angles in degrees; z is the 2D rotation.
//
// Adding shortcuts for another module (a sprite's colour or alpha, an image's fill, a UI
// size, a source's volume) follows the same three steps, in that module's own folder
// (e.g. render/RenderTweens.h): build the tween with the generic Tweens::To over a getter
// and a setter of the property, set the component as target, and link it:
//
//     Tween RenderTweens::Fade(SpriteRenderer* r, float alpha, float duration) {
//         return Tweens::To([r] { return r->color().a; },
//                           [r](float a) { Color c = r->color(); c.a = a; r->SetColor(c); },
//                           alpha, duration)
//             .SetTarget(r)
//             .SetLink(r);
//     }
//
// Keep captures to a pointer or two, so creating the tween stays cheap.
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace vex {

class Transform;

class TransformTweens {
public:
    // World position.
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween MoveX(Transform* t, float x, float duration);
    static Tween MoveY(Transform* t, float y, float duration);
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween LocalMoveX(Transform* t, float x, float duration);
    static Tween LocalMoveY(Transform* t, float y, float duration);

    // World and local Euler angles.
    static Tween Rotate(Transform* t, Vector3 euler, float duration);
    static Tween LocalRotate(Transform* t, Vector3 euler, float duration);

    // Local scale.
    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, float uniform, float duration);
    static Tween ScaleX(Transform* t, float x, float duration);
    static Tween ScaleY(Transform* t, float y, float duration);

    // Local position, local Euler angles and local scale (see Tweens::Punch).
    static Tween PunchPosition(Transform* t, Vector3 strength, float duration, float vibrato = 10.0f,
                               float elasticity = 1.0f, bool snapping = false);
    static Tween PunchRotation(Transform* t, Vector3 strength, float duration, float vibrato = 10.0f,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform* t, Vector3 strength, float duration, float vibrato = 10.0f,
                            float elasticity = 1.0f);

    // Local position, local Euler angles and local scale (see Tweens::Shake).
    static Tween ShakePosition(Transform* t, float duration, Vector3 strength, float vibrato = 10.0f,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, Vector3 strength, float vibrato = 10.0f,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, Vector3 strength, float vibrato = 10.0f,
                            float randomness = 90.0f, bool fadeOut = true);

    // Along a path in world space (orienting the world rotation) or in the parent's space
    // (local position and local rotation), starting from where the transform is.
    static Tween Path(Transform* t, const std::vector<Vector3>& points, float duration, const PathOptions& options = {});
    static Tween LocalPath(Transform* t, const std::vector<Vector3>& points, float duration,
                           const PathOptions& options = {});
};

}  // namespace vex
