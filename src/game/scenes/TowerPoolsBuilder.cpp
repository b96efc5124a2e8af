/*
 * Builds, under the battlefield, the pools that the towers' shots and hit effects come from.
 * BuildTowerPools calls BuildPool once per tower type and twice more for the larger magic and
 * bombard shots. Projectile and HitEffect return factories, not objects: BuildPool stores each
 * factory in the pool as its template and then calls that same template to fill the pool, so a
 * prefilled shot and one made later come out alike. Last comes a flat set of inactive sparkle
 * sprites, which belong to no tower type.
 */
#include "game/scenes/TowerPoolsBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/TowerType.h"
#include "game/scenes/SceneKit.h"
#include "game/towers/BulletPool.h"

namespace vexgame {

namespace {

using vex::Color;
using vex::GameObject;
using vex::Transform;
using vex::Vector3;

// Parked projectiles and effects wait here, below the bottom edge of the view.
constexpr Vector3 kParking{0.0f, -40.0f, 0.0f};
// Ready before the first shots; the pools grow beyond this on demand.
constexpr int kPrefilledBullets = 3;
constexpr int kPrefilledEffects = 3;
constexpr int kParticlePoolSize = 40;
// Shots fly over the towers and enemies; hits flash over the shots.
constexpr int kShotOrder = 10;
constexpr int kHitOrder = 20;

// Shots and hit flashes are drawn in the "Foreground" layer.
vex::SpriteRenderer* AddSprite(GameObject* go, const char* sprite, int order) {
    return scenekit::AddSprite(go, sprite, "Foreground", order);
}

// The frost and poison wake: a particle system at child 0 of child 0 that only emits in flight.
void AddWake(Transform* bullet, const char* sprite, Color from, Color to, float gravity) {
    // The path to the emitter goes by child index, so the wake must be the first child the bullet
    // gets.
    GameObject* holder = GameObject::Create("Wake", bullet);
    GameObject* emitter = GameObject::Create("Particles", holder->transform());
    auto* wake = emitter->AddComponent<vex::ParticleSystem>();
    wake->sprite = vex::Sprites::Get(sprite);
    wake->looping = true;
    wake->playOnAwake = true;
    // The system loops and plays from the start but emits nothing until emission is switched on,
    // so a parked shot leaves no particles.
    wake->emissionEnabled = false;
    wake->rateOverTime = 40;
    wake->startLifetime = {0.25f, 0.45f};
    wake->startSpeed = {0.1f, 0.35f};
    wake->startSize = {0.06f, 0.13f};
    wake->startRotation = {0, 360};
    wake->startColor = {from, to};
    // Frost passes -0.5 and poison 0.6, so the two wakes drift in opposite vertical directions.
    wake->gravity = {0, gravity};
    wake->shapeRadius = 0.05f;
    wake->colorOverLifetimeEnd = {1, 1, 1, 0};
    wake->sizeOverLifetimeEnd = 0.4f;
    // At 40 particles a second living at most 0.45 seconds, about 18 are alive at once, well
    // inside this cap.
    wake->SetMaxParticles(32);
    wake->SetSortingLayerName("Foreground");
    wake->SetSortingOrder(kShotOrder - 1);
}

struct ShotLook {
    const char* name;
    const char* sprite;
    float scale;
};

// The returned closure keeps its own copies of the type and scale, so the pool can call it long
// after this function has returned.
vex::Prefab Projectile(BulletType type, float scale) {
    return [type, scale](Transform* parent) {
        // Indexed by the number of the BulletType, so the rows must stay in the enum's order and a
        // new type needs a row here.
        static constexpr ShotLook kLooks[] = {{"Arrow", "proj_arrow", 1.0f},           {"MagicOrb", "proj_magic_orb", 1.0f},
                                              {"Shell", "proj_cannon_shell", 1.0f},    {"FrostShard", "proj_ice_shard", 1.0f},
                                              {"PoisonBlob", "proj_poison_blob", 1.0f}, {"Spark", "proj_spark", 1.0f}};
        const ShotLook& look = kLooks[static_cast<int>(type)];
        GameObject* go = GameObject::Create(look.name, parent);
        go->transform()->SetLocalScale({look.scale * scale, look.scale * scale, 1});
        AddSprite(go, look.sprite, kShotOrder);
        switch (type) {
            case BulletType::Magic: {
                auto* trail = go->AddComponent<vex::TrailRenderer>();
                trail->SetTime(0.22f);
                // Tapers to nothing at the tail and grows with the shot: at scale 1.35 it starts
                // 0.216 wide.
                trail->SetWidth(0.16f * scale, 0.0f);
                trail->SetColors({0.86f, 0.6f, 1.0f, 0.9f}, {0.55f, 0.25f, 1.0f, 0.0f});
                trail->SetMinVertexDistance(0.04f);
                trail->SetSortingLayerName("Foreground");
                trail->SetSortingOrder(kShotOrder - 1);
                // Off while parked; whatever fires the shot has to enable it.
                trail->SetEnabled(false);
                break;
            }
            case BulletType::Frozen:
                AddWake(go->transform(), "proj_spark", {0.8f, 0.96f, 1.0f, 1}, {0.45f, 0.8f, 1.0f, 1}, -0.5f);
                break;
            case BulletType::Poison:
                AddWake(go->transform(), "proj_poison_blob", {0.7f, 1.0f, 0.4f, 1}, {0.35f, 0.8f, 0.2f, 1}, 0.6f);
                break;
            default: break;
        }
        return go;
    };
}

// A hit flash: hidden at rest; "Anim" shows it swelling and fading, then it hides again.
std::shared_ptr<const vex::AnimatorController> HitFlash(BulletType type, float size) {
    auto c = std::make_shared<vex::AnimatorController>("HitFlash");
    c->AddTrigger("Anim");
    c->AddState("Idle").Hide();
    vex::AnimatorState& hit = c->AddState("Hit");
    const float s0 = 0.35f * size, s1 = 1.0f * size, s2 = 1.15f * size;
    // Bombard names a frame sequence, while the other types show one still sprite and get their
    // movement from the motion keys below.
    switch (type) {
        case BulletType::Bombard: hit.AddFrames("explosion", 9); break;
        case BulletType::Arrow: hit.AddFrames(std::vector<vex::Sprite*>{vex::Sprites::Get("fx_hit_arrow")}, 1); break;
        case BulletType::Magic: hit.AddFrames(std::vector<vex::Sprite*>{vex::Sprites::Get("fx_hit_magic")}, 1); break;
        case BulletType::Frozen: hit.AddFrames(std::vector<vex::Sprite*>{vex::Sprites::Get("fx_hit_frozen")}, 1); break;
        case BulletType::Poison: hit.AddFrames(std::vector<vex::Sprite*>{vex::Sprites::Get("fx_hit_poison")}, 1); break;
        case BulletType::Magnetic: hit.AddFrames(std::vector<vex::Sprite*>{vex::Sprites::Get("fx_hit_lightning")}, 1); break;
    }
    // The position fields stay empty because the mask covers scale, alpha and rotation only. For
    // size 1.1 the scale runs 0.385, 1.1, 1.265 while the alpha drops to 0 at the last key.
    hit.AddMotion({{0.0f, {}, 0, {s0, s0, 1}, 1}, {0.1f, {}, 10, {s1, s1, 1}, 1}, {0.33f, {}, 20, {s2, s2, 1}, 0}},
                  vex::kMotionScale | vex::kMotionAlpha | vex::kMotionRotation)
        .SetLoop(false);
    auto& start = c->AddTransition("", "Hit").If("Anim");
    // Lets a second "Anim" restart a flash that is still playing.
    start.canTransitionToSelf = true;
    // Hit does not loop, so it plays once to its end and then falls back to the hidden Idle.
    c->AddTransition("Hit", "Idle").ExitTime(1.0f);
    return c;
}

vex::Prefab HitEffect(BulletType type, float size) {
    return [type, size](Transform* parent) {
        GameObject* go = GameObject::Create("HitEffect", parent);
        // No sprite is given, as the frames of the animator's Hit state supply it.
        AddSprite(go, nullptr, kHitOrder);
        go->AddComponent<vex::Animator>()->SetController(HitFlash(type, size));
        return go;
    };
}

void BuildPool(Transform* parent, const std::string& name, BulletType type, float scale) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(kParking);
    auto* pool = go->AddComponent<BulletPool>();
    pool->bulletType = type;
    pool->allBulletsTransform = GameObject::Create("Bullets", go->transform())->transform();
    pool->allParticlesTransform = GameObject::Create("HitEffects", go->transform())->transform();
    pool->bulletBackupObject = Projectile(type, scale);
    // The effect follows the shot's scale: bombard gives 1.1, or 1.43 at scale 1.3, and the larger
    // magic shot 0.75 * 1.35, about 1.01.
    const float effectSize = type == BulletType::Bombard ? 1.1f * scale : 0.75f * scale;
    pool->particleBackupObject = HitEffect(type, effectSize);
    // The returned object can be dropped because its parent container keeps it.
    for (int i = 0; i < kPrefilledBullets; ++i) pool->bulletBackupObject(pool->allBulletsTransform.Get());
    for (int i = 0; i < kPrefilledEffects; ++i) pool->particleBackupObject(pool->allParticlesTransform.Get());
}

}  // namespace

void BuildTowerPools(Transform* battlefield) {
    GameObject* pools = GameObject::Create("TowerPools", battlefield);
    for (int t = 0; t < kTowerTypeCount; ++t) {
        const auto type = static_cast<TowerType>(t);
        BuildPool(pools->transform(), std::string(TowerTypeName(type)) + "BulletPool", BulletTypeOf(type), 1.0f);
    }
    // These two share their BulletType with a plain pool, so only the name and the scale tell them
    // apart.
    BuildPool(pools->transform(), "MagicBulletPoolType1", BulletType::Magic, 1.35f);
    BuildPool(pools->transform(), "BombardBulletPoolType1", BulletType::Bombard, 1.3f);

    GameObject* sparkles = GameObject::Create("ParticlePool", battlefield);
    for (int i = 0; i < kParticlePoolSize; ++i) {
        GameObject* sprite = GameObject::Create("Sparkle", sparkles->transform());
        sprite->transform()->SetLocalScale({0.55f, 0.55f, 1});
        // Order 11 puts sparkles over the shots (10) and under the hit flashes (20).
        AddSprite(sprite, "proj_spark", kShotOrder + 1);
        sprite->SetActive(false);
    }
}

}  // namespace vexgame
