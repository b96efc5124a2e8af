#pragma once
// Enemy: one walking enemy, an ordinary soldier, an aggressive minion that attacks a barrier,
// or the boss. The spawner gives it its statistics and target through Init; it walks there
// on the navigation map, hits its barrier every attackCooldown seconds or, at the castle
// ("FinishPos"), costs the player a heart through the game controller, takes every blow
// through TakeDamage (towers, power-ups, poison ticks, the game controller), shows a health
// bar and its status looks, dies with its animation and a coin (boss: gem) drop, and 1.5 s
// later raises EnemySpawner::EnemyKilledAction so the wave counts it and the spawner pools it.
//
// The enemy object carries a circle collider on layer 8 (the towers' queries), a NavAgent
// and a ClickToMove (draw order); its first child is the body with the animation controller
// and the status effects, and its child "HealthBar" has the grandchild "HealthBarFilled".
// A child "MinionSprite", when there is one, gets the colour-offset tint of SetColorState.
// A minion hears that its barrier fell through BarrierController::BarrierDestroyed, to which
// each enemy object subscribes once, so a spawn subscribes nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/EnemyDamageState.h"
#include "game/core/IDamagable.h"
#include "game/core/IUnit.h"

namespace vex {
class CircleCollider2D;
class ColorOffset;
class GameObject;
class NavAgent;
class Transform;
}  // namespace vex

namespace vexgame {

class Barrier;
class CharacterAnimationController;
class ClickToMove;
class EnemyStatusEffects;

class Enemy : public vex::Component, public IUnit, public IDamagable {
public:
    // The physics layer towers and power-ups query (mask 256).
    static constexpr int kLayer = 8;
    static constexpr float kHealthBarTime = 2.0f;

    // The pool folder this enemy belongs to (set on the template).
    int id = 1;
    // Alive in the battle and allowed to move; false after Stop and while pooled.
    bool isActive = false;
    // The current destination is the castle ("FinishPos").
    bool moveToFinalPosition = false;
    // Dead: the killing blow landed; damage is ignored.
    bool isDeath = false;
    // Standing at its barrier and hitting it.
    bool isAttacking = false;
    bool isMoving = false;
    // Coins dropped on death (gems for the boss).
    int prize = 0;
    int maxHealth = 10;
    // Time left until the next hit on the barrier.
    float attackCooldownMax = 0;
    // The health bar shows because of recent damage, for damageTimer more seconds.
    bool damageTaken = false;
    float damageTimer = 0;
    // This life has already cost the castle a heart.
    bool damageFlag = false;
    // The barrier it walks to and hits, or none.
    vex::Ref<Barrier> targetBarrier;
    // x: the health fraction shown; y: the filled bar's y scale as first read.
    vex::Vector2 healthBarFilledImageScale{1, 1};

    // IUnit.
    const std::string& unitName() const override { return unitName_; }
    void SetUnitName(std::string value) override { unitName_ = std::move(value); }
    float speed() const override { return speed_; }
    void SetSpeed(float value) override { speed_ = value; }
    int damage() const override { return damage_; }
    void SetDamage(int value) override { damage_ = value; }
    float attackCooldown() const override { return attackCooldown_; }
    void SetAttackCooldown(float value) override { attackCooldown_ = value; }
    // IDamagable.
    int health() const override { return health_; }
    void SetHealth(int value) override { health_ = value; }
    // The one entry for all damage. A killing blow kills without a number or a status;
    // otherwise the health bar shows for 2 s, a number floats up and frozen, poison and
    // lightning blows start their status.
    void TakeDamage(int amount, DamageType damageType) override;
    // Falls: death animation, no collider, the prize drops, and 1.5 s later it is announced.
    void Die() override;

    // Readies a spawned or reused enemy and sends it to its barrier or to "FinishPos".
    void Init(std::string_view _unitName, int _prize, float _speed, int _health, Barrier* _targetBarrier, int _damage,
              float _attackCooldown);
    // After 1.5 s of real time: faces the viewer, resets and raises EnemyKilledAction.
    void DieWithFadeOut();
    // One hit on the target barrier; the next comes attackCooldown later.
    void Attack();
    // Game over: stands still where it is.
    void Stop();
    // Activates (spawn pose) or deactivates the object.
    void SetEnemyState(bool _isActive);
    // Forgets the target barrier, the death, the attack, the health bar and the statuses.
    void ResetEnemy();
    // The target barrier fell: idle for 1 s of game time, then head for "FinishPos".
    void ResetDestination();
    void ResetDestinationWithDelay();
    // The agent's navigation-started and destination-reached events.
    void StartMovement();
    void StopMovement();
    // Half speed while slowed.
    void SetSlowState(bool _isActive);
    // Tints "MinionSprite" through its colour offset (the single-sprite status look).
    void SetColorState(EnemyDamageState enemyDamageState);
    void SetHealthBarState(bool _isActive);
    // The filled bar's width follows health / maxHealth.
    void SetHealthBarFilledImage();

    // The cached parts (found on first use).
    CharacterAnimationController* animationController();
    EnemyStatusEffects* statusEffects();
    vex::NavAgent* agent();
    vex::CircleCollider2D* circleCollider();
    bool healthBarShown() const;
    // The direction the body faces for a walk toward `next` from `from`: 0 (the viewer)
    // when mostly vertical or standing, else +1 right and -1 left.
    static int DirectionFor(vex::Vector2 from, vex::Vector2 next);
    // The castle's "FinishPos" (found once, again when it went away).
    vex::Transform* FinishPos();

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void FindHealthBar();
    void HeadForFinish();
    // Some barrier fell: walk on if it was this enemy's.
    void OnBarrierDestroyed();

    std::string unitName_;
    float speed_ = 0;
    int damage_ = 0;
    float attackCooldown_ = 1.0f;
    int health_ = 10;

    vex::Ref<CharacterAnimationController> animation_;
    vex::Ref<EnemyStatusEffects> status_;
    vex::Ref<vex::ColorOffset> colorOffset_;
    vex::Ref<vex::NavAgent> agent_;
    vex::Ref<vex::CircleCollider2D> collider_;
    vex::Ref<ClickToMove> clickToMove_;
    vex::Ref<vex::GameObject> healthBar_;
    vex::Ref<vex::Transform> healthBarFilled_;
    vex::Ref<vex::Transform> finishPos_;
    bool healthBarFound_ = false;
    bool filledScaleRead_ = false;
    bool agentHooked_ = false;
    // One lasting connection per enemy object to BarrierController::BarrierDestroyed, so
    // spawning a minion at a barrier subscribes nothing new.
    vex::Connection navStarted_, navReached_, barrierFallen_;
    vex::Tween fadeOut_;
    vex::Tween resetDestination_;
};

}  // namespace vexgame
