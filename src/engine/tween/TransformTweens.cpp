/*
 * Builds ready-made tweens for a Transform by handing the Tweens factories a getter and a setter
 * lambda for one property, then passing the result through Own. The lambdas hold the raw Transform
 * pointer and use it without a check, so it must not be null. Whole-vector versions write all
 * three components at each step, while the single-axis ones change one and keep the other two.
 * Position, rotation and path tweens come in world and local forms, and punches and shakes use the
 * local properties.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Transform.h"

namespace vex {
namespace {

// Every shortcut animates `t` itself: it is the key for kill and is-tweening, and its
// destruction ends the tween.
Tween Own(Tween tween, Transform* t) {
    // The link matters for memory as well: the lambdas keep a plain pointer to t, and a tween that
    // outlived it would call through a dangling one.
    tween.SetTarget(t).SetLink(Ref<Object>(t));
    return tween;
}

}  // namespace

Tween TransformTweens::Move(Transform* t, Vector3 end, float duration) {
    // The start is passed as a getter, not a value, so it can be read when the tween begins and
    // not when it is built. In a sequence this lets one move chain from the end of another.
    return Own(Tweens::To([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, end, duration), t);
}

Tween TransformTweens::MoveX(Transform* t, float x, float duration) {
    return Own(Tweens::To([t] { return t->position().x; },
                          [t](float v) {
                              // Reads the position again at each step, so y and z keep whatever
                              // other code or a MoveY running alongside has written. From (1, 2,
                              // 3), a value of 5 writes (5, 2, 3).
                              Vector3 p = t->position();
                              p.x = v;
                              t->SetPosition(p);
                          },
                          x, duration),
               t);
}

Tween TransformTweens::MoveY(Transform* t, float y, float duration) {
    return Own(Tweens::To([t] { return t->position().y; },
                          [t](float v) {
                              // Only y is replaced, which lets this run together with a MoveX on
                              // the same transform.
                              Vector3 p = t->position();
                              p.y = v;
                              t->SetPosition(p);
                          },
                          y, duration),
               t);
}

Tween TransformTweens::LocalMove(Transform* t, Vector3 end, float duration) {
    // Writes the full local position, so a LocalMoveX or LocalMoveY running at the same time would
    // compete with it for the same components.
    return Own(Tweens::To([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, end,
                          duration),
               t);
}

Tween TransformTweens::LocalMoveX(Transform* t, float x, float duration) {
    return Own(Tweens::To([t] { return t->localPosition().x; },
                          [t](float v) {
                              // A copy taken once at the start would undo changes made to y and z
                              // during the tween, hence the fresh read.
                              Vector3 p = t->localPosition();
                              p.x = v;
                              t->SetLocalPosition(p);
                          },
                          x, duration),
               t);
}

Tween TransformTweens::LocalMoveY(Transform* t, float y, float duration) {
    return Own(Tweens::To([t] { return t->localPosition().y; },
                          [t](float v) {
                              // Same read-change-write as the x version, here keeping x and z.
                              Vector3 p = t->localPosition();
                              p.y = v;
                              t->SetLocalPosition(p);
                          },
                          y, duration),
               t);
}

Tween TransformTweens::Rotate(Transform* t, Vector3 euler, float duration) {
    // The angles travel as a plain Vector3, and nothing here picks the shorter way round: from 350
    // to 10 is a difference of -340, not +20.
    return Own(Tweens::To([t] { return t->eulerAngles(); }, [t](Vector3 e) { t->SetEulerAngles(e); }, euler,
                          duration),
               t);
}

Tween TransformTweens::LocalRotate(Transform* t, Vector3 euler, float duration) {
    // The end value is in local Euler angles, so it must not be mixed with angles read from
    // eulerAngles.
    return Own(Tweens::To([t] { return t->localEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); },
                          euler, duration),
               t);
}

Tween TransformTweens::Scale(Transform* t, Vector3 end, float duration) {
    return Own(Tweens::To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, end, duration),
               t);
}

Tween TransformTweens::Scale(Transform* t, float uniform, float duration) {
    // Only the end is uniform. A transform at (1, 2, 1) scaled to 2 starts from its uneven scale
    // and ends at (2, 2, 2).
    return Scale(t, Vector3{uniform, uniform, uniform}, duration);
}

Tween TransformTweens::ScaleX(Transform* t, float x, float duration) {
    return Own(Tweens::To([t] { return t->localScale().x; },
                          [t](float v) {
                              // Keeps y and z as they are at each step, so ScaleX and ScaleY can
                              // overlap to squash one axis while stretching the other.
                              Vector3 s = t->localScale();
                              s.x = v;
                              t->SetLocalScale(s);
                          },
                          x, duration),
               t);
}

Tween TransformTweens::ScaleY(Transform* t, float y, float duration) {
    return Own(Tweens::To([t] { return t->localScale().y; },
                          [t](float v) {
                              Vector3 s = t->localScale();
                              s.y = v;
                              t->SetLocalScale(s);
                          },
                          y, duration),
               t);
}

Tween TransformTweens::PunchPosition(Transform* t, Vector3 strength, float duration, float vibrato, float elasticity,
                                     bool snapping) {
    // There is no end value, only a strength vector in local position units. Snapping is not a
    // parameter of Punch, so it is set on the finished tween before Own.
    return Own(Tweens::Punch([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); },
                             strength, duration, vibrato, elasticity)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::PunchRotation(Transform* t, Vector3 strength, float duration, float vibrato, float elasticity) {
    // Strength is in local Euler angles, one component for each axis.
    return Own(Tweens::Punch([t] { return t->localEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); },
                             strength, duration, vibrato, elasticity),
               t);
}

Tween TransformTweens::PunchScale(Transform* t, Vector3 strength, float duration, float vibrato, float elasticity) {
    return Own(Tweens::Punch([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, strength,
                             duration, vibrato, elasticity),
               t);
}

Tween TransformTweens::ShakePosition(Transform* t, float duration, Vector3 strength, float vibrato, float randomness,
                                     bool snapping, bool fadeOut) {
    // Duration comes before strength here, the reverse of the punches. Snapping and fadeOut are
    // neighbouring bools that go to different places, SetSnapping and Shake, and swapping them
    // would still compile.
    return Own(Tweens::Shake([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); },
                             duration, strength, vibrato, randomness, fadeOut)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::ShakeRotation(Transform* t, float duration, Vector3 strength, float vibrato, float randomness,
                                     bool fadeOut) {
    // Has no snapping parameter, unlike ShakePosition, so the last bool is fadeOut.
    return Own(Tweens::Shake([t] { return t->localEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); },
                             duration, strength, vibrato, randomness, fadeOut),
               t);
}

Tween TransformTweens::ShakeScale(Transform* t, float duration, Vector3 strength, float vibrato, float randomness,
                                  bool fadeOut) {
    // Strength adds to the scale's own units, so 0.5 is a large shake for a scale of 1 and a small
    // one for a scale of 10.
    return Own(Tweens::Shake([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, duration,
                             strength, vibrato, randomness, fadeOut),
               t);
}

Tween TransformTweens::Path(Transform* t, const std::vector<Vector3>& points, float duration,
                            const PathOptions& options) {
    // The last lambda lets the path turn the transform as well as move it. It takes world Euler
    // angles, to match the world positions of the points.
    return Own(Tweens::Path([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, points, duration,
                            options, [t](Vector3 e) { t->SetEulerAngles(e); }),
               t);
}

Tween TransformTweens::LocalPath(Transform* t, const std::vector<Vector3>& points, float duration,
                                 const PathOptions& options) {
    // Points and angles are both local here; pairing local points with the world angle setter
    // would turn a child of a rotated parent the wrong way.
    return Own(Tweens::Path([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, points,
                            duration, options, [t](Vector3 e) { t->SetLocalEulerAngles(e); }),
               t);
}

}  // namespace vex
