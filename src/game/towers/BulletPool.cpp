/*
 * Recycles projectiles and their hit effects, with the children of each container serving as the
 * free list: taking an object moves it out of the container, and returning it puts it back. A
 * projectile that ends through AddBulletToPool leaves an effect behind and is parked at once. The
 * effect waits in pending_ until Update finds it due and returns it to its own container.
 */
#include "game/towers/BulletPool.h"

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"

namespace vexgame {

namespace {
// Hit effects show a little below the point the projectile reached, at the enemy's feet.
constexpr vex::Vector3 kEffectOffset{0.0f, -0.1f, 0.0f};

bool HasWake(BulletType type) { return type == BulletType::Frozen || type == BulletType::Poison; }

// The first free object of `container`, or a new one made from `backup` under it at its
// origin when none is free (the pool grows by one); nullptr without a container or template.
vex::Transform* TakeOrMake(vex::Transform* container, const vex::Prefab& backup) {
    if (!container) return nullptr;
    if (container->childCount() > 0) return container->GetChild(0);
    if (!backup) return nullptr;
    vex::GameObject* made = vex::Instantiate(backup, container);
    if (!made) return nullptr;
    made->transform()->SetLocalPosition({0, 0, 0});
    return made->transform();
}
}  // namespace

// The particle system sits on the first child of the projectile's first child; a projectile
// without either level has no wake.
vex::ParticleSystem* BulletPool::Wake(vex::Transform* bullet) {
    if (!bullet || bullet->childCount() == 0) return nullptr;
    vex::Transform* first = bullet->GetChild(0);
    if (first->childCount() == 0) return nullptr;
    return first->GetChild(0)->gameObject()->GetComponent<vex::ParticleSystem>();
}

vex::Transform* BulletPool::GetBulletFromPool() {
    vex::Transform* bullet = TakeOrMake(allBulletsTransform.Get(), bulletBackupObject);
    if (!bullet) return nullptr;
    // Leaving the container is what marks the projectile as taken; otherwise the next call could
    // hand out the same one.
    bullet->SetParent(nullptr, true);
    if (HasWake(bulletType))
        if (vex::ParticleSystem* wake = Wake(bullet)) wake->emissionEnabled = true;
    return bullet;
}

void BulletPool::AddBulletToPool(vex::Transform* bullet) {
    if (!bullet) return;
    if (bulletType != BulletType::Magnetic) {
        if (vex::Transform* effect = GetParticleFromPool()) {
            effect->gameObject()->SetActive(true);
            // The effect takes the projectile's position, so this must come before ParkBullet,
            // which moves the projectile to the container's origin.
            effect->SetPosition(bullet->position() + kEffectOffset);
            if (vex::Animator* animator = GetParticleAnimator(effect)) animator->SetTrigger("Anim");
            ScheduleReturn(effect);
        }
    }
    ParkBullet(bullet);
}

void BulletPool::ParkBullet(vex::Transform* bullet) {
    vex::Transform* container = allBulletsTransform.Get();
    if (!bullet || !container || container->gameObject()->destroyRequested() || bullet->gameObject()->destroyRequested())
        return;
    bullet->SetParent(container, false);
    bullet->SetLocalPosition({0, 0, 0});
    if (bulletType == BulletType::Magic) {
        if (auto* trail = bullet->gameObject()->GetComponent<vex::TrailRenderer>()) trail->SetEnabled(false);
    } else if (HasWake(bulletType)) {
        if (vex::ParticleSystem* wake = Wake(bullet)) wake->emissionEnabled = false;
    }
}

vex::Transform* BulletPool::GetParticleFromPool() {
    vex::Transform* effect = TakeOrMake(allParticlesTransform.Get(), particleBackupObject);
    if (!effect) return nullptr;
    effect->SetParent(transform(), true);
    return effect;
}

void BulletPool::AddParticleToPool(vex::Transform* effect) {
    vex::Transform* container = allParticlesTransform.Get();
    if (!effect || !container) return;
    effect->SetParent(container, false);
    effect->SetLocalPosition({0, 0, 0});
}

vex::Animator* BulletPool::GetParticleAnimator(vex::Transform* effect) {
    if (!effect) return nullptr;
    const int id = effect->gameObject()->GetInstanceID();
    if (auto found = particleAnimator.find(id); found != particleAnimator.end()) return found->second;
    vex::Animator* animator = effect->gameObject()->GetComponent<vex::Animator>();
    // A null result is stored as well, so an effect without an animator is searched only once.
    particleAnimator.emplace(id, animator);
    return animator;
}

void BulletPool::ScheduleReturn(vex::Transform* effect) {
    // Room is made at the front before the vector would have to grow.
    if (pendingHead_ > 0 && pending_.size() == pending_.capacity()) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingHead_));
        pendingHead_ = 0;
    }
    pending_.push_back({effect, vex::Time::time() + waitForSeconds, vex::Time::frameCount()});
}

void BulletPool::Update() {
    // Like a routine's wait: due once the game clock passed the deadline, never in the frame
    // the wait began.
    const float now = vex::Time::time();
    const int frame = vex::Time::frameCount();
    while (pendingHead_ < pending_.size()) {
        PendingEffect& next = pending_[pendingHead_];
        // Stopping at the first entry that is not due relies on entries being queued in order of
        // their deadline, which holds while waitForSeconds stays the same. An effect queued at
        // 10.0 s with a wait of 0.5 s goes back at 10.5 s or later; with a wait of 0 it still
        // stays until the next frame.
        if (next.frame >= frame || now < next.dueTime) break;
        vex::Transform* effect = next.effect.Get();
        next.effect.Reset();
        ++pendingHead_;
        AddParticleToPool(effect);
    }
    if (pendingHead_ == pending_.size()) {
        // Clearing keeps the vector's capacity, so later effects reuse the same storage.
        pending_.clear();
        pendingHead_ = 0;
    }
}

}  // namespace vexgame
