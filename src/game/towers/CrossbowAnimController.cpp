/*
 * Turns the crossbow toward a target and gives it a short kick by scaling. AnimationActivation
 * stores the target and runs CheckRotation first, because the upFlag set there picks the animator
 * that gets the trigger and the recoil. The rest scale read in Awake is what an interrupted recoil
 * is put back to.
 */
#include "game/towers/CrossbowAnimController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace vexgame {

namespace {
constexpr vex::Vector3 kRecoil{-0.1f, -0.1f, 0.0f};
constexpr float kRecoilTime = 0.1f;
}  // namespace

void CrossbowAnimController::Awake() {
    if (vex::SpriteRenderer* d = down.Get()) firsScale = d->transform()->localScale();
}

void CrossbowAnimController::SetState(bool _isActive) {
    isActive = _isActive;
    if (vex::Animator* a = downCrossbowAnimator.Get()) a->SetEnabled(_isActive);
    if (vex::Animator* a = upCrossbowAnimator.Get()) a->SetEnabled(_isActive);
}

void CrossbowAnimController::AnimationActivation(vex::Vector3 target) {
    targetPosition = target;
    CheckRotation();
    vex::Animator* animator = upFlag ? upCrossbowAnimator.Get() : downCrossbowAnimator.Get();
    if (!animator) return;
    animator->SetTrigger("Anim");
    vex::Transform* t = animator->transform();
    if (vex::Tweens::IsTweening(t)) {
        // The recoil is relative to the scale it starts from, so a shot during a running one must
        // first restore the rest scale; otherwise quick fire would leave the crossbow smaller each
        // time.
        vex::Tweens::KillAll(t);
        t->SetLocalScale(firsScale);
    }
    // Two yoyo loops of 0.1 s each: a scale of 1.0 goes to 0.9 and is back at 1.0 after 0.2 s.
    vex::TransformTweens::Scale(t, kRecoil, kRecoilTime).SetRelative().SetLoops(2, vex::LoopType::Yoyo);
}

void CrossbowAnimController::CheckRotation() {
    const vex::Vector3 here = transform()->position();
    vex::SpriteRenderer* d = down.Get();
    vex::SpriteRenderer* u = up.Get();
    const bool flip = targetPosition.x <= here.x;
    if (d && d->flipX() != flip) {
        d->SetFlipX(flip);
        if (u) u->SetFlipX(flip);
    }
    upFlag = targetPosition.y > here.y;
    if (upFlag != cachedUpFlag) {
        if (u) u->SetEnabled(upFlag);
        if (d) d->SetEnabled(!upFlag);
        cachedUpFlag = upFlag;
    }
}

}  // namespace vexgame
