#pragma once
// LightningBolt: the magnetic tower's weapon, on the tower object's "FirePos". A shot draws a
// jagged, flickering bolt whose tip races toward the target for a quarter of a second; then
// it strikes the target with the full damage, gathers up to three more enemies standing
// close together around it (each within 1.0 of an earlier one, breadth first) and sends a
// spark along them that hurts each with half the damage. Every hit is Lightning damage, so
// the enemies get their lightning status. The magnetic tower calls Attack for each shot.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace vex {
class Animator;
class Collider2D;
class LineRenderer;
class Transform;
}  // namespace vex

namespace vexgame {

class Enemy;

class LightningBolt : public vex::Component {
public:
    // Enemies the chain can reach in one jump.
    static constexpr int kChainMax = 4;
    static constexpr float kSparkSpeed = 8.0f;

    // The strike effect at the target (trigger "Anim"); its object shows from the first shot.
    vex::Ref<vex::Animator> splashAnimation;
    vex::Ref<Enemy> targetEnemy;
    int damage = 0;
    vex::Vector3 targetPosition{};
    vex::Ref<vex::LineRenderer> lineRenderer;
    vex::Vector3 startPos{};
    vex::Vector3 endPos{};
    std::vector<vex::Vector3> positions;
    int dotCount = 5;
    float lerpSpeed = 15.0f;
    float attackTimerMax = 0.25f;
    float margin = 0;
    float attackTimer = 0;
    float ratioX = 0, ratioY = 0;
    vex::Vector3 splashMargin{0.0f, -0.2f, 0.0f};
    bool isAttacking = false;
    bool firstAttack = false;
    // The spark that runs along the chain.
    vex::Ref<vex::Transform> splashObject;
    float overlapRange = 1.0f;
    vex::Ref<vex::Transform> targetObject;
    // The chain: the struck enemy first, then the gathered ones in the order found.
    std::vector<vex::Transform*> nearObjects;
    std::vector<vex::Transform*> nextObjects;
    std::vector<vex::Collider2D*> enemies;

    // Starts a bolt toward the enemy; a shot during a growing bolt restarts it.
    void Attack(vex::Vector3 _targetPosition, Enemy* _targetEnemy, int _damage);
    void SetRatio();
    void SetDotPositions();
    void Hit();
    // Gathers the chain breadth first from `from`.
    void Splash(vex::Transform* from);

    // Whether a spark is running along a chain now.
    bool sparkRunning() const { return spark_.IsActive(); }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void TakeStartPos();
    void SparkReached(int waypoint);

    // The enemies and damage of the spark now running (a later shot does not change them).
    std::vector<vex::Ref<vex::Transform>> sparkChain_;
    int sparkDamage_ = 0;
    std::vector<vex::Vector3> sparkPath_;
    vex::Tween spark_;
    bool startTaken_ = false;
};

}  // namespace vexgame
