/*
 * Runs an enemy's life as flags and timers driven by events. Init resets the object and sets a
 * destination, the agent's events start the walk and turn an arrival into an attack or a castle
 * hit, and FixedUpdate counts down the health bar and the blows. TakeDamage leads to Die, whose
 * delayed call resets the enemy and announces it for reuse. Because the same object lives many
 * times, event connections are made once and Init must run before each new life.
 */
#include "game/enemies/Enemy.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ColorOffset.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundAndMusic.h"
#include "game/currency/CoinPool.h"
#include "game/currency/GemPool.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/enemies/CharacterAnimationController.h"
#include "game/enemies/ClickToMove.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/EnemyStatusEffects.h"
#include "game/run/GameController.h"
#include "game/ui/TextIndicator.h"

namespace vexgame {

namespace {
// Compared with the unit name to give the boss its castle damage of 10 and its gem drop, so the
// name passed to Init must match exactly.
constexpr const char* kBossName = "BOSS";
constexpr const char* kFinishPosName = "FinishPos";
// The direction is planned again on every 20th frame.
constexpr int kDirectionPeriod = 20;
constexpr float kFadeOutTime = 1.5f;
constexpr float kResetDestinationDelay = 1.0f;
}  // namespace

// ---- Cached parts ----

CharacterAnimationController* Enemy::animationController() {
    // Only the first child is searched, so the body must be child 0. A failed search is not
    // remembered and is tried again on the next call.
    if (!animation_ && transform()->childCount() > 0)
        animation_ = transform()->GetChild(0)->gameObject()->GetComponent<CharacterAnimationController>();
    return animation_.Get();
}

EnemyStatusEffects* Enemy::statusEffects() {
    if (!status_ && transform()->childCount() > 0) {
        status_ = transform()->GetChild(0)->gameObject()->GetComponent<EnemyStatusEffects>();
        // The effects learn their enemy here, at the moment they are first found, so other code
        // should reach them through this method and not through status_.
        if (EnemyStatusEffects* status = status_.Get()) status->Activation(this);
    }
    return status_.Get();
}

vex::NavAgent* Enemy::agent() {
    if (!agent_) agent_ = GetComponent<vex::NavAgent>();
    return agent_.Get();
}

vex::CircleCollider2D* Enemy::circleCollider() {
    if (!collider_) collider_ = GetComponent<vex::CircleCollider2D>();
    return collider_.Get();
}

void Enemy::FindHealthBar() {
    if (healthBarFound_) return;
    // Set before the search, so an enemy without a bar is searched only once. A bar added after
    // that is not picked up.
    healthBarFound_ = true;
    if (vex::Transform* bar = transform()->Find("HealthBar")) {
        healthBar_ = bar->gameObject();
        healthBarFilled_ = bar->Find("HealthBarFilled");
    }
}

vex::Transform* Enemy::FinishPos() {
    if (!finishPos_)
        if (vex::GameObject* finish = vex::GameObject::Find(kFinishPosName)) finishPos_ = finish->transform();
    return finishPos_.Get();
}

bool Enemy::healthBarShown() const {
    const vex::GameObject* bar = healthBar_.Get();
    return bar && bar->activeSelf();
}

int Enemy::DirectionFor(vex::Vector2 from, vex::Vector2 next) {
    const vex::Vector2 v = next - from;
    // From (0,0) to (3,-2) the sideways part is larger and positive, giving 1. To (1,-2) it gives
    // 0. An exact diagonal such as (2,2) counts as sideways.
    if (std::fabs(v.y) > std::fabs(v.x) || (v.x == 0 && v.y == 0)) return 0;
    return v.x > 0 ? 1 : -1;
}

// ---- Spawn and reset ----

void Enemy::Init(std::string_view _unitName, int _prize, float _speed, int _health, Barrier* _targetBarrier,
                 int _damage, float _attackCooldown) {
    animationController();
    isActive = true;
    damageFlag = false;
    moveToFinalPosition = false;

    prize = _prize;
    unitName_.assign(_unitName);
    speed_ = _speed;
    maxHealth = _health;
    health_ = _health;
    damage_ = _damage;
    attackCooldown_ = _attackCooldown;
    attackCooldownMax = _attackCooldown;

    vex::NavAgent* navAgent = agent();
    if (navAgent) {
        navAgent->maxSpeed = speed_;
        // A pooled enemy passes through Init again and again. A second connection would run
        // StartMovement and StopMovement twice for each event.
        if (!agentHooked_) {
            agentHooked_ = true;
            navStarted_ = navAgent->OnNavigationStarted.Connect([this] { StartMovement(); });
            navReached_ = navAgent->OnDestinationReached.Connect([this] { StopMovement(); });
        }
    }
    if (!barrierFallen_.connected())
        barrierFallen_ = BarrierController::BarrierDestroyed.Connect([this] { OnBarrierDestroyed(); });
    // Die switched the collider off, so a reused enemy needs it back on to be found by the towers'
    // queries.
    if (vex::CircleCollider2D* collider = circleCollider()) collider->SetEnabled(true);

    // Must come before the target is stored, because ResetEnemy clears targetBarrier.
    ResetEnemy();

    targetBarrier = _targetBarrier;
    if (_targetBarrier) {
        if (navAgent) navAgent->SetDestination(vex::Vector2(_targetBarrier->transform()->position()));
    } else {
        HeadForFinish();
    }
    isMoving = true;
    if (!clickToMove_) clickToMove_ = GetComponent<ClickToMove>();
    if (ClickToMove* order = clickToMove_.Get()) order->ResetSortingOrder();
}

void Enemy::HeadForFinish() {
    vex::Transform* finish = FinishPos();
    // Without a finish point moveToFinalPosition stays as it was, so after Init an arrival cannot
    // cost the castle anything.
    if (!finish) {
        vex::Log::Warning("Enemy: no \"FinishPos\" in the scene to walk to.");
        return;
    }
    if (vex::NavAgent* navAgent = agent()) navAgent->SetDestination(vex::Vector2(finish->position()));
    moveToFinalPosition = true;
}

void Enemy::OnBarrierDestroyed() {
    // A dead enemy, or one whose target stands, is not concerned (as if detached).
    const Barrier* barrier = targetBarrier.Get();
    // The handler is not told which barrier fell, so each enemy checks its own target.
    if (barrier && !barrier->isActive && !isDeath) ResetDestination();
}

void Enemy::ResetEnemy() {
    targetBarrier.Reset();
    // A walk-on still pending from the previous life must not redirect this one.
    resetDestination_.Kill();
    isDeath = false;
    isAttacking = false;
    damageTaken = false;
    SetHealthBarState(false);
    // Uses the cached reference on purpose of cost only: effects that were never looked up have
    // not been started through TakeDamage, so there is nothing to reset.
    if (EnemyStatusEffects* status = status_.Get()) status->Reset();
}

void Enemy::SetEnemyState(bool _isActive) {
    gameObject()->SetActive(_isActive);
    if (!_isActive) return;
    if (CharacterAnimationController* animation = animationController()) animation->SpawnAndIdle();
}

// ---- Walking and attacking ----

void Enemy::StartMovement() {
    // After Stop, a navigation that still begins, for example from a pending walk-on, is halted
    // here at once.
    if (!isActive) {
        if (vex::NavAgent* navAgent = agent()) navAgent->Stop();
        return;
    }
    isMoving = true;
    if (CharacterAnimationController* animation = animationController()) animation->Walk();
    isAttacking = false;
}

// An arrival means one of two things. With a target barrier the enemy starts attacking; with
// moveToFinalPosition set it damages the castle, once per life, since only Init clears damageFlag.
void Enemy::StopMovement() {
    if (targetBarrier && !isDeath) {
        if (CharacterAnimationController* animation = animationController()) animation->Attack();
        isAttacking = true;
        // A full cooldown passes before the first blow lands.
        attackCooldownMax = attackCooldown_;
    }
    if (!damageFlag && moveToFinalPosition) {
        damageFlag = true;  // before the call: the game controller may kill this enemy at once
        if (GameController* game = GameController::instance) game->SetDamage(unitName_ == kBossName ? 10 : 1, this);
    }
}

void Enemy::FixedUpdate() {
    if (isDeath) return;
    const float step = vex::Time::deltaTime();
    if (vex::Time::frameCount() % kDirectionPeriod == 0)
        if (vex::NavAgent* navAgent = agent())
            if (CharacterAnimationController* animation = animationController())
                animation->SetDirection(DirectionFor(vex::Vector2(transform()->position()), navAgent->NextPathPoint()));

    // Each new blow sets the timer back to kHealthBarTime, so the bar hides only after 2 s without
    // damage.
    if (damageTaken && damageTimer > 0) {
        damageTimer -= step;
        if (damageTimer <= 0) {
            damageTaken = false;
            SetHealthBarState(false);
        }
    }

    // With a cooldown of 1 s and steps of 0.02 s, a blow lands about every 50 steps. The cooldown
    // must be above zero, or the countdown never runs and no blow follows.
    if (isAttacking && attackCooldownMax > 0) {
        attackCooldownMax -= step;
        if (attackCooldownMax <= 0) Attack();
    }
}

void Enemy::Attack() {
    // With no target left the blow does nothing, but the cooldown still restarts.
    if (Barrier* barrier = targetBarrier.Get()) barrier->TakeDamage(damage_, DamageType::Normal);
    attackCooldownMax = attackCooldown_;
}

void Enemy::ResetDestination() {
    isMoving = false;
    if (targetBarrier) isAttacking = false;
    // Cleared before the walk to the castle; otherwise StopMovement would take the arrival there
    // for an arrival at the barrier and play the attack.
    targetBarrier.Reset();
    if (isDeath) return;
    // A minion still on its way stands idle too, rather than walking on to the rubble.
    if (vex::NavAgent* navAgent = agent()) navAgent->Stop();
    if (CharacterAnimationController* animation = animationController()) animation->SpawnAndIdle();
    // Keeps at most one walk-on pending and restarts its delay.
    resetDestination_.Kill();
    resetDestination_ = vex::Tweens::DelayedCall(kResetDestinationDelay, [this] { ResetDestinationWithDelay(); })
                            .SetTarget(this)
                            .SetLink(this);
}

void Enemy::ResetDestinationWithDelay() {
    // Die does not cancel the pending walk-on, so an enemy killed during the 1 s wait is caught
    // here.
    if (isDeath) return;
    HeadForFinish();
}

void Enemy::Stop() {
    // Cleared first, so that StartMovement refuses any walk that begins from now on.
    isActive = false;
    if (CharacterAnimationController* animation = animationController()) animation->SpawnAndIdle();
    isAttacking = false;
    if (vex::NavAgent* navAgent = agent()) navAgent->Stop();
}

void Enemy::SetSlowState(bool _isActive) {
    // Always worked out from the unslowed speed_, so repeated slowing does not add up: a speed of
    // 2 becomes 1, stays 1, and returns to 2.
    if (vex::NavAgent* navAgent = agent()) navAgent->maxSpeed = _isActive ? speed_ * 0.5f : speed_;
}

// ---- Damage and death ----

void Enemy::TakeDamage(int amount, DamageType damageType) {
    if (isDeath) return;
    health_ -= amount;
    // Health is not clamped at zero. From 10, a blow of 4 leaves 6 and shows the bar at 0.6; a
    // further blow of 6 or more kills.
    if (health_ <= 0) {
        Die();
        return;
    }
    // The second test brings the bar back if it was hidden while damageTaken was still set.
    if (!damageTaken || !healthBarShown()) {
        damageTaken = true;
        SetHealthBarState(true);
    }
    damageTimer = kHealthBarTime;
    SetHealthBarFilledImage();
    TextIndicator::Damage.Invoke(amount, transform()->position(), true);

    // Reached only by survivors, so a killing blow starts no status. Poison is the one status that
    // is given the size of the blow.
    EnemyStatusEffects* status = statusEffects();
    if (!status) return;
    switch (damageType) {
        case DamageType::Lightning: status->AttackWithLightning(); break;
        case DamageType::Poison: status->AttackWithPoison(amount); break;
        case DamageType::Frozen: status->AttackWithSlow(); break;
        default: break;
    }
}

void Enemy::Die() {
    if (isDeath) return;
    if (SoundAndMusic* audio = SoundAndMusic::instance) audio->PlayRandomDeathSound(0.3f);
    // Set before the drops and the announcement, so a further blow or a second Die call during
    // them is ignored and the prize is paid once.
    isDeath = true;
    vex::Log::Info(unitName_ + " killed.");

    if (vex::NavAgent* navAgent = agent()) navAgent->Stop();
    SetHealthBarState(false);
    if (CharacterAnimationController* animation = animationController()) animation->Death();
    // Takes the body out of the collider queries while it fades.
    if (vex::CircleCollider2D* collider = circleCollider()) collider->SetEnabled(false);

    const vex::Vector3 position = transform()->position();
    if (unitName_ == kBossName) GemPool::GemDropAction.Invoke(prize, position, false);
    else CoinPool::CoinDropAction.Invoke(prize, position, false);
    DieWithFadeOut();
}

void Enemy::DieWithFadeOut() {
    vex::Log::Info("DieWithFadeOut1");
    fadeOut_.Kill();
    fadeOut_ = vex::Tweens::DelayedCall(
                   kFadeOutTime,
                   [this] {
                       // The order matters: the reset comes before the event, so listeners receive
                       // an enemy with isDeath already false and no target, ready to be pooled.
                       // The body turns to the viewer first.
                       if (CharacterAnimationController* animation = animationController()) animation->SetDirection(0);
                       ResetEnemy();
                       EnemySpawner::EnemyKilledAction.Invoke(this);
                   },
                   true)
                   .SetTarget(this)
                   .SetLink(this);
    vex::Log::Info("DieWithFadeOut2");
}

// ---- Health bar and tint ----

void Enemy::SetHealthBarState(bool _isActive) {
    FindHealthBar();
    // Touches the object only when its state really changes, as this is called on every reset.
    if (vex::GameObject* bar = healthBar_.Get(); bar && bar->activeSelf() != _isActive) bar->SetActive(_isActive);
}

void Enemy::SetHealthBarFilledImage() {
    FindHealthBar();
    vex::Transform* filled = healthBarFilled_.Get();
    if (!filled) return;
    // The y scale set on the template is read once and written back unchanged, so only the width
    // follows the health.
    if (!filledScaleRead_) {
        filledScaleRead_ = true;
        healthBarFilledImageScale.y = filled->localScale().y;
    }
    // Health 6 of 10 gives 0.6. A maxHealth of zero gives an empty bar instead of a division by
    // zero.
    healthBarFilledImageScale.x = maxHealth > 0 ? static_cast<float>(health_) / static_cast<float>(maxHealth) : 0.0f;
    filled->SetLocalScale({healthBarFilledImageScale.x, healthBarFilledImageScale.y, 1});
}

void Enemy::SetColorState(EnemyDamageState enemyDamageState) {
    if (!colorOffset_) {
        vex::Transform* sprite = transform()->Find("MinionSprite");
        // Enemies without this child simply get no tint.
        if (!sprite) return;
        vex::GameObject* go = sprite->gameObject();
        vex::ColorOffset* offset = go->GetComponent<vex::ColorOffset>();
        colorOffset_ = offset ? offset : go->AddComponent<vex::ColorOffset>();
    }
    vex::ColorOffset* offset = colorOffset_.Get();
    switch (enemyDamageState) {
        case EnemyDamageState::Normal: offset->SetOffset(0, 0, 0); break;
        case EnemyDamageState::Slowed: offset->SetOffset(0, 0.3f, 0.4f); break;
        case EnemyDamageState::Poisoned: offset->SetOffset(0, 0.25f, 0); break;
        case EnemyDamageState::LightningHit: offset->SetOffset(0.3f, 0.3f, 0.3f); break;
    }
    // The normal look needs no offset, so the component is switched off as well as zeroed.
    offset->SetEnabled(enemyDamageState != EnemyDamageState::Normal);
}

void Enemy::OnDestroy() {
    // The connected lambdas hold a bare this pointer, and the barrier event is static and outlives
    // the enemy, so all of them must be cut before the object goes.
    navStarted_.Disconnect();
    navReached_.Disconnect();
    barrierFallen_.Disconnect();
    fadeOut_.Kill();
    resetDestination_.Kill();
}

}  // namespace vexgame
