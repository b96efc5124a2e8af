/*
 * Turns a look, which is a set of sprite set names, frame rates and a scale, into a drawn body.
 * The constructor builds one animator controller for the front view and one for the side view;
 * Build then creates new objects for each enemy and points their animators at these shared
 * controllers. A controller is handed out as const, because a change to it would show on every
 * body built from it. Build also places the animation and status components where Enemy looks for
 * them.
 */
#include "game/enemies/EnemyBody.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "game/enemies/CharacterAnimationController.h"
#include "game/enemies/EnemyLooks.h"
#include "game/enemies/PiecedDamageSystem.h"

namespace vexgame {

namespace {

// Both the child made in BuildView and the tracks made in ViewController use this name. They must
// stay equal, or the tracks would not reach the renderer.
const char* const kPiece = "Sprite";

// An alpha motion: fully shown, or (for the fallen body) shown for a while, then faded out.
std::vector<vex::MotionKey> Shown() { return {vex::MotionKey{0, {}, 0, {1, 1, 1}, 1}}; }
std::vector<vex::MotionKey> FadingOut() {
    // Alpha holds at 1 until 0.8 s and reaches 0 at 1.4 s, just before Enemy resets the fallen
    // body at 1.5 s.
    return {vex::MotionKey{0, {}, 0, {1, 1, 1}, 1}, vex::MotionKey{0.8f, {}, 0, {1, 1, 1}, 1},
            vex::MotionKey{1.4f, {}, 0, {1, 1, 1}, 0}};
}

// Builds one view: an Animator over the piece "Sprite", shown by default in its idle pose.
vex::GameObject* BuildView(vex::Transform* body, const char* name,
                           const std::shared_ptr<const vex::AnimatorController>& controller, bool active) {
    vex::GameObject* view = vex::GameObject::Create(name, body);
    vex::GameObject* piece = vex::GameObject::Create(kPiece, view->transform());
    auto* renderer = piece->AddComponent<vex::SpriteRenderer>();
    // Takes the first frame of the first state, which ViewController makes the idle pose. An empty
    // sprite set leaves the renderer without a sprite.
    if (!controller->states.empty() && !controller->states.front().tracks.empty()) {
        const auto& frames = controller->states.front().tracks.front().frames;
        if (!frames.empty()) renderer->SetSprite(frames.front());
    }
    view->AddComponent<vex::Animator>()->SetController(controller);
    view->SetActive(active);
    return view;
}

}  // namespace

EnemyBody::EnemyBody(EnemyBodyLook look) : look_(std::move(look)) {
    // A look without attack frames shows its walk frames while attacking, though at
    // attackFrameRate. Soldiers rely on this.
    auto attackOr = [this](const std::string& attack, const std::string& walk) { return attack.empty() ? walk : attack; };
    front_ = ViewController("EnemyFront", look_.frontWalk, attackOr(look_.frontAttack, look_.frontWalk), look_.die,
                            look_.walkFrameRate, look_.attackFrameRate);
    side_ = ViewController("EnemySide", look_.sideWalk, attackOr(look_.sideAttack, look_.sideWalk), look_.die,
                           look_.walkFrameRate, look_.attackFrameRate);
}

EnemyBodyLook EnemyBody::Soldier(char variant) {
    // The letter goes straight into the set names: 'a' gives "soldier_a_front_walk",
    // "soldier_a_side_walk" and "soldier_a_die". It is not checked against the catalogue.
    const std::string v(1, variant);
    EnemyBodyLook look;
    look.frontWalk = "soldier_" + v + "_front_walk";
    look.sideWalk = "soldier_" + v + "_side_walk";
    look.die = "soldier_" + v + "_die";
    look.scale = 1.0f;
    return look;
}

EnemyBodyLook EnemyBody::Minion() {
    EnemyBodyLook look;
    look.frontWalk = "minion_front_walk";
    look.sideWalk = "minion_side_walk";
    look.frontAttack = "minion_front_attack";
    look.sideAttack = "minion_side_attack";
    look.die = "minion_die";
    // Drawn slightly smaller than the soldiers and the boss, which use 1.0.
    look.scale = 0.95f;
    return look;
}

EnemyBodyLook EnemyBody::Boss() {
    EnemyBodyLook look;
    look.frontWalk = "boss_front_walk";
    look.sideWalk = "boss_side_walk";
    look.frontAttack = "boss_front_attack";
    look.sideAttack = "boss_side_attack";
    look.die = "boss_die";
    // Slower steps than the default of 8 frames per second.
    look.walkFrameRate = 6;
    look.scale = 1.0f;
    return look;
}

// Builds the state machine of one view. Idle must be added first, because BuildView takes its
// starting sprite from the first state.
std::shared_ptr<const vex::AnimatorController> EnemyBody::ViewController(const std::string& name,
                                                                         const std::string& walkSet,
                                                                         const std::string& attackSet,
                                                                         const std::string& dieSet,
                                                                         float walkFrameRate, float attackFrameRate) {
    auto c = std::make_shared<vex::AnimatorController>(name);
    // "Spawn" and "spawn" are two separate triggers, and each has its own transition below.
    c->AddInt("Direction").AddBool("Walk").AddBool("Attack").AddTrigger("Spawn").AddTrigger("spawn").AddTrigger("Death");

    const std::vector<vex::Sprite*>& walkFrames = vex::Sprites::GetSet(walkSet);
    std::vector<vex::Sprite*> idle;
    // The idle pose is the first walk frame alone. An empty walk set gives an idle state without
    // frames.
    if (!walkFrames.empty()) idle.push_back(walkFrames.front());
    // Idle, Walk and Attack each hold alpha at 1, so a reused body becomes visible again after the
    // fade of its last death.
    c->AddState("Idle").AddFrames(idle, 1, kPiece).AddMotion(Shown(), vex::kMotionAlpha, kPiece);
    c->AddState("Walk").AddFrames(walkSet, walkFrameRate, kPiece).AddMotion(Shown(), vex::kMotionAlpha, kPiece);
    c->AddState("Attack").AddFrames(attackSet, attackFrameRate, kPiece).AddMotion(Shown(), vex::kMotionAlpha, kPiece);
    // Does not loop, so the body stays faded out at the end instead of appearing again.
    c->AddState("Death")
        .AddFrames(dieSet, 4, kPiece)
        .AddMotion(FadingOut(), vex::kMotionAlpha, kPiece)
        .SetLoop(false);
    c->defaultState = "Idle";

    // Death first: it wins over anything pending in the same frame (a fallen body does not
    // fall again). A spawn (either trigger) restarts the idle pose, even from the idle pose
    // itself, so it is used up.
    c->AddTransition("", "Death").If("Death");
    // Death has no transition of its own to a living state, so a spawn trigger is the only way
    // back for a reused body.
    c->AddTransition("", "Idle").If("Spawn").canTransitionToSelf = true;
    c->AddTransition("", "Idle").If("spawn").canTransitionToSelf = true;
    c->AddTransition("Idle", "Attack").If("Attack");
    // With both flags set, Attack wins: Idle goes to Attack by the line above, and this one is
    // barred.
    c->AddTransition("Idle", "Walk").If("Walk").IfNot("Attack");
    c->AddTransition("Walk", "Attack").If("Attack");
    c->AddTransition("Walk", "Idle").IfNot("Walk");
    // Leaving Attack needs its flag cleared; the Walk flag then picks between walking on and
    // standing idle, so the two conditions never hold together.
    c->AddTransition("Attack", "Walk").IfNot("Attack").If("Walk");
    c->AddTransition("Attack", "Idle").IfNot("Attack").IfNot("Walk");
    return c;
}

vex::GameObject* EnemyBody::Build(vex::Transform* enemy) const {
    vex::ConstructionScope scope;
    // Enemy reads its components from child 0, so this must be created before any other child of
    // the enemy.
    vex::GameObject* body = vex::GameObject::Create("Body", enemy);
    body->transform()->SetLocalScale({look_.scale, look_.scale, 1});
    body->AddComponent<vex::SortingGroup>();

    // Only the front view starts active, so the two views are not drawn over each other.
    vex::GameObject* front = BuildView(body->transform(), "Front", front_, true);
    vex::GameObject* side = BuildView(body->transform(), "Side", side_, false);

    auto* animation = body->AddComponent<CharacterAnimationController>();
    animation->canFlipable = look_.canFlipable;
    animation->directions = {front, side};

    // Sits on the body beside the animation controller, since Enemy::statusEffects searches that
    // object.
    auto* status = body->AddComponent<PiecedDamageSystem>();
    // These are shared pointers to the same four looks for every body, not copies.
    status->defaultMaterial = EnemyLooks::Default();
    status->frozenMaterial = EnemyLooks::Frozen();
    status->poisonMaterial = EnemyLooks::Poison();
    status->lightningMaterial = EnemyLooks::Lightning();
    return body;
}

}  // namespace vexgame
