#pragma once
// CharacterAnimationController: drives an enemy drawn in two views, a front view and a side
// view, each with its own Animator. It keeps both animators in the same logical state
// (spawn/idle, walk, attack, death), shows the view that matches the walking direction,
// mirrors the side view for walking left, and lists every sprite piece for the status
// looks (PiecedDamageSystem). It sits on the enemy's body (its first child); the enemy
// calls the state operations and SetDirection (every 20th frame, and 0 after death).
//
// The views' animators know the integer "Direction", the booleans "Walk" and "Attack" and
// the triggers "Spawn", "spawn" and "Death" (EnemyBody builds such animators).
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class Animator;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace vex

namespace vexgame {

class CharacterAnimationController : public vex::Component {
public:
    using SpriteList = std::vector<vex::Ref<vex::SpriteRenderer>>;

    // The side view may be mirrored for walking left (scene data).
    bool canFlipable = true;
    // Index 0 the front view, 1 the side view (scene data).
    std::array<vex::Ref<vex::GameObject>, 2> directions;
    // The two views' animators, found at set-up.
    std::array<vex::Ref<vex::Animator>, 2> animators;
    // Requested direction: -1 left, 0 front, +1 right.
    int direction = 0;
    // Direction last applied; 10 until the first SetDirection.
    int cachedDirection = 10;
    // The last requested logical state, replayed on the view that becomes visible.
    bool walk = false;
    bool death = false;
    bool spawn = false;
    bool attack = false;
    SpriteList frontSprites;
    SpriteList sideSprites;
    SpriteList allSprites;
    // The body's local scale at set-up.
    vex::Vector2 firstScale{1, 1};

    // Logical states, applied to both animators.
    void SpawnAndIdle();
    void Walk();
    void Attack();
    void Death();
    // Shows the view for the direction (-1 left, 0 front, +1 right) when it changed.
    void SetDirection(int _direction);
    // Every sprite piece, front view first then side view, each depth first; built on the
    // first call, the same list afterwards.
    const SpriteList& GetAllSprites();
    void SetTriggerForAnimation(std::string_view triggerName);
    void SetBoolForAnimation(std::string_view paramater, bool value);
    // Applies `direction` unless it is the one already applied.
    void CheckDirection();
    // Appends the sprite renderers under targetTransform, depth first (own one first).
    void GetInnerSprites(SpriteList& targetSpriteList, vex::Transform* targetTransform);

protected:
    void Awake() override;

private:
    // Finds the animators and remembers the scale, once.
    void SetUp();
    bool setUp_ = false;
    bool spritesBuilt_ = false;
};

}  // namespace vexgame
