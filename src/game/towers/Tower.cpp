/*
 * Runs a tower from set-up to sale: its stats, the model of its current tier, and the cycle of
 * waiting, searching and firing. FixedUpdate counts down to CheckForAttack, which picks a target
 * and calls Attack. Magnetic towers hand the shot to their LightningBolt; the others borrow a
 * projectile, record it in a slot of shots_ and fly it by tween until ShotLanded frees the slot
 * and AttackComplete deals the damage. Tween callbacks carry the slot's index, so OnDestroy has to
 * kill the flights before the tower goes.
 */
#include "game/towers/Tower.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"
#include "game/towers/BulletPool.h"
#include "game/towers/CrossbowAnimController.h"
#include "game/towers/LightningBolt.h"
#include "game/towers/TowerLayerSystem.h"
#include "game/towers/TowerUpgrades.h"

namespace vexgame {

namespace {

constexpr const char* kTowerObjectName = "TowerObject";
constexpr const char* kFirePosPath = "TowerObject/FirePos";
constexpr const char* kLevelTextName = "TowerLevel";

// The one comparison the target search sorts with: lowest on the screen first.
struct LowestOnScreen {
    bool operator()(const vex::Collider2D* a, const vex::Collider2D* b) const {
        return a->transform()->position().y < b->transform()->position().y;
    }
};
constexpr LowestOnScreen kLowestOnScreen{};

// Shared by projectiles and shells: a smooth curve through the three points the callers give, with
// the object turned along its flight.
vex::PathOptions ShotPath() {
    vex::PathOptions options;
    options.type = vex::PathType::CatmullRom;
    options.mode = vex::PathMode::SideView2D;
    options.resolution = 3;
    options.orient = true;
    options.lookAhead = 0.0f;
    return options;
}

}  // namespace

// ---- Set-up and state ----

void Tower::Init(TowerType _towerType, std::string _unitName, int _level, int _baseCost, float _range,
                 float _cooldown, float _damage, float _damageScaler, bool _isActive) {
    towerType = _towerType;
    unitName_ = std::move(_unitName);
    level_ = _level;
    baseCost_ = _baseCost;
    range_ = _range;
    cooldown_ = _cooldown;
    damage_ = _damage;
    totalDamage = _damage;
    damageScaler = _damageScaler;
    // The timer has to start above zero, since FixedUpdate takes a timer at or below zero as not
    // running.
    cooldownTimer = stateCooldown;
    SetState(_isActive);
    RefreshLevelText();
    // Comes last because it reads the type, the unit name and isActive set above; the crossbow it
    // finds gets its state there, as SetState could not reach it yet.
    CheckAndInstantiateTowerObject();
}

void Tower::SetState(bool _isActive) {
    isActive = _isActive;
    if (towerType == TowerType::Arrow)
        if (CrossbowAnimController* crossbow = crossbowAnimController.Get()) crossbow->SetState(_isActive);
}

// A parameter of 1 means no boost and lets the effect fade out; other values show it. The cooldown
// itself is not changed here: CheckForAttack divides by the parameter when it next rearms the
// timer.
void Tower::RefreshTowerCooldownParatemer(float _cooldownSpeedParameter) {
    cooldownSpeedParameter = _cooldownSpeedParameter;
    vex::ParticleSystem* effect = towerBoostEffect.Get();
    if (!effect) return;
    // A hide still pending from the end of an earlier boost would otherwise switch off the effect
    // of the new one.
    boostHide_.Kill();
    if (_cooldownSpeedParameter != 1.0f) {
        effect->gameObject()->SetActive(true);
        effect->Play();
        return;
    }
    // The effect is stopped now but its object hidden only after the linger, so particles already
    // out can finish.
    effect->Stop();
    boostHide_ = vex::Tweens::DelayedCall(
                     kBoostEffectLinger,
                     [this] {
                         if (vex::ParticleSystem* fx = towerBoostEffect.Get()) fx->gameObject()->SetActive(false);
                     },
                     true)
                     .SetTarget(this)
                     .SetLink(this);
}

// Projectiles and shells read the scaler when they land, so a change also counts for those in
// flight; a lightning bolt keeps the damage it was fired with.
void Tower::RefreshTowerDamageScaler(float _damageScaler) { damageScaler = _damageScaler; }

void Tower::RefreshLevelText() {
    if (!_levelText)
        if (vex::Transform* label = transform()->Find(kLevelTextName)) _levelText = label->gameObject()->GetComponent<vex::TextMesh>();
    if (vex::TextMesh* text = _levelText.Get()) text->SetText(std::to_string(level_));
}

// The argument is the whole new damage, not an increase, and replaces the old total.
void Tower::Upgrade(int _totalDamage) {
    level_ += 1;
    totalDamage = static_cast<float>(_totalDamage);
    RefreshLevelText();
}

// The shots still in flight are dealt with in OnDestroy.
void Tower::Sell() { vex::Destroy(gameObject()); }

// The fraction is cut off: 15 with a scaler of 1.25 is 18.75 and hits for 18.
int Tower::HitDamage() const { return static_cast<int>(totalDamage * damageScaler); }

// ---- The tower object of the type's tier ----

void Tower::CheckAndInstantiateTowerObject() {
    TowerUpgrades* upgrades = towerUpgrades.Get();
    if (!upgrades) return;
    const int tier = upgrades->GetTowerLevel();
    vex::Log::Info("CheckAndInstantiateTowerObject " + std::to_string(tier));
    // The model for this tier already stands, so repeated calls cost nothing and do not rebuild
    // it.
    if (towerObjectLevel && *towerObjectLevel == tier) return;

    // The layer the old model was drawn in has to outlive it; -1 means there was none to carry
    // over. Child 0 is the model because each new one is moved to the front below.
    int rememberedLayer = -1;
    if (vex::Transform* old = transform()->Find(kTowerObjectName)) {
        if (transform()->childCount() > 0)
            if (auto* layers = transform()->GetChild(0)->gameObject()->GetComponent<TowerLayerSystem>())
                rememberedLayer = layers->layerIndex;
        // Destroyed at once rather than later, so that lookups by path cannot find the old model
        // beside the new one, which gets the same name.
        vex::DestroyImmediate(old->gameObject());
    }
    vex::Log::Info("Instantiate Inner Tower" + std::to_string(tier) + " - " + upgrades->gameObject()->name() +
                   " Level: " + std::to_string(upgrades->level));

    vex::GameObject* made = nullptr;
    if (tier >= 0 && tier < static_cast<int>(upgrades->towerGameObjects.size()) &&
        upgrades->towerGameObjects[static_cast<size_t>(tier)])
        made = vex::Instantiate(upgrades->towerGameObjects[static_cast<size_t>(tier)], transform());
    if (!made) {
        vex::Log::Info("Missing Tower...");
        // Leaves towerObjectLevel as it was, so a later call for this tier tries again.
        return;
    }
    vex::Transform* object = made->transform();
    if (towerType == TowerType::Bombard) {
        bombardTowerPart = object->Find("BombardTower");
    } else if (towerType == TowerType::Arrow) {
        vex::Transform* crossbow = object->Find("Crossbow");
        crossbowAnimController = crossbow ? crossbow->gameObject()->GetComponent<CrossbowAnimController>() : nullptr;
        // A model built after SetState has missed that call, so the new crossbow is brought in
        // line with the tower here.
        if (CrossbowAnimController* c = crossbowAnimController.Get()) c->SetState(isActive);
    }
    auto* layers = made->GetComponent<TowerLayerSystem>();
    // A higher tier may fire its own projectile. Index 2 looks for the unit's name followed by
    // BulletPoolType2; index 0, or a pool that is not found, leaves the current choice alone.
    if (layers && layers->bulletTypeIndex > 0)
        if (vex::GameObject* pool =
                vex::GameObject::Find(unitName_ + "BulletPoolType" + std::to_string(layers->bulletTypeIndex)))
            if (auto* bullets = pool->GetComponent<BulletPool>()) _bulletPool = bullets;
    made->SetName(kTowerObjectName);
    object->SetSiblingIndex(0);
    if (rememberedLayer >= 0 && layers) {
        layers->layerIndex = rememberedLayer;
        layers->SetObjectLayer(object);
    }
    // Recorded last, once the model is complete.
    towerObjectLevel = tier;
}

// ---- Lookups ----

BulletPool* Tower::bulletPool() {
    // Looked up on first use and then remembered. A pool chosen by the tier's model is already set
    // and therefore wins over this default.
    if (!_bulletPool)
        if (vex::GameObject* pool = vex::GameObject::Find(unitName_ + "BulletPool")) _bulletPool = pool->GetComponent<BulletPool>();
    return _bulletPool.Get();
}

LightningBolt* Tower::lightningBolt() {
    // The weapon sits on the model, so a rebuilt model takes the old one with it; the empty ref
    // then leads to a new lookup.
    if (!_lightningBolt)
        if (vex::Transform* fire = transform()->Find(kFirePosPath)) _lightningBolt = fire->gameObject()->GetComponent<LightningBolt>();
    return _lightningBolt.Get();
}

vex::Vector3 Tower::FirePosition() {
    // The zero vector stands for not looked up yet. After that the stored world position is
    // returned without a search.
    if (_firePosition == vex::Vector3{})
        if (vex::Transform* fire = transform()->Find(kFirePosPath)) _firePosition = fire->position();
    return _firePosition;
}

int Tower::shotsInFlight() const {
    int count = 0;
    for (const Shot& shot : shots_)
        if (shot.inUse) ++count;
    return count;
}

// ---- The attack cycle ----

void Tower::FixedUpdate() {
    // An inactive tower keeps the rest of its cooldown and goes on from there when it is switched
    // on again.
    if (!isActive || cooldownTimer <= 0) return;
    cooldownTimer -= vex::Time::deltaTime();
    if (cooldownTimer <= 0) CheckForAttack();
}

void Tower::CheckForAttack() {
    const vex::Vector2 centre(transform()->position());
    // Fills a fixed buffer, so at most kSearchSlots colliders are considered.
    const int found = vex::Physics2D::OverlapCircleNonAlloc(centre, range_, nearEnemies.data(), kSearchSlots, kEnemyLayerMask);
    if (found <= 0) {
        // With nobody in range the tower looks again after stateCooldown instead of waiting out a
        // full cooldown.
        cooldownTimer = stateCooldown;
        return;
    }
    // Just the first `found` entries are from this search; what lies behind them in the buffer may
    // be left from earlier ones.
    nearObjectList.assign(nearEnemies.begin(), nearEnemies.begin() + found);
    if (found >= 2) std::sort(nearObjectList.begin(), nearObjectList.end(), kLowestOnScreen);
    vex::Collider2D* target = nearObjectList.front();
    Attack(vex::Vector2(target->transform()->position()), target->gameObject()->GetComponent<Enemy>());
    // A cooldown of 2 s with a speed parameter of 1.25 becomes 1.6 s. The parameter is read here,
    // so a boost starting mid-wait takes effect after the next shot.
    cooldownTimer = cooldown_ / cooldownSpeedParameter;
}

void Tower::Attack(vex::Vector2 targetPosition, Enemy* enemy) {
    if (!enemy) return;
    if (towerType == TowerType::Magnetic) {
        // The damage is worked out at firing and travels with the bolt, unlike that of
        // projectiles.
        if (LightningBolt* bolt = lightningBolt()) bolt->Attack({targetPosition.x, targetPosition.y, 0.0f}, enemy, HitDamage());
        return;
    }
    BulletPool* pool = bulletPool();
    if (!pool) return;
    vex::Transform* bullet = pool->GetBulletFromPool();
    if (!bullet) return;
    if (towerType == TowerType::Magic)
        if (auto* trail = bullet->gameObject()->GetComponent<vex::TrailRenderer>()) {
            trail->Clear();
            trail->SetEnabled(true);
        }
    bullet->SetPosition(FirePosition());

    // Callbacks keep the index and not a reference, because a later shot may make shots_ grow and
    // move its entries.
    const int slot = TakeShotSlot();
    Shot& shot = shots_[static_cast<size_t>(slot)];
    shot.bullet = bullet;
    shot.enemy = enemy;
    switch (towerType) {
        case TowerType::Arrow:
            shot.damageType = DamageType::Normal;
            FireProjectile(slot, enemy, kFastShotSpeed);
            if (CrossbowAnimController* crossbow = crossbowAnimController.Get())
                crossbow->AnimationActivation(enemy->transform()->position());
            break;
        case TowerType::Magic:
            shot.damageType = DamageType::Normal;
            FireProjectile(slot, enemy, kFastShotSpeed);
            break;
        case TowerType::Frozen:
            shot.damageType = DamageType::Frozen;
            FireProjectile(slot, enemy, kSlowShotSpeed);
            break;
        case TowerType::Poison:
            shot.damageType = DamageType::Poison;
            FireProjectile(slot, enemy, kSlowShotSpeed);
            break;
        case TowerType::Bombard:
            shot.damageType = DamageType::Normal;
            FireShell(slot, enemy);
            break;
        case TowerType::Magnetic: break;
    }
}

// Reuses the first free slot and appends one when none is free, so the list grows no longer than
// the number of shots that were out together.
int Tower::TakeShotSlot() {
    for (size_t i = 0; i < shots_.size(); ++i) {
        Shot& shot = shots_[i];
        // A slot whose projectile went away with its enemy (its tween died with it) is free too.
        if (!shot.inUse || (!shot.bullet && !shot.flight.IsActive())) {
            // Clears what the previous shot left, its tween handle and enemy included, before the
            // slot is taken.
            shot = Shot{};
            shot.inUse = true;
            return static_cast<int>(i);
        }
    }
    shots_.emplace_back();
    shots_.back().inUse = true;
    return static_cast<int>(shots_.size() - 1);
}

void Tower::FireProjectile(int slot, Enemy* enemy, float speed) {
    Shot& shot = shots_[static_cast<size_t>(slot)];
    vex::Transform* bullet = shot.bullet.Get();
    // In the enemy's own frame the path ends on the enemy however it walks on.
    bullet->SetParent(enemy->transform(), true);
    bulletPositions.resize(3);
    const vex::Vector3 start = bullet->localPosition();
    bulletPositions[0] = start;
    // The path ends at the enemy's origin, so half the start is the midpoint: a start of (-2, 1)
    // gives (-1, 0.5), raised by kShotLift to make an arc.
    bulletPositions[1] = start * 0.5f + vex::Vector3{0.0f, kShotLift, 0.0f};
    bulletPositions[2] = vex::Vector3{0.0f, 0.0f, 0.0f};
    shot.flight = vex::TransformTweens::LocalPath(bullet, bulletPositions, speed, ShotPath())
                      .SetEase(vex::Ease::Linear)
                      .SetSpeedBased()
                      .OnComplete([this, slot] { ShotLanded(slot); });
}

// A shell flies to where the enemy stands at firing and does not follow it, so it stays in world
// space instead of becoming the enemy's child.
void Tower::FireShell(int slot, Enemy* enemy) {
    Shot& shot = shots_[static_cast<size_t>(slot)];
    vex::Transform* shell = shot.bullet.Get();
    // This call also fills _firePosition, which the start callback below reads directly.
    const vex::Vector3 from = FirePosition();
    const vex::Vector3 to = enemy->transform()->position();
    bulletPositions.resize(3);
    bulletPositions[0] = from;
    bulletPositions[1] = (from + to) * 0.5f + vex::Vector3{0.0f, kShellLift, 0.0f};
    bulletPositions[2] = to;
    // Hidden while the barrel moves; the end of the recoil shows it, or the start of the flight
    // when there is no barrel.
    shell->gameObject()->SetActive(false);

    if (vex::Transform* barrel = bombardTowerPart.Get()) {
        // A recoil still running finishes first: its barrel back at rest, its shell shown.
        if (recoil_.IsActive()) recoil_.Complete();
        recoil_ = vex::TransformTweens::LocalMoveY(barrel, kRecoilDepth, kRecoilTime)
                      .SetLoops(2, vex::LoopType::Yoyo)
                      .OnComplete([shell] { shell->gameObject()->SetActive(true); });
    }
    shot.flight = vex::TransformTweens::Path(shell, bulletPositions, kShellSpeed, ShotPath())
                      .SetEase(vex::Ease::Linear)
                      .SetSpeedBased()
                      .SetDelay(kShellDelay)
                      .OnStart([this, slot] {
                          // Read through the slot at this moment, since the flight starts after a
                          // delay and the projectile may be gone by then.
                          vex::Transform* s = shots_[static_cast<size_t>(slot)].bullet.Get();
                          if (!s) return;
                          s->SetPosition(_firePosition);
                          // Without a barrel to recoil, the shell shows as it leaves.
                          if (!bombardTowerPart) s->gameObject()->SetActive(true);
                      })
                      .OnComplete([this, slot] { ShotLanded(slot); });
}

void Tower::ShotLanded(int slot) {
    Shot& shot = shots_[static_cast<size_t>(slot)];
    // The slot is emptied and freed before any damage is dealt, so what AttackComplete needs is
    // copied out first.
    vex::Transform* bullet = shot.bullet.Get();
    Enemy* enemy = shot.enemy.Get();
    const DamageType damageType = shot.damageType;
    shot.bullet.Reset();
    shot.enemy.Reset();
    shot.inUse = false;
    AttackComplete(bullet, enemy, damageType);
}

void Tower::AttackComplete(vex::Transform* bullet, Enemy* enemy, DamageType damageType) {
    // Where the shell fell, for a blast whose enemy no longer exists at all.
    const vex::Vector2 landing = bullet ? vex::Vector2(bullet->position()) : vex::Vector2(transform()->position());
    if (bullet)
        if (BulletPool* pool = bulletPool()) pool->AddBulletToPool(bullet);
    const int hit = HitDamage();
    if (towerType == TowerType::Bombard) {
        // The blast is centred on the enemy's present place while it exists, even if it walked
        // away from where the shell came down.
        AreaDamage(enemy ? vex::Vector2(enemy->transform()->position()) : landing, hit);
        return;
    }
    if (enemy) enemy->TakeDamage(hit, damageType);
}

void Tower::AreaDamage(vex::Vector2 center, int damage) {
    // Enemies within the radius take the full amount, with no falloff toward the edge.
    vex::Physics2D::OverlapCircleAll(center, kAreaDamageRadius, blastHits_, kEnemyLayerMask);
    for (vex::Collider2D* collider : blastHits_)
        if (Enemy* enemy = collider->gameObject()->GetComponent<Enemy>()) enemy->TakeDamage(damage, DamageType::Normal);
}

void Tower::OnDestroy() {
    // A sold tower's projectiles still in flight go back to their pool instead of calling
    // back into a tower that is gone.
    recoil_.Kill();
    boostHide_.Kill();
    // Uses the remembered pool without a new lookup, as a search by name during teardown could
    // find nothing useful; a tower that never fetched a pool has no projectiles out.
    BulletPool* pool = _bulletPool.Get();
    for (Shot& shot : shots_) {
        if (!shot.inUse) continue;
        // Killed before parking: a live tween would go on moving the projectile and then report
        // its landing to this tower.
        shot.flight.Kill();
        if (vex::Transform* bullet = shot.bullet.Get()) {
            // A shell may still be hidden by an unfinished recoil, while the pool keeps its free
            // projectiles active.
            bullet->gameObject()->SetActive(true);
            if (pool) pool->ParkBullet(bullet);
        }
        shot = Shot{};
    }
}

}  // namespace vexgame
