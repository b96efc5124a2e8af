#include "game/scenes/PowerUpEffectsBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TrailRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/powerups/ArrowRain.h"
#include "game/powerups/Lightning.h"
#include "game/powerups/Meteor.h"
#include "game/scenes/SceneKit.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::GameObject;
using vex::Transform;
using vex::Vector3;
using scenekit::AddSprite;

// ---- The authored figures of the three striking power-ups ----

// The meteor's blow before the panel's bonus: a level-1 strike fells any soldier of the
// first boss level and most of the second.
constexpr int kMeteorBaseDamage = 80;
// One arrow-rain blow (every fifth landing arrow): about ten blows in a five-second rain.
constexpr int kArrowRainBaseDamage = 12;
// One lightning bolt's blow, within 2 units of where it lands.
constexpr int kLightningBaseDamage = 30;
// Seconds of game time between two bolts.
constexpr float kLightningPeriod = 0.8f;
// Where the bolts strike: spread over the road from the fog's edge down to the castle's
// doorstep, so that a storm touches every stretch the enemies walk.
const std::vector<Vector3> kStrikePositions = {
    {-1.0f, 4.4f, 0}, {1.1f, 3.9f, 0},  {0.0f, 2.8f, 0},   {-1.2f, 1.7f, 0}, {1.2f, 1.3f, 0},
    {0.1f, 0.3f, 0},  {-1.0f, -0.8f, 0}, {1.0f, -1.1f, 0}, {0.0f, -2.0f, 0},
};
// The flash a bolt may light: a cold white that fades in 0.35 s.
constexpr Color kFlashColor{0.86f, 0.95f, 1.0f, 0.55f};
// The storm's dark cover (the game fades its alpha to 0.25).
constexpr Color kStormMaskColor{0.02f, 0.03f, 0.12f, 0.0f};

// Pool sizes: arrows fly 1 s and one leaves every 0.1 s, so twenty never run short; a hit
// effect plays in about 0.2 s.
constexpr int kArrowCount = 20;
constexpr int kArrowHitEffectCount = 8;
constexpr int kBoltCount = 6;

// Where the meteor waits between strikes, out of sight above the battlefield.
constexpr Vector3 kMeteorRest{0, 10, 0};
// Out of sight too: the arrow rain's sky object before its first use.
constexpr Vector3 kArrowSkyRest{0, 20, 0};

// Sizes in world units, for sprites drawn at 160 pixels a unit.
constexpr float kMeteorBallScale = 1.8f;    // the fireball about 1.3 x 2
constexpr float kMeteorExpScale = 2.3f;     // the explosion's cloud about 3 across: the blow's reach
constexpr float kMeteorCrackScale = 1.5f;   // the crack about 2.4 x 1.5
constexpr Vector3 kMeteorShadowScale{2.6f, 2.6f, 1.0f};
constexpr float kArrowTargetScale = 1.6f;   // the marker 2 x 1.2: the landing ellipse
constexpr float kArrowScale = 1.5f;         // a stuck arrow about 0.6 high
constexpr float kArrowHitScale = 1.2f;      // a dust puff about 0.7 across
constexpr Vector3 kBoltScale{1.2f, 1.6f, 1.0f};  // the bolt reaches up past the screen's top
constexpr float kSparkleScale = 1.5f;
constexpr float kGlowScale = 2.5f;          // the glow about 4 x 2.5: the bolt's reach
// A cover a little larger than the view, so camera punches never show its edge.
constexpr Vector3 kScreenCoverScale{80.0f, 135.0f, 1.0f};

// Draw orders.
constexpr int kOrderGroundMark = 40;  // "Background": above road and placements
constexpr int kOrderMeteorShadow = 45;
constexpr int kOrderArrowHit = 20;    // "Foreground"
constexpr int kOrderArrow = 25;
constexpr int kOrderStormMask = 30;
constexpr int kOrderBoltGlow = 31;
constexpr int kOrderBolt = 32;
constexpr int kOrderBoltSparkle = 33;
constexpr int kOrderMeteorBall = 50;
constexpr int kOrderMeteorExp = 51;

GameObject* Child(const char* name, Transform* parent, Vector3 localScale = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalScale(localScale);
    return go;
}

GameObject* Camera() {
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    return camera ? camera : GameObject::Find("Main Camera");
}

std::vector<vex::Sprite*> Frames(std::initializer_list<const char*> names) {
    std::vector<vex::Sprite*> out;
    for (const char* n : names) out.push_back(vex::Sprites::Get(n));
    return out;
}

// The explosion: hidden until the trigger "Bomb", then the fireball blooms into smoke and
// holds its last frame while the meteor fades it out.
std::shared_ptr<const vex::AnimatorController> ExplosionController() {
    static std::shared_ptr<const vex::AnimatorController> shared = [] {
        auto c = std::make_shared<vex::AnimatorController>("MeteorExplosion");
        c->AddTrigger("Bomb");
        c->AddState("Idle").Hide();
        c->AddState("Bomb").AddFrames("meteor_explosion", 8).SetLoop(false);
        c->defaultState = "Idle";
        c->AddTransition("", "Bomb").If("Bomb").canTransitionToSelf = true;
        return c;
    }();
    return shared;
}

// A hit effect: shows no sprite while idle (the arrow rain takes only idle ones), a puff of
// dust on "Anim".
std::shared_ptr<const vex::AnimatorController> DustController() {
    static std::shared_ptr<const vex::AnimatorController> shared = [] {
        auto c = std::make_shared<vex::AnimatorController>("ArrowDust");
        c->AddTrigger("Anim");
        c->AddState("Idle").Hide();
        c->AddState("Anim").AddFrames("arrow_dust", 14).SetLoop(false);
        c->defaultState = "Idle";
        c->AddTransition("Idle", "Anim").If("Anim");
        c->AddTransition("Anim", "Idle").ExitTime(1.0f);
        return c;
    }();
    return shared;
}

// The bolt: its first look while it fades in, a flicker through its forks on "Anim".
std::shared_ptr<const vex::AnimatorController> BoltController() {
    static std::shared_ptr<const vex::AnimatorController> shared = [] {
        auto c = std::make_shared<vex::AnimatorController>("LightningBolt");
        c->AddTrigger("Anim");
        c->AddState("Idle").AddFrames(Frames({"fx_lightning_strike_0"}), 1);
        c->AddState("Anim")
            .AddFrames(Frames({"fx_lightning_strike_1", "fx_lightning_strike_0", "fx_lightning_strike_2",
                               "fx_lightning_strike_1", "fx_lightning_strike_2", "fx_lightning_strike_0"}),
                       20)
            .SetLoop(false);
        c->defaultState = "Idle";
        c->AddTransition("", "Anim").If("Anim").canTransitionToSelf = true;
        c->AddTransition("Anim", "Idle").ExitTime(2.0f);
        return c;
    }();
    return shared;
}

// The sparkle where a bolt lands: a starburst on "Anim" that spreads into a ring of sparks
// and holds there until it has faded.
std::shared_ptr<const vex::AnimatorController> SparkleController() {
    static std::shared_ptr<const vex::AnimatorController> shared = [] {
        auto c = std::make_shared<vex::AnimatorController>("LightningSparkle");
        c->AddTrigger("Anim");
        c->AddState("Idle").AddFrames(Frames({"fx_lightning_sparkle_0"}), 1);
        c->AddState("Anim").AddFrames("lightning_sparkle", 10).SetLoop(false);
        c->defaultState = "Idle";
        c->AddTransition("", "Anim").If("Anim").canTransitionToSelf = true;
        c->AddTransition("Anim", "Idle").ExitTime(3.0f);
        return c;
    }();
    return shared;
}

}  // namespace

Meteor* AddMeteor(GameObject* host, Transform* battlefield) {
    Meteor* meteor = host->AddComponent<Meteor>();
    meteor->baseDamage = kMeteorBaseDamage;
    meteor->_mainCamera = Camera();

    GameObject* root = Child("MeteorObject", battlefield);
    root->transform()->SetPosition(kMeteorRest);
    Transform* t = root->transform();

    GameObject* shadow = Child("MeteorShadow", t, kMeteorShadowScale);
    AddSprite(shadow, "fx_meteor_shadow", "Background", kOrderMeteorShadow, Color{0, 0, 0, 0});
    GameObject* crack = Child("MeteorCrack", t, {kMeteorCrackScale, kMeteorCrackScale, 1});
    crack->transform()->SetLocalPosition({0, -0.1f, 0});
    AddSprite(crack, "fx_meteor_crack", "Background", kOrderGroundMark, Color{1, 1, 1, 0});
    GameObject* ball = Child("MeteorBall", t, {kMeteorBallScale, kMeteorBallScale, 1});
    AddSprite(ball, "fx_meteor", "Foreground", kOrderMeteorBall);
    GameObject* exp = Child("MeteorExp", t, {kMeteorExpScale, kMeteorExpScale, 1});
    exp->transform()->SetLocalPosition({0, 0.3f, 0});
    AddSprite(exp, nullptr, "Foreground", kOrderMeteorExp);
    exp->AddComponent<vex::Animator>()->SetController(ExplosionController());
    exp->SetActive(false);

    meteor->meteorObject = root;
    meteor->meteorBall = ball;
    meteor->meteorExp = exp;
    meteor->meteorCrack = crack;
    meteor->meteorShadow = shadow;
    return meteor;
}

ArrowRain* AddArrowRain(GameObject* host, Transform* battlefield) {
    ArrowRain* rain = host->AddComponent<ArrowRain>();
    rain->baseDamage = kArrowRainBaseDamage;
    rain->cameraTransform = Camera();
    rain->arrowOriginalSprite = vex::Sprites::Get("fx_arrow_fall");
    rain->arrowSprites = Frames({"fx_arrow_stuck_0", "fx_arrow_stuck_1", "fx_arrow_stuck_2"});

    // The launch point follows the sky object: the arrows' parent sits at its origin.
    GameObject* sky = Child("ArrowRainObject", battlefield);
    sky->transform()->SetPosition(kArrowSkyRest);
    GameObject* arrows = Child("ArrowRainArrows", sky->transform());
    for (int i = 0; i < kArrowCount; ++i) {
        GameObject* arrow = Child("Arrow", arrows->transform(), {kArrowScale, kArrowScale, 1});
        AddSprite(arrow, "fx_arrow_fall", "Foreground", kOrderArrow);
        auto* trail = arrow->AddComponent<vex::TrailRenderer>();
        trail->SetTime(0.12f);
        trail->SetWidth(0.07f, 0.0f);
        trail->SetColors(Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0});
        trail->SetMinVertexDistance(0.15f);
        trail->SetSortingLayerName("Foreground");
        trail->SetSortingOrder(kOrderArrow - 1);
    }

    GameObject* target = Child("ArrowRainTarget", battlefield, {kArrowTargetScale, kArrowTargetScale, 1});
    target->transform()->SetPosition(kArrowSkyRest);
    vex::SpriteRenderer* marker =
        AddSprite(target, "fx_arrow_rain_target", "Background", kOrderGroundMark, Color{1, 1, 1, 0});

    GameObject* hits = Child("ArrowRainHits", battlefield);
    for (int i = 0; i < kArrowHitEffectCount; ++i) {
        GameObject* hit = Child("ArrowHit", hits->transform(), {kArrowHitScale, kArrowHitScale, 1});
        AddSprite(hit, nullptr, "Foreground", kOrderArrowHit);
        hit->AddComponent<vex::Animator>()->SetController(DustController());
    }

    rain->arrowRainObject = sky;
    rain->arrowRainParentObject = arrows;
    rain->arrowRainShadowObject = target;
    rain->arrowRainShadowSprite = marker;
    rain->explodeSprites = hits;
    return rain;
}

Lightning* AddLightning(GameObject* host, Transform* battlefield) {
    Lightning* lightning = host->AddComponent<Lightning>();
    lightning->baseDamage = kLightningBaseDamage;
    lightning->periodMax = kLightningPeriod;
    lightning->lightningPositions = kStrikePositions;
    lightning->flashColor = kFlashColor;
    lightning->cameraTransform = Camera();

    GameObject* storm = Child("LightningStorm", battlefield);
    GameObject* mask = Child("LightningMask", storm->transform(), kScreenCoverScale);
    lightning->lightningMask = AddSprite(mask, "ui_white", "Foreground", kOrderStormMask, kStormMaskColor);
    mask->SetActive(false);
    GameObject* flash = Child("LightningFlash", storm->transform(), kScreenCoverScale);
    lightning->lightningFlashSprite = AddSprite(flash, "ui_white", "UI-World", 0, Color{1, 1, 1, 0});
    flash->SetActive(false);

    const Color hidden{1, 1, 1, 0};
    for (int i = 0; i < kBoltCount; ++i) {
        GameObject* bolt = Child(("Lightning" + std::to_string(i)).c_str(), storm->transform());
        GameObject* strike = Child("Bolt", bolt->transform(), kBoltScale);
        AddSprite(strike, "fx_lightning_strike_0", "Foreground", kOrderBolt, hidden);
        strike->AddComponent<vex::Animator>()->SetController(BoltController());
        GameObject* sparkle = Child("Sparkle", bolt->transform(), {kSparkleScale, kSparkleScale, 1});
        AddSprite(sparkle, "fx_lightning_sparkle_0", "Foreground", kOrderBoltSparkle, hidden);
        sparkle->AddComponent<vex::Animator>()->SetController(SparkleController());
        GameObject* glow = Child("Glow", bolt->transform(), {kGlowScale, kGlowScale, 1});
        AddSprite(glow, "fx_lightning_glow", "Foreground", kOrderBoltGlow, hidden);
        lightning->lightningObjects.emplace_back(bolt);
    }
    return lightning;
}

}  // namespace vexgame
