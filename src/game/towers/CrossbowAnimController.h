#pragma once
// CrossbowAnimController: the arrow tower's crossbow, on the tower object's child "Crossbow".
// It is drawn twice, aiming downward (`down`) and aiming upward (`up`), and exactly one of the
// two shows. On every shot it turns toward the target (mirrored for targets on its left,
// the upward drawing for targets above it), plays the shot animation of the shown drawing
// and recoils (a quick shrink and return). The arrow tower calls it as it fires.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class Animator;
class SpriteRenderer;
}  // namespace vex

namespace vexgame {

class CrossbowAnimController : public vex::Component {
public:
    bool isActive = false;
    vex::Ref<vex::SpriteRenderer> down;
    vex::Ref<vex::SpriteRenderer> up;
    vex::Ref<vex::Animator> downCrossbowAnimator;
    vex::Ref<vex::Animator> upCrossbowAnimator;
    vex::Vector3 targetPosition{};
    // Rest scale of the recoil: the local scale of `down` at set-up.
    vex::Vector3 firsScale{1, 1, 1};
    bool upFlag = false;
    // Which drawing shows now (false: the downward one).
    bool cachedUpFlag = false;

    // Switches both animators on or off with the tower.
    void SetState(bool _isActive);
    // Faces the target, plays the shot animation and recoils.
    void AnimationActivation(vex::Vector3 target);
    // Mirrors toward the target's side and shows the upward or downward drawing.
    void CheckRotation();

protected:
    void Awake() override;
};

}  // namespace vexgame
