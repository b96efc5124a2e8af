/*
 * Builds tower objects in code: a root with the Tower, its level label and its boost effect, and
 * separately a visual object for one type and tier. For the visual object, a switch on the type
 * adds the moving parts and settles the height at which shots start; the fire point is made after
 * it, because the lightning weapon hangs from that point. Sprites are looked up by composed names,
 * the lower-case type name plus the tier counted from 1, so the art has to follow that pattern.
 * Sorting orders are shared constants, which keep the shadow, the weapon effects and the label in
 * a fixed stack.
 */
#include "game/towers/TowerPrefabs.h"

#include <algorithm>
#include <memory>

#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "game/towers/CrossbowAnimController.h"
#include "game/towers/LightningBolt.h"
#include "game/towers/MagicTowerGemAnimation.h"
#include "game/towers/ParticleAnimator.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerLayerSystem.h"

namespace vexgame {

namespace {

using vex::GameObject;
using vex::Transform;
using vex::Vector3;

constexpr const char* kTowerResource = "Towers/Tower";
// Also the length of the height tables below. The tier is clamped to 0..2 before a table is read,
// so a new tier needs an entry in each of them.
constexpr int kTierCount = 3;
// The shadow lies on the ground, under every tower and enemy.
constexpr int kShadowOrder = 5;
// Above the towers and enemies: the level plate and the weapon effects.
constexpr int kLabelOrder = 40;
constexpr int kEffectOrder = 30;

// Where the moving parts sit on each tier's body (tower-local world units; the body's pivot
// is at its foot).
constexpr float kCrossbowY[kTierCount] = {0.675f, 0.675f, 0.7125f};
constexpr float kCannonY[kTierCount] = {0.4375f, 0.475f, 0.5125f};
// Where the shot leaves the barrel, higher than the barrel sprite's own mount in kCannonY.
constexpr float kMuzzleY[kTierCount] = {0.69f, 0.74f, 0.80f};
constexpr float kGemY[kTierCount] = {0.7125f, 0.7375f, 0.75f};
constexpr float kSphereY[kTierCount] = {0.725f, 0.78f, 0.84f};
constexpr float kFrostY[kTierCount] = {0.62f, 0.68f, 0.74f};
constexpr float kCauldronY[kTierCount] = {0.58f, 0.62f, 0.66f};

// Turns "Arrow" into "arrow" for use in sprite names. The unsigned char parameter matters, because
// tolower is undefined for negative char values.
std::string KindName(TowerType type) {
    std::string name(TowerTypeName(type));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Tiers count from 0 in code and from 1 in sprite names: "tower_gem_" with tier 2 gives
// "tower_gem_3".
std::string Numbered(const char* stem, int tier) { return std::string(stem) + std::to_string(tier + 1); }

vex::SpriteRenderer* AddSprite(GameObject* go, const std::string& sprite, const char* layer = "Default", int order = 0) {
    auto* renderer = go->AddComponent<vex::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return renderer;
}

GameObject* Child(const char* name, Transform* parent, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    return go;
}

// The crossbow's shot: the string snaps forward and is drawn back.
std::shared_ptr<const vex::AnimatorController> CrossbowShot(const std::string& loaded, const std::string& fired) {
    auto c = std::make_shared<vex::AnimatorController>("CrossbowShot");
    c->AddTrigger("Anim");
    c->AddState("Idle").AddFrames(std::vector<vex::Sprite*>{vex::Sprites::Get(loaded)}, 1);
    c->AddState("Shot")
        .AddFrames(std::vector<vex::Sprite*>{vex::Sprites::Get(fired), vex::Sprites::Get(loaded)}, 8)
        .SetLoop(false);
    // The trigger may restart the shot while it is still playing, so a quick second attack snaps
    // the string again instead of being held back.
    auto& shot = c->AddTransition("", "Shot").If("Anim");
    shot.canTransitionToSelf = true;
    // Exit time 1 lets both frames play through before the loaded picture returns.
    c->AddTransition("Shot", "Idle").ExitTime(1.0f);
    return c;
}

// The bolt's strike at the target: a flash that swells and fades.
std::shared_ptr<const vex::AnimatorController> StrikeFlash() {
    auto c = std::make_shared<vex::AnimatorController>("LightningStrike");
    c->AddTrigger("Anim");
    // Between strikes the flash is hidden by its idle state, not by an empty sprite.
    c->AddState("Idle").Hide();
    // The scale runs from 0.3 at time 0 through 0.9 at 0.12 to 1.05 at 0.3, while the alpha holds
    // at 1 until the middle key and then falls to 0. Position is left out of the motion mask, so
    // the flash stays where its object is put.
    c->AddState("Strike")
        .AddFrames(std::vector<vex::Sprite*>{vex::Sprites::Get("fx_hit_lightning")}, 1)
        .AddMotion({{0.0f, {}, 0, {0.3f, 0.3f, 1}, 1}, {0.12f, {}, 25, {0.9f, 0.9f, 1}, 1}, {0.3f, {}, 40, {1.05f, 1.05f, 1}, 0}},
                   vex::kMotionScale | vex::kMotionAlpha | vex::kMotionRotation)
        .SetLoop(false);
    auto& strike = c->AddTransition("", "Strike").If("Anim");
    strike.canTransitionToSelf = true;
    c->AddTransition("Strike", "Idle").ExitTime(1.0f);
    return c;
}

// Makes two views at the same spot, one aiming up and one aiming down, each with its own sprite
// pair and animator, and hands both to the controller. On tier 1 the up view uses
// "tower_crossbow_up_2" and "tower_crossbow_up_fired_2".
void BuildCrossbow(Transform* object, int tier) {
    GameObject* crossbow = Child("Crossbow", object, {0, kCrossbowY[tier], 0});
    auto* controller = crossbow->AddComponent<CrossbowAnimController>();
    for (int up = 0; up < 2; ++up) {
        const std::string stem = up ? "tower_crossbow_up_" : "tower_crossbow_down_";
        const std::string loaded = stem + std::to_string(tier + 1);
        const std::string fired = stem + "fired_" + std::to_string(tier + 1);
        GameObject* view = Child(up ? "Up" : "Down", crossbow->transform());
        vex::SpriteRenderer* sprite = AddSprite(view, loaded);
        auto* animator = view->AddComponent<vex::Animator>();
        animator->SetController(CrossbowShot(loaded, fired));
        if (up) {
            // The down view is the one shown at first. Only the renderer is switched off here, so
            // the object and its animator stay active.
            sprite->SetEnabled(false);
            controller->up = sprite;
            controller->upCrossbowAnimator = animator;
        } else {
            controller->down = sprite;
            controller->downCrossbowAnimator = animator;
        }
    }
}

// Puts the bolt and its line on the fire point itself and hangs the strike flash and the spark
// below it. All three visuals start hidden, and the bolt receives references to them.
void BuildLightning(Transform* object, Transform* fire, int tier) {
    auto* bolt = fire->gameObject()->AddComponent<LightningBolt>();
    auto* line = fire->gameObject()->AddComponent<vex::LineRenderer>();
    line->SetSortingLayerName("Foreground");
    line->SetSortingOrder(kEffectOrder);
    // The first width grows with the tier, 0.09, 0.11 and 0.13, while the second stays at 0.05, so
    // the bolt tapers.
    line->SetWidth(0.09f + 0.02f * static_cast<float>(tier), 0.05f);
    line->SetColors({0.85f, 0.97f, 1.0f, 1.0f}, {0.45f, 0.8f, 1.0f, 0.9f});
    line->SetEnabled(false);
    bolt->lineRenderer = line;

    GameObject* strike = Child("Strike", fire);
    AddSprite(strike, "fx_hit_lightning", "Foreground", kEffectOrder);
    auto* flash = strike->AddComponent<vex::Animator>();
    flash->SetController(StrikeFlash());
    strike->SetActive(false);
    bolt->splashAnimation = flash;

    GameObject* spark = Child("Spark", fire);
    // One order above the strike flash, so the spark is drawn over it.
    AddSprite(spark, "proj_spark", "Foreground", kEffectOrder + 1);
    spark->transform()->SetLocalScale({1.3f, 1.3f, 1});
    spark->SetActive(false);
    bolt->splashObject = spark->transform();

    // Sparks climbing the coil to the sphere.
    GameObject* coil = Child("CoilBase", object, {0, 0.28f, 0});
    auto* climb = coil->AddComponent<ParticleAnimator>();
    climb->firsObj = coil->transform();
    climb->secondObj = fire;
    climb->nearObjectList.emplace_back(fire);
    // Gives 0.45, 0.40 and 0.35 for tiers 0 to 2.
    climb->rate = 0.45f - 0.05f * static_cast<float>(tier);
    climb->tweenTimer = 1.6f;
}

// Assembles the shadow, the body, the type's moving parts and last the fire point, all below a
// root that carries the layer system.
GameObject* BuildTierObject(TowerType type, int tier, Transform* parent) {
    // Guards the table reads below: tier 5 builds the third look and tier -1 the first.
    tier = std::clamp(tier, 0, kTierCount - 1);
    GameObject* root = GameObject::Create("TowerObject", parent);
    Transform* object = root->transform();
    auto* layers = root->AddComponent<TowerLayerSystem>();
    // The top tier of the magic tower and the bombard fires a heavier shot of its own pool.
    if (tier == kTierCount - 1 && (type == TowerType::Magic || type == TowerType::Bombard)) layers->bulletTypeIndex = 1;

    AddSprite(Child("TowerShadow", object, {0, 0.02f, 0}), "tower_shadow", "Background", kShadowOrder);
    const std::string kind = KindName(type);
    // These types have a moving part drawn as its own sprite, so their body comes from a "_base_"
    // picture without it: the arrow tower starts with "tower_arrow_base_1", the magnetic one with
    // plain "tower_magnetic_1".
    const bool hasPart = type == TowerType::Arrow || type == TowerType::Bombard || type == TowerType::Magic;
    const std::string body = "tower_" + kind + (hasPart ? "_base_" : "_") + std::to_string(tier + 1);
    AddSprite(Child("Body", object), body);

    // Height of the fire point for a type that has no case below.
    float fireY = 0.7f;
    switch (type) {
        case TowerType::Arrow:
            BuildCrossbow(object, tier);
            // Shots start 0.1 above the crossbow's pivot: 0.775 on tier 0 and 0.8125 on tier 2.
            fireY = kCrossbowY[tier] + 0.1f;
            break;
        case TowerType::Bombard: {
            // The barrel part rests at local y 0 and drops on every shot; the barrel sprite
            // sits on the drum inside it.
            GameObject* part = Child("BombardTower", object);
            AddSprite(Child("Barrel", part->transform(), {0, kCannonY[tier], 0}), Numbered("tower_cannon_", tier));
            fireY = kMuzzleY[tier];
            break;
        }
        case TowerType::Magic: {
            // The glow is a sibling of the gem at the same height, not its child, so it does not
            // inherit the gem's movement; the gem's animation gets it as its shadow.
            GameObject* glow = Child("GemGlow", object, {0, kGemY[tier], 0});
            AddSprite(glow, Numbered("tower_gem_glow_", tier));
            GameObject* gem = Child("Gem", object, {0, kGemY[tier], 0});
            AddSprite(gem, Numbered("tower_gem_", tier));
            gem->AddComponent<MagicTowerGemAnimation>()->shadow = glow->transform();
            fireY = kGemY[tier];
            break;
        }
        case TowerType::Frozen: fireY = kFrostY[tier]; break;
        case TowerType::Poison: fireY = kCauldronY[tier]; break;
        case TowerType::Magnetic: fireY = kSphereY[tier]; break;
    }
    // Made after the switch because only then is fireY known.
    GameObject* fire = Child("FirePos", object, {0, fireY, 0});
    if (type == TowerType::Magnetic) BuildLightning(object, fire->transform(), tier);
    return root;
}

// The tower-boost look: a golden ring at the foot and sparkles rising around the tower.
vex::ParticleSystem* BuildBoostEffect(Transform* tower) {
    // The ring and the sparkles share one object, which starts inactive. The returned particle
    // system is the owner's handle to it, and as it does not play on awake, the owner has to start
    // it.
    GameObject* effect = Child("TowerBoostEffect", tower, {0, 0.05f, 0});
    // Order 6 on the Background layer puts the ring just over the tower's shadow, which has order
    // 5.
    AddSprite(Child("Aura", effect->transform()), "fx_boost_aura", "Background", kShadowOrder + 1)
        ->SetColor({1, 1, 1, 0.85f});
    auto* particles = effect->AddComponent<vex::ParticleSystem>();
    particles->sprite = vex::Sprites::Get("fx_boost_spark");
    particles->playOnAwake = false;
    particles->looping = true;
    particles->rateOverTime = 9;
    particles->startLifetime = {0.7f, 1.1f};
    particles->startSpeed = {0.5f, 0.9f};
    particles->startSize = {0.12f, 0.2f};
    particles->shapeRadius = 0.38f;
    particles->shapeDirection = 90;
    particles->shapeArc = 20;
    particles->colorOverLifetimeEnd = {1, 1, 1, 0};
    particles->sizeOverLifetimeEnd = 0.6f;
    particles->SetSortingLayerName("Foreground");
    // One below the weapon effects, so the bolt and its flash draw over the sparkles.
    particles->SetSortingOrder(kEffectOrder - 1);
    // With 9 sparks a second living at most 1.1 seconds, about ten exist at once, so this cap is
    // not reached in steady play.
    particles->SetMaxParticles(24);
    effect->SetActive(false);
    return particles;
}

}  // namespace

// Uses the plain name without "_base_" for every type. For the arrow, bombard and magic towers
// this is therefore a different picture from the body sprite that BuildTierObject uses.
std::string TowerTierSpriteName(TowerType type, int tier) {
    return "tower_" + KindName(type) + "_" + std::to_string(std::clamp(tier, 0, kTierCount - 1) + 1);
}

// Nothing is built until the returned factory is called. Type and tier are captured by value, so
// it can be kept and called many times, each call giving a new object.
vex::Prefab TowerTierObject(TowerType type, int tier) {
    return [type, tier](Transform* parent) { return BuildTierObject(type, tier, parent); };
}

// Makes the part of a tower that does not depend on type or tier; no body sprite is added here.
GameObject* BuildTowerObject(Transform* parent) {
    GameObject* root = GameObject::Create("Tower", parent);
    Tower* tower = root->AddComponent<Tower>();

    GameObject* label = Child("TowerLevel", root->transform(), {0.36f, 0.12f, 0});
    AddSprite(Child("Plate", label->transform()), "tower_level_badge", "Foreground", kLabelOrder);
    auto* text = label->AddComponent<vex::TextMesh>();
    text->SetText("1");
    text->SetFontSize(40);
    text->SetCharacterSize(0.045f);
    text->SetFontStyle(vex::FontStyle::Bold);
    text->SetColor({1.0f, 0.95f, 0.7f, 1.0f});
    text->SetSortingLayerName("Foreground");
    // One above the plate, so the number is not covered by its badge.
    text->SetSortingOrder(kLabelOrder + 1);

    tower->towerBoostEffect = BuildBoostEffect(root->transform());
    return root;
}

void RegisterTowerPrefabs() { vex::Prefabs::Register(kTowerResource, [](Transform* parent) { return BuildTowerObject(parent); }); }

}  // namespace vexgame
