#pragma once
// EnemyBody: builds the drawn part of an enemy template, its first child "Body": a sorting
// group, the CharacterAnimationController and the PiecedDamageSystem (wired with the
// EnemyLooks materials), and the two views "Front" and "Side", each an Animator over the
// sprite piece "Sprite". The views' animators share one controller per view, made once per
// EnemyBody, with the states "Idle", "Walk", "Attack" and "Death" and the parameters the
// animation controller drives ("Direction", "Walk", "Attack", "Spawn", "spawn", "Death").
//
// The enemy templates keep one EnemyBody per look and call Build for every copy:
//     auto body = std::make_shared<EnemyBody>(EnemyBody::Soldier('a'));
//     ... body->Build(enemyObject->transform());   // must be the enemy's first child
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace vex {
class AnimatorController;
class GameObject;
class Transform;
}  // namespace vex

namespace vexgame {

// What one enemy body looks like: sprite sets of the art catalogue for each view and state.
struct EnemyBodyLook {
    std::string frontWalk;    // the walk frames facing the viewer; the first is the idle pose
    std::string sideWalk;     // the walk frames facing right
    std::string frontAttack;  // empty: the walk frames
    std::string sideAttack;   // empty: the walk frames
    std::string die;          // the fallen pose, shown in either view
    float walkFrameRate = 8;
    float attackFrameRate = 6;
    // The body's local scale (the art is drawn at 160 pixels per unit).
    float scale = 1;
    // The side art may be mirrored for walking left.
    bool canFlipable = true;
};

class EnemyBody {
public:
    explicit EnemyBody(EnemyBodyLook look);

    // The looks of the art catalogue: a soldier variant ('a', 'b' or 'c'), the aggressive
    // minion and the boss.
    static EnemyBodyLook Soldier(char variant);
    static EnemyBodyLook Minion();
    static EnemyBodyLook Boss();

    const EnemyBodyLook& look() const { return look_; }
    const std::shared_ptr<const vex::AnimatorController>& frontController() const { return front_; }
    const std::shared_ptr<const vex::AnimatorController>& sideController() const { return side_; }

    // Builds "Body" under the enemy object (call it before adding other children, so it
    // is the first one); returns it.
    vex::GameObject* Build(vex::Transform* enemy) const;

    // The animator of one view over the given frame sets.
    static std::shared_ptr<const vex::AnimatorController> ViewController(const std::string& name,
                                                                         const std::string& walkSet,
                                                                         const std::string& attackSet,
                                                                         const std::string& dieSet,
                                                                         float walkFrameRate,
                                                                         float attackFrameRate);

private:
    EnemyBodyLook look_;
    std::shared_ptr<const vex::AnimatorController> front_;
    std::shared_ptr<const vex::AnimatorController> side_;
};

}  // namespace vexgame
