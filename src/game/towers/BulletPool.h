#pragma once
// BulletPool: the projectiles and hit effects of one tower type, lent out and taken back so
// that firing creates nothing once the battle has warmed up (the Object Pool pattern). A free
// projectile is a child of allBulletsTransform and a free hit effect a child of
// allParticlesTransform, both parked at their container's origin and still active; the pool
// grows by one instance whenever a request finds its container empty and never shrinks.
// Towers find their pool by its object's name (unitName + "BulletPool", or + "BulletPoolType"
// + N for the projectile of a higher tier). Returning a projectile shows a hit effect where it
// landed, which goes back to its container 0.6 s of game time later.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/BulletType.h"

namespace vex {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace vex

namespace vexgame {

class BulletPool : public vex::Component {
public:
    using BulletType = vexgame::BulletType;

    // How long a hit effect plays before it returns (scaled game time).
    static constexpr float kEffectTime = 0.6f;

    BulletType bulletType = BulletType::Arrow;
    vex::Ref<vex::Transform> allBulletsTransform;
    vex::Prefab bulletBackupObject;
    vex::Ref<vex::Transform> allParticlesTransform;
    vex::Prefab particleBackupObject;
    // Each hit effect's animator, by the effect's instance id.
    std::unordered_map<int, vex::Animator*> particleAnimator;
    // The one wait every effect return uses.
    float waitForSeconds = kEffectTime;

    // A projectile detached to the scene root (frost and poison ones start emitting); made
    // from bulletBackupObject when none is free. Null only when the pool has no template.
    vex::Transform* GetBulletFromPool();
    // Takes a projectile back from wherever it is; every type but the magnetic one shows a
    // hit effect at the landing point first.
    void AddBulletToPool(vex::Transform* bullet);
    // Takes a projectile back quietly, with no hit effect (a sold tower's shots in flight).
    // Does nothing while the pool or the projectile is being destroyed.
    void ParkBullet(vex::Transform* bullet);
    // A hit effect moved under the pool object itself (so it is no longer free).
    vex::Transform* GetParticleFromPool();
    void AddParticleToPool(vex::Transform* effect);
    vex::Animator* GetParticleAnimator(vex::Transform* effect);

    // Hit effects still waiting out their 0.6 s.
    int pendingEffectCount() const { return static_cast<int>(pending_.size() - pendingHead_); }
    // The particle system at child 0 of child 0 (frost and poison wakes), or null.
    static vex::ParticleSystem* Wake(vex::Transform* bullet);

protected:
    void Update() override;

private:
    struct PendingEffect {
        vex::Ref<vex::Transform> effect;
        float dueTime = 0;
        int frame = 0;
    };
    void ScheduleReturn(vex::Transform* effect);

    // The effects waiting to go back, oldest first: every wait is equally long, so returns
    // come in the order of the hits. A queue in a reused vector, so scheduling allocates
    // nothing once it has grown (a routine per return would allocate its frame each time).
    std::vector<PendingEffect> pending_;
    size_t pendingHead_ = 0;
};

}  // namespace vexgame
