/*
 * Grows a jittered line toward an enemy, strikes it and passes part of the damage along a chain of
 * neighbours. Attack just arms the state; FixedUpdate then moves the tip, redraws the dots and,
 * once attackTimer runs out, calls Hit. Hit deals the full damage, has Splash fill nearObjects,
 * and copies that chain into sparkChain_ and sparkPath_ for the spark tween, whose waypoints come
 * back through SparkReached. The copies matter because the next Attack clears nearObjects while a
 * spark may still be running.
 */
#include "game/towers/LightningBolt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/DamageType.h"
#include "game/enemies/Enemy.h"

namespace vexgame {

namespace {
constexpr int kEnemyMask = 1 << Enemy::kLayer;
}  // namespace

void LightningBolt::Awake() {
    // The two extra points are the fixed ends of the bolt: 5 dots make a line of 7 points.
    positions.assign(static_cast<size_t>(dotCount + 2), vex::Vector3{});
    nearObjects.reserve(kChainMax);
    nextObjects.reserve(kChainMax);
    sparkChain_.reserve(kChainMax);
    sparkPath_.reserve(kChainMax);
    if (vex::LineRenderer* line = lineRenderer.Get()) {
        line->SetPositionCount(dotCount + 2);
        line->SetEnabled(false);
    }
}

void LightningBolt::Start() { TakeStartPos(); }

void LightningBolt::TakeStartPos() {
    startPos = transform()->position();
    startTaken_ = true;
}

void LightningBolt::Attack(vex::Vector3 _targetPosition, Enemy* _targetEnemy, int _damage) {
    // A shot may come before Start has run, so the origin is taken here if it is still unset.
    if (!startTaken_) TakeStartPos();
    if (!firstAttack) {
        firstAttack = true;
        if (vex::Animator* splash = splashAnimation.Get()) splash->gameObject()->SetActive(true);
    }
    targetEnemy = _targetEnemy;
    damage = _damage;
    targetPosition = _targetPosition;
    nearObjects.clear();

    endPos = startPos;
    if (vex::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(true);
    attackTimer = attackTimerMax;
    isAttacking = true;
}

void LightningBolt::FixedUpdate() {
    if (!isAttacking) return;
    const float dt = vex::Time::deltaTime();
    SetRatio();
    const Enemy* enemy = targetEnemy.Get();
    const vex::Vector3 aim = enemy ? enemy->transform()->position() : targetPosition;
    // The tip covers a share of the remaining distance per step, 30% for a step of 0.02 s at speed
    // 15, so it starts fast and slows near the aim. When the enemy is gone it heads for the
    // position given at firing.
    endPos = vex::Vector3::Lerp(endPos, aim, dt * lerpSpeed);
    if (attackTimer > 0) {
        attackTimer -= dt;
        SetDotPositions();
    }
    // Tested again rather than as an else, so the step that uses up the timer draws the bolt a
    // last time and strikes at once.
    if (attackTimer <= 0) {
        Hit();
        isAttacking = false;
        attackTimer = attackTimerMax;
        if (vex::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(false);
    }
}

// Weights the jitter across the bolt instead of along it. For a tip 4 to the right and 0 up,
// ratioX is 0 and ratioY is 1, so the dots move just up and down; margin is an eighth of the
// length, here 0.5.
void LightningBolt::SetRatio() {
    const vex::Vector3 d = endPos - startPos;
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    // A bolt with no length yet has no sideways direction: no jitter rather than a division by 0.
    if (m > 0) {
        ratioX = std::fabs(d.y) / m;
        ratioY = std::fabs(d.x) / m;
    } else {
        ratioX = ratioY = 0;
    }
    margin = d.Magnitude() * 0.125f;
}

void LightningBolt::SetDotPositions() {
    if (positions.size() != static_cast<size_t>(dotCount + 2))
        positions.assign(static_cast<size_t>(dotCount + 2), vex::Vector3{});
    positions[0] = startPos;
    for (int j = 1; j <= dotCount; ++j) {
        // Dots are spread evenly between the ends: with 5 of them they sit at 1/6 to 5/6 of the
        // way. The ends themselves get no jitter, so the bolt stays attached to the weapon and its
        // tip.
        vex::Vector3 p = vex::Vector3::Lerp(startPos, endPos, static_cast<float>(j) / static_cast<float>(dotCount + 1));
        p.x += vex::Random::Range(-margin, margin) * ratioX;
        p.y += vex::Random::Range(-margin, margin) * ratioY;
        positions[static_cast<size_t>(j)] = p;
    }
    positions[static_cast<size_t>(dotCount + 1)] = endPos;
    if (vex::LineRenderer* line = lineRenderer.Get()) {
        if (line->positionCount() != dotCount + 2) line->SetPositionCount(dotCount + 2);
        for (int i = 0; i < dotCount + 2; ++i) line->SetPosition(i, positions[static_cast<size_t>(i)]);
    }
}

void LightningBolt::Hit() {
    Enemy* enemy = targetEnemy.Get();
    if (!enemy) return;
    vex::Transform* struck = enemy->transform();
    targetObject = struck;
    if (vex::Animator* splash = splashAnimation.Get()) {
        splash->transform()->SetPosition(struck->position() + splashMargin);
        splash->SetTrigger("Anim");
    }
    enemy->TakeDamage(damage, DamageType::Lightning);

    nearObjects.clear();
    nextObjects.clear();
    nearObjects.push_back(struck);
    Splash(struck);
    // The struck enemy is entry 0, so fewer than two entries means there is no neighbour for a
    // spark to run to.
    if (nearObjects.size() < 2) return;

    vex::Transform* spark = splashObject.Get();
    if (!spark) return;
    sparkPath_.clear();
    sparkChain_.clear();
    // The path is fixed at the places where the enemies stand now, while the refs let the damage
    // follow an enemy that has walked on. Both lists share their indexes, which SparkReached
    // relies on.
    for (vex::Transform* member : nearObjects) {
        sparkPath_.push_back(member->position());
        sparkChain_.emplace_back(member);
    }
    // The fraction is cut off: a bolt of 25 gives a spark of 12.
    sparkDamage_ = static_cast<int>(static_cast<float>(damage) * 0.5f);
    // An earlier run must end first: it would pull on the same transform, and its waypoints would
    // be looked up in the new chain.
    if (vex::Tweens::IsTweening(spark)) vex::Tweens::KillAll(spark);
    spark->SetPosition(sparkPath_[0]);

    vex::PathOptions options;
    options.type = vex::PathType::Linear;
    options.mode = vex::PathMode::SideView2D;
    options.resolution = 10;
    options.orient = true;
    spark_ = vex::TransformTweens::Path(spark, sparkPath_, kSparkSpeed, options)
                 .SetSpeedBased()
                 .SetEase(vex::Ease::Linear)
                 .OnStart([spark] { spark->gameObject()->SetActive(true); })
                 .OnWaypoint([this](int waypoint) { SparkReached(waypoint); })
                 .OnComplete([spark] { spark->gameObject()->SetActive(false); });
}

void LightningBolt::SparkReached(int waypoint) {
    // Waypoint 0 is the struck enemy, which already took the full damage in Hit.
    if (waypoint <= 0 || waypoint >= static_cast<int>(sparkChain_.size())) return;
    vex::Transform* member = sparkChain_[static_cast<size_t>(waypoint)].Get();
    if (!member) return;
    if (Enemy* enemy = member->gameObject()->GetComponent<Enemy>()) enemy->TakeDamage(sparkDamage_, DamageType::Lightning);
}

void LightningBolt::Splash(vex::Transform* from) {
    vex::Physics2D::OverlapCircleAll(vex::Vector2(from->position()), overlapRange, enemies, kEnemyMask);
    for (vex::Collider2D* collider : enemies) {
        // Stops at four entries, the struck enemy and three gathered ones.
        if (nearObjects.size() > static_cast<size_t>(kChainMax - 1)) break;
        vex::Transform* t = collider->transform();
        // The circle also finds the enemy it is centred on and those gathered earlier; skipping
        // them keeps the chain free of repeats and lets the search end.
        if (std::find(nearObjects.begin(), nearObjects.end(), t) != nearObjects.end()) continue;
        nearObjects.push_back(t);
        nextObjects.push_back(t);
    }
    // Runs after the loop above has finished, because each nested call refills the shared
    // `enemies` buffer. Taking from the front visits nearer generations before later ones.
    while (!nextObjects.empty()) {
        vex::Transform* next = nextObjects.front();
        nextObjects.erase(nextObjects.begin());
        Splash(next);
    }
}

}  // namespace vexgame
