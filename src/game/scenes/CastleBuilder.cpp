/*
 * Builds two sets of scene objects in code and hands their pointers to the components that animate
 * them later. Small helpers create sprites, bursts, rectangles, labels and buttons, and the two
 * public functions combine them and fill in the public fields of the castle or the boss system.
 * What is shown on demand, such as the flashes, the heart gems and the prize panel, is built up
 * front or from a template and left inactive. Both builders share one flash sprite, registered by
 * name on first use. Nothing is played or opened here, so the receiving component must activate a
 * part before it can be seen.
 */
#include "game/scenes/CastleBuilder.h"

#include "game/scenes/SceneKit.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/defences/BaseTower.h"
#include "game/defences/BaseTowerGem.h"
#include "game/defences/BossSystem.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::GameObject;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using vex::Vector3;

// The castle is drawn at 500; its gems at 499 behind it and 501 in front.
constexpr int kCastleOrder = 500;
// The castle object stands at the middle of its foot; its picture (pivot 0.058 up its
// 2.81-unit height) stands on a child this far below, so the hearts' orbit round the foot
// passes in front of the castle on its lower half and behind it on its upper half.
constexpr float kFootDepth = 0.4f;
// The orbit: an ellipse round the castle's foot, seen from above at a slant. It hugs the
// castle (2.2 units wide) so that the power-up buttons in the bottom corners leave it in
// sight, and its lowest point stays above the tab bar.
constexpr int kOrbitCorners = 8;
constexpr float kOrbitRadiusX = 1.3f;
constexpr float kOrbitRadiusY = 0.45f;
// The orbit's centre relative to the castle object, not to its picture, which hangs kFootDepth
// lower. At 0 the path runs from y -0.45 to 0.45 and from x -1.3 to 1.3.
constexpr float kOrbitCentreY = 0.0f;
// The faint rings under the orbit, a little larger than it (the ring sprite is 1.6 units wide).
constexpr float kRingScaleX = kOrbitRadiusX * 2.0f / 1.6f * 1.05f;
// Gives 0.45 * 2 / 1.6 * 1.25 = 0.70. The height gets a 25% margin against 5% for the width,
// because the ellipse is so flat that 5% of its height would hardly show.
constexpr float kRingScaleY = kOrbitRadiusY * 2.0f / 1.6f * 1.25f;
constexpr float kGemScale = 1.1f;
constexpr float kGemOrbitSeconds = 6.0f;
constexpr float kCastleFlagFrameRate = 4.0f;
// The prize panel's layer, over the game-over panel.
constexpr int kPrizeLayerOrder = 30;
constexpr Color kTextColor{1.0f, 0.97f, 0.88f, 1.0f};
// Used for the words and numbers in the body of the prize panel; the title and the button captions
// keep the pale default.
constexpr Color kDarkTextColor{0.42f, 0.2f, 0.08f, 1.0f};

// A soft white disc, opaque over most of its radius: the castle's flash and the white-out.
constexpr const char* kFlashSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<defs><radialGradient id="f" cx="50%" cy="50%" r="50%">
<stop offset="0%" stop-color="#ffffff" stop-opacity="1"/>
<stop offset="80%" stop-color="#ffffff" stop-opacity="1"/>
<stop offset="100%" stop-color="#ffffff" stop-opacity="0"/>
</radialGradient></defs><circle cx="32" cy="32" r="32" fill="url(#f)"/></svg>)svg";

// Registers the disc on the first call and returns the registered one afterwards, so the castle
// and the boss builder can run in either order.
vex::Sprite* FlashSprite() {
    if (vex::Sprites::Has("fx_flash")) return vex::Sprites::Get("fx_flash");
    return vex::Sprites::AddSvg("fx_flash", kFlashSvg);
}

// Makes a named child and returns its renderer, so the caller can go on to tint or scale it. The
// name matters: BuildCastle finds "Shadow" again by it.
vex::SpriteRenderer* SpriteChild(const char* name, Transform* parent, const char* sprite, Vector3 localPosition,
                                 int order, const char* layer = "Default") {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    return scenekit::AddSprite(go, sprite, layer, order);
}

// One heart gem: a sorting group over the gem's picture, hidden until laid out.
GameObject* BuildHeartGem(Transform* parent) {
    GameObject* gem = GameObject::Create("HeartGem", parent);
    gem->transform()->SetLocalScale({kGemScale, kGemScale, 1});
    // The group's order ranks the whole gem against the castle's 500. The 0 and 1 given to the two
    // pictures below only put the heart over its glow inside the group, so moving a gem in front
    // or behind means changing the group's order alone.
    gem->AddComponent<vex::SortingGroup>()->SetSortingOrder(BaseTowerGem::kFrontOrder);
    SpriteChild("Glow", gem->transform(), "gem_heart_empty", {0, 0, 0}, 0)->SetColor({1, 0.75f, 0.85f, 0.6f});
    SpriteChild("Heart", gem->transform(), "gem_heart", {0, 0, 0}, 1);
    gem->AddComponent<BaseTowerGem>();
    gem->SetActive(false);
    return gem;
}

// A one-shot burst that waits to be played: it neither starts by itself nor loops. Particles
// appear for `duration` seconds at `rate` per second, turn at random, grow towards `growTo` and
// fade to transparent over their lifetime.
vex::ParticleSystem* Burst(const char* name, Transform* parent, Vector3 localPosition, const char* sprite,
                           float duration, float rate, vex::MinMaxFloat speed, vex::MinMaxFloat size,
                           vex::MinMaxFloat lifetime, float growTo) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    auto* ps = go->AddComponent<vex::ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = duration;
    ps->rateOverTime = rate;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = lifetime;
    ps->startRotation = {0, 360};
    ps->shapeRadius = 0.3f;
    ps->sizeOverLifetimeEnd = growTo;
    ps->colorOverLifetimeEnd = {1, 1, 1, 0};
    ps->sprite = vex::Sprites::Get(sprite);
    // Order 600 puts the burst over the castle (500), the front gems (501) and the crown gem
    // (502).
    ps->SetSortingOrder(kCastleOrder + 100);
    return ps;
}

// ---- Interface helpers ----

// A rectangle centred on its parent's centre, `position` away.
RectTransform* Rect(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    return scenekit::MakeRect(name, parent, {0.5f, 0.5f}, position, size);
}

// Adds an image to `rt`; a null `sprite` leaves a plain area of `color`.
vex::Image* Picture(RectTransform* rt, const char* sprite, Color color = Color::White()) {
    vex::Image* image = rt->gameObject()->AddComponent<vex::Image>();
    if (sprite) {
        image->SetSprite(vex::Sprites::Get(sprite));
        // Sprites with a border are nine-sliced, so panels and buttons stretch without bending
        // their corners; the others keep their proportions inside the rectangle.
        if (image->sprite() && !image->sprite()->border().IsZero()) image->SetType(vex::Image::Type::Sliced);
        else image->SetPreserveAspect(true);
    }
    image->SetColor(color);
    // Pictures let taps through by default, so decoration never covers a button. Whatever must be
    // tapped turns this back on, as GreenButton does.
    image->SetRaycastTarget(false);
    return image;
}

// Bold, centred, wrapping text that ignores taps, so a caption lying over a button does not take
// the press meant for it.
vex::Text* Label(const std::string& name, Transform* parent, std::string content, int fontSize, Vector2 position,
                 Vector2 size, Color color = kTextColor) {
    RectTransform* rt = Rect(name, parent, position, size);
    vex::Text* text = rt->gameObject()->AddComponent<vex::Text>();
    text->SetText(std::move(content));
    text->SetFontSize(fontSize);
    text->SetFontStyle(vex::FontStyle::Bold);
    text->SetAlignment(vex::TextAnchor::MiddleCenter);
    text->SetWrap(true);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    return text;
}

// The picture under the caption is what receives the tap, hence its raycast target is switched on
// again. The caption's box is as large as the button itself.
vex::Button* GreenButton(const char* name, Transform* parent, Vector2 position, Vector2 size, const char* caption,
                         int fontSize) {
    RectTransform* rt = Rect(name, parent, position, size);
    Picture(rt, "ui_btn_green")->SetRaycastTarget(true);
    vex::Button* button = rt->gameObject()->AddComponent<vex::Button>();
    Label("Caption", rt->transform(), caption, fontSize, {0, 0}, size);
    return button;
}

}  // namespace

// Adds the castle's parts as children of its transform and stores the ones the castle drives in
// its fields. A null castle is ignored. Calling it twice on one castle would add a second set of
// children, since nothing looks for existing ones.
void BuildCastle(BaseTower* castle, Transform* camera) {
    if (!castle) return;
    Transform* t = castle->transform();
    vex::SpriteRenderer* body = SpriteChild("Body", t, "castle", {0, -kFootDepth, 0}, kCastleOrder);
    auto idle = std::make_shared<vex::AnimatorController>("CastleIdle");
    idle->AddState("Idle").AddFrames("castle_idle", kCastleFlagFrameRate);
    idle->defaultState = "Idle";
    body->gameObject()->AddComponent<vex::Animator>()->SetController(idle);
    // Lies on the "Background" layer, so it stays under the castle whatever the order numbers. Its
    // centre is at y -0.3, just above the foot of the picture.
    SpriteChild("Shadow", t, "fx_smoke", {0, 0.1f - kFootDepth, 0}, 0, "Background")->SetColor({0.05f, 0.08f, 0.02f, 0.45f});
    t->Find("Shadow")->SetLocalScale({5.5f, 1.8f, 1});
    // The picture's top is at -0.4 + 2.81 * (1 - 0.058) = 2.25, so at y 2.55 the gem floats about
    // 0.3 above it. Order 502 keeps it over the orbiting gems too.
    vex::SpriteRenderer* crown = SpriteChild("Gem", t, "gem_heart", {0, 2.95f - kFootDepth, 0}, kCastleOrder + 2);
    crown->transform()->SetLocalScale({1.3f, 1.3f, 1});

    // The orbit corners, in travel order (counter-clockwise from the right).
    GameObject* corners = GameObject::Create("TowerNearPositions", t);
    corners->transform()->SetLocalPosition({0, kOrbitCentreY, 0});
    for (int i = 0; i < kOrbitCorners; ++i) {
        // Steps of 45 degrees: corner 0 is at (1.3, 0), corner 1 at about (0.92, 0.32), corner 2
        // at (0, 0.45) and corner 6 at (0, -0.45), the point nearest the viewer.
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / kOrbitCorners;
        GameObject::Create("Corner" + std::to_string(i), corners->transform())
            ->transform()
            ->SetLocalPosition({kOrbitRadiusX * std::cos(angle), kOrbitRadiusY * std::sin(angle), 0});
    }
    // The castle receives the parent, so the corners are its children and their creation order is
    // the travel order. Keep other objects out of this parent.
    castle->towerNearPositions = corners->transform();

    // Two faint rings round the castle's foot, one a little larger.
    vex::SpriteRenderer* ring1 = SpriteChild("CircleAnimation1", t, "gem_ring", {0, kOrbitCentreY, 0}, kCastleOrder - 2);
    // The rings draw at 498 and 497, under the castle and also under gems passing behind it at
    // 499.
    ring1->transform()->SetLocalScale({kRingScaleX, kRingScaleY, 1});
    vex::SpriteRenderer* ring2 =
        SpriteChild("CircleAnimation2", t, "gem_ring", {0, kOrbitCentreY + 0.1f, 0}, kCastleOrder - 3);
    ring2->transform()->SetLocalScale({kRingScaleX * 1.15f, kRingScaleY * 1.15f, 1});
    ring2->SetColor({1, 1, 1, 0.6f});
    castle->circleAnimationTransform1 = ring1->transform();
    castle->circleAnimationTransform2 = ring2->transform();

    // A function instead of a hidden object: each call builds a fresh, inactive gem under the
    // parent it is given.
    castle->gemTemplate = [](Transform* parent) { return BuildHeartGem(parent); };
    castle->tweenDuration = kGemOrbitSeconds;
    castle->mainCamera = camera;

    // About 45 * 0.4 = 18 particles for the explosion, against 60 * 0.15 = 9 small, slower ones
    // for the mini burst.
    castle->explodeParticle =
        Burst("ExplodeParticle", t, {0, 1.3f - kFootDepth, 0}, "fx_explosion_0", 0.4f, 45, {1.5f, 4.0f}, {0.7f, 1.4f}, {0.5f, 0.9f}, 1.8f);
    castle->explodeParticleMini =
        Burst("ExplodeParticleMini", t, {0, 0.6f - kFootDepth, 0}, "fx_smoke", 0.15f, 60, {0.6f, 1.6f}, {0.25f, 0.45f}, {0.35f, 0.6f}, 1.5f);

    GameObject* shine = GameObject::Create("ShineEffect", t);
    shine->transform()->SetLocalPosition({0, 1.4f - kFootDepth, 0});
    auto* shineRenderer = shine->AddComponent<vex::SpriteRenderer>();
    shineRenderer->SetSprite(FlashSprite());
    // The disc starts with alpha 0 as well as inactive, so showing it takes both activating the
    // object and raising its alpha.
    shineRenderer->SetColor({1, 0.95f, 0.8f, 0});
    shineRenderer->SetSortingLayerName("Foreground");
    shineRenderer->SetSortingOrder(300);
    shine->SetActive(false);
    castle->shineEffect = shineRenderer;
}

// Wires the boss system in two stages: content, camera, panel controller and white-out first, then
// the panel if there is a canvas. A null boss is ignored.
void BuildBossPrizePanel(BossSystem* boss, Transform* canvas, Transform* camera, UIPanelController* panels) {
    if (!boss) return;
    boss->LoadContent();
    boss->mainCamera = camera;
    boss->uiPanelController = panels;

    // The white-out of a kill: above the whole battlefield.
    GameObject* flash = GameObject::Create("BossDeathEffect");
    auto* flashRenderer = flash->AddComponent<vex::SpriteRenderer>();
    flashRenderer->SetSprite(FlashSprite());
    flashRenderer->SetSortingLayerName("UI-World");
    flashRenderer->SetSortingOrder(1000);
    flash->SetActive(false);
    boss->bossDeathEffectSprite = flashRenderer;
    // Without a canvas the boss still has its content and white-out, but the panel fields assigned
    // further down are left untouched.
    if (!canvas) return;

    RectTransform* layer = RectTransform::Create("BossPrizePanelLayer", canvas);
    // Anchors on opposite corners with a zero size delta make the layer fill the canvas at any
    // screen size.
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetSizeDelta({0, 0});
    vex::Canvas* layerCanvas = layer->gameObject()->AddComponent<vex::Canvas>();
    // The nested canvas needs the override for its own order to count; otherwise it would sort
    // with the canvas around it.
    layerCanvas->SetOverrideSorting(true);
    layerCanvas->SetSortingOrder(kPrizeLayerOrder);
    layer->gameObject()->AddComponent<vex::GraphicRaycaster>();

    // The dimming mask: hidden and transparent until a prize is pending.
    RectTransform* maskRect = RectTransform::Create("PopUpMask", layer->transform());
    // Created before the panel, so as the earlier sibling it is drawn beneath it.
    maskRect->SetAnchors({0, 0}, {1, 1});
    maskRect->SetSizeDelta({0, 0});
    vex::Image* mask = Picture(maskRect, nullptr, {0, 0, 0, 0});
    maskRect->gameObject()->SetActive(false);
    boss->popUpMask = mask;

    RectTransform* panel = Rect("BossPrizePanel", layer->transform(), {0, 60}, {900, 1250});
    Picture(panel, "ui_panel_wood");
    Transform* p = panel->transform();
    // Squeezed to zero width at full height, ready to unfold sideways. As the panel is also
    // deactivated below, it must be both activated and widened to appear.
    p->SetLocalScale({0, 1, 1});

    // The flag starts with no width and is handed over as flagImage. The title is its sibling, not
    // its child, so widening the flag does not move or stretch the text.
    RectTransform* flag = Rect("Flag", p, {0, 560}, {0, 150});
    Picture(flag, "ui_btn_red");
    vex::Text* title = Label("Title", p, "BOSS DEFEATED", 54, {0, 565}, {540, 110});
    title->SetWrap(false);
    // Left comes first, so bugles[0] stands at x -370 and bugles[1] at x 370.
    for (float side : {-1.0f, 1.0f}) {
        RectTransform* bugle = Rect(side < 0 ? "BugleLeft" : "BugleRight", p, {side * 370, 560}, {140, 140});
        Picture(bugle, "ui_icon_trophy");
        boss->bugles.emplace_back(bugle->transform());
    }

    RectTransform* skull = Rect("SkullImage", p, {0, 290}, {340, 340});
    Picture(Rect("Skull", skull->transform(), {0, 0}, {300, 300}), "ui_wave_boss");
    RectTransform* glow = Rect("UnlockedGlow", skull->transform(), {0, 0}, {340, 340});
    Picture(glow, "ui_panel_parchment");
    glow->gameObject()->SetActive(false);
    // Takes the same spot as the skull but is not its child, so either can be hidden or scaled
    // without the other. Its image has no sprite yet.
    RectTransform* object = Rect("UnlockedObject", p, {0, 290}, {360, 360});
    Picture(object, nullptr);
    object->gameObject()->SetActive(false);

    vex::Text* top = Label("TopDescription", p, "THE BOSS HAS FALLEN!\nYOUR PRIZE:", 52, {0, 20}, {800, 170},
                           kDarkTextColor);

    // Holds two alternatives on the same centre: the unlock text, empty and hidden at first, and
    // the line with the gem and the amount.
    RectTransform* block = Rect("UnlockDescriptions", p, {0, -170}, {800, 200});
    vex::Text* unlockLine = Label("UnlockText", block->transform(), "", 44, {0, 0}, {780, 190}, kDarkTextColor);
    unlockLine->gameObject()->SetActive(false);
    RectTransform* prizeLine = Rect("PrizeLine", block->transform(), {0, 0}, {500, 150});
    vex::Image* gem = Picture(Rect("GemImage", prizeLine->transform(), {-90, 0}, {130, 130}), "ui_icon_gem");
    vex::Text* prize = Label("BossPrizeText", prizeLine->transform(), "0", 96, {80, 0}, {260, 130}, kDarkTextColor);

    vex::Button* collect = GreenButton("CollectButton", p, {0, -440}, {520, 160}, "COLLECT", 60);
    // Authored large: it pops to 0.35 of this size.
    vex::Button* okay = GreenButton("OkayButton", p, {0, -440}, {1480, 460}, "OKAY", 170);
    // Both buttons share one place, so they must not be active together. At 0.35 this one measures
    // 518 by 161 with 59.5 point text, which matches the collect button's 520 by 160 and 60.
    okay->gameObject()->SetActive(false);
    // The handlers keep the plain `boss` pointer, so the boss system has to exist for as long as
    // these buttons can be pressed.
    collect->onClick.Connect([boss] { boss->CollectBossPrize(); });
    okay->onClick.Connect([boss] { boss->CollectUnlockedObject(); });
    panel->gameObject()->SetActive(false);

    boss->bossPrizePanel = panel;
    boss->bossPrizeText = prize;
    // Picture added this image when the object was built, so the lookup finds it even though the
    // object is inactive.
    boss->bossScreenImage = object->GetComponent<vex::Image>();
    boss->bossScreenSkullImage = skull->transform();
    boss->bossScreenTopDescription = top;
    boss->bossScreenUnlockDescriptions = block->transform();
    boss->collectButton = collect;
    boss->okayButton = okay;
    boss->bossPanelTitleText = title;
    boss->flagImage = flag;
    boss->gemImage = gem;
}

}  // namespace vexgame
