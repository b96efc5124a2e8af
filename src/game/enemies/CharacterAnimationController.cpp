/*
 * Sends each state change to both animators and also records it in four flags, since a hidden view
 * may not play what it is sent. When the direction changes, CheckDirection switches the views and
 * replays the flags on the one now shown. The state operations and CheckDirection begin with
 * SetUp, so they also work before Awake has run. The sprite lists are gathered separately, on
 * demand, by walking both views.
 */
#include "game/enemies/CharacterAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace vexgame {

namespace {
constexpr int kFront = 0;
constexpr int kSide = 1;
}  // namespace

void CharacterAnimationController::Awake() { SetUp(); }

void CharacterAnimationController::SetUp() {
    // The views may be wired after the component was added, so a missing animator is
    // looked for again; the scale is the one of the first set-up.
    for (int i = 0; i < 2; ++i)
        if (!animators[i])
            if (vex::GameObject* view = directions[i].Get()) animators[i] = view->GetComponent<vex::Animator>();
    // The scale is taken only once because CheckDirection may later mirror the body; a negative x
    // captured then would swap left and right.
    if (setUp_) return;
    setUp_ = true;
    vex::Vector3 scale = transform()->localScale();
    firstScale = {scale.x, scale.y};
}

void CharacterAnimationController::SetTriggerForAnimation(std::string_view triggerName) {
    for (auto& animator : animators)
        if (vex::Animator* a = animator.Get()) a->SetTrigger(triggerName);
}

void CharacterAnimationController::SetBoolForAnimation(std::string_view paramater, bool value) {
    for (auto& animator : animators)
        if (vex::Animator* a = animator.Get()) a->SetBool(paramater, value);
}

void CharacterAnimationController::SpawnAndIdle() {
    SetUp();
    // A death that a pooled (inactive) view never played must not follow the new spawn.
    for (auto& animator : animators)
        if (vex::Animator* a = animator.Get()) a->ResetTrigger("Death");
    SetTriggerForAnimation("Spawn");
    SetBoolForAnimation("Walk", false);
    SetBoolForAnimation("Attack", false);
    walk = false;
    death = false;
    // Stays true through Walk and Attack and is cleared only by Death, so a view first shown in
    // mid-walk still gets its spawn trigger.
    spawn = true;
    attack = false;
}

void CharacterAnimationController::Walk() {
    SetUp();
    SetBoolForAnimation("Walk", true);
    walk = true;
}

void CharacterAnimationController::Attack() {
    SetUp();
    SetBoolForAnimation("Walk", false);
    SetBoolForAnimation("Attack", true);
    walk = false;
    death = false;
    spawn = true;
    attack = true;
}

void CharacterAnimationController::Death() {
    SetUp();
    // Likewise a spawn still pending on a view must not undo the death.
    for (auto& animator : animators)
        if (vex::Animator* a = animator.Get()) {
            // Both spellings are cleared because SpawnAndIdle fires "Spawn" while the replay in
            // CheckDirection fires "spawn".
            a->ResetTrigger("Spawn");
            a->ResetTrigger("spawn");
        }
    SetBoolForAnimation("Walk", false);
    SetBoolForAnimation("Attack", false);
    SetTriggerForAnimation("Death");
    walk = false;
    // The state operations never leave death and spawn both true, so a replay fires at most one of
    // the two triggers.
    death = true;
    spawn = false;
    attack = false;
}

void CharacterAnimationController::SetDirection(int _direction) {
    direction = _direction;
    CheckDirection();
}

void CharacterAnimationController::CheckDirection() {
    SetUp();
    // The starting value 10 matches no real direction, so the first call applies even the front
    // view. Later calls with an unchanged direction stop here and do not fire the triggers again.
    if (direction == cachedDirection) return;
    const bool side = direction != 0;
    if (vex::GameObject* front = directions[kFront].Get()) front->SetActive(!side);
    if (vex::GameObject* sideView = directions[kSide].Get()) sideView->SetActive(side);
    if (canFlipable) {
        vex::Vector3 scale = transform()->localScale();
        // Computed from the first scale, not the current one, so repeated turns cannot flip it
        // twice: with a first x of 0.8, direction -1 gives -0.8, while 0 and 1 give 0.8.
        const float x = direction == -1 ? -firstScale.x : firstScale.x;
        transform()->SetLocalScale({x, firstScale.y, scale.z});
    }
    for (auto& animator : animators)
        if (vex::Animator* a = animator.Get()) a->SetInteger("Direction", direction);
    cachedDirection = direction;

    // Runs after the views are switched, so the triggers reach an active view. Turning from left
    // to right replays the state too, although the side view was already showing.
    if (vex::Animator* shown = animators[side ? kSide : kFront].Get()) {
        shown->SetBool("Walk", walk);
        shown->SetBool("Attack", attack);
        if (death) shown->SetTrigger("Death");
        if (spawn) shown->SetTrigger("spawn");
    }
}

const CharacterAnimationController::SpriteList& CharacterAnimationController::GetAllSprites() {
    // A flag marks the list as built, so an empty result is kept as well. Both views must be wired
    // and complete before the first call, as pieces added afterwards are not picked up.
    if (!spritesBuilt_) {
        spritesBuilt_ = true;
        frontSprites.clear();
        sideSprites.clear();
        if (vex::GameObject* front = directions[kFront].Get()) GetInnerSprites(frontSprites, front->transform());
        if (vex::GameObject* side = directions[kSide].Get()) GetInnerSprites(sideSprites, side->transform());
        allSprites.clear();
        allSprites.reserve(frontSprites.size() + sideSprites.size());
        allSprites.insert(allSprites.end(), frontSprites.begin(), frontSprites.end());
        allSprites.insert(allSprites.end(), sideSprites.begin(), sideSprites.end());
    }
    return allSprites;
}

// The walk does not test whether an object is active, so the pieces of the hidden view are listed
// too.
void CharacterAnimationController::GetInnerSprites(SpriteList& targetSpriteList, vex::Transform* targetTransform) {
    if (!targetTransform) return;
    if (auto* renderer = targetTransform->gameObject()->GetComponent<vex::SpriteRenderer>())
        targetSpriteList.emplace_back(renderer);
    for (int i = 0; i < targetTransform->childCount(); ++i) GetInnerSprites(targetSpriteList, targetTransform->GetChild(i));
}

}  // namespace vexgame
