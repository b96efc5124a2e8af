#include "game/scenes/WalletBuilder.h"

#include "game/scenes/SceneKit.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldClickable.h"
#include "game/currency/CoinPool.h"
#include "game/currency/CurrencyController.h"
#include "game/currency/GemPool.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::GameObject;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using scenekit::AddImage;
using scenekit::MakeRect;

// Idle pickups placed in each pool at start; more are cloned when a drop needs them.
constexpr int kIdleCoins = 10;
constexpr int kIdleGems = 5;
// A pickup's look and touch area on the battlefield (world units).
constexpr float kPickupScale = 1.4f;
constexpr float kPickupTouchRadius = 0.3f;
constexpr int kPickupSortingOrder = 100;
constexpr float kCoinSpinFrameRate = 10.0f;

// The counters along the top-left corner and the button under the settings button in the
// top-right corner, clear of the power-up buttons at the bottom (canvas units from their
// anchors).
constexpr Vector2 kCounterSize{330, 100};
constexpr Vector2 kCoinCounterPosition{195, -85};
constexpr Vector2 kGemCounterPosition{195, -200};
constexpr Vector2 kSpeedButtonSize{140, 122};
constexpr Vector2 kSpeedButtonPosition{-92, -250};
constexpr Color kCountColor{1.0f, 0.97f, 0.88f, 1.0f};
// The counters draw as a layer of their own over the tower menus (3), so that the balance
// stays in sight while choosing what to buy; under the settings panel (15), the tutorial
// (18) and the game-over panel (20).
constexpr int kCounterLayerOrder = 4;


// A counter: a dark plate with the currency's icon at its left end and the count beside it.
// The plate takes touches: a tap on it is a tap on the interface, not on the battlefield
// below (an armed power-up is put away rather than fired at the field's top).
vex::Text* MakeCounter(const std::string& name, Transform* hud, Vector2 position, const char* icon) {
    RectTransform* counter = MakeRect(name, hud, {0, 1}, position, kCounterSize);
    auto* layer = counter->gameObject()->AddComponent<vex::Canvas>();
    layer->SetOverrideSorting(true);
    layer->SetSortingOrder(kCounterLayerOrder);
    counter->gameObject()->AddComponent<vex::GraphicRaycaster>();
    AddImage(counter, "ui_panel_dark", Color::White(), true);
    AddImage(MakeRect("Icon", counter->transform(), {0, 0.5f}, {50, 0}, {110, 110}), icon);
    RectTransform* countRect = MakeRect("Count", counter->transform(), {0, 0.5f}, {215, 0}, {210, 90});
    vex::Text* count = countRect->gameObject()->AddComponent<vex::Text>();
    count->SetFontSize(60);
    count->SetFontStyle(vex::FontStyle::Bold);
    count->SetAlignment(vex::TextAnchor::MiddleCenter);
    count->SetWrap(false);
    count->SetColor(kCountColor);
    count->SetRaycastTarget(false);
    return count;
}

void BuildSpeedButton(CurrencyController* wallet, Transform* hud) {
    RectTransform* rt = MakeRect("SpeedX2Button", hud, {1, 1}, kSpeedButtonPosition, kSpeedButtonSize);
    vex::Image* image = AddImage(rt, "ui_btn_passive", Color::White(), true);
    AddImage(MakeRect("Icon", rt->transform(), {0.5f, 0.5f}, {0, 0}, {92, 92}), "ui_icon_speed");
    RectTransform* sparkle = MakeRect("Sparkle", rt->transform(), {1, 1}, {-18, -16}, {80, 80});
    AddImage(sparkle, "ui_sparkle");
    sparkle->gameObject()->SetActive(false);

    wallet->speedx2Button = image;
    wallet->x2ButtonPassiveSprite = vex::Sprites::Get("ui_btn_passive");
    wallet->x2ButtonActiveSprite = vex::Sprites::Get("ui_btn_green");
    wallet->speedx2ButtonSparkle = sparkle->gameObject();
    vex::Ref<CurrencyController> target = wallet;
    rt->gameObject()->AddComponent<vex::Button>()->onClick.Connect([target] {
        if (CurrencyController* w = target.Get()) w->SpeedX2ButtonClick();
    });
}

// The coin's spin through its frames; a gem has one look.
std::shared_ptr<const vex::AnimatorController> CoinSpin() {
    auto c = std::make_shared<vex::AnimatorController>("CoinSpin");
    c->AddState("Spin").AddFrames("coin_spin", kCoinSpinFrameRate);
    c->defaultState = "Spin";
    return c;
}

template <class T>
T* BuildPickup(const char* name, Transform* parent, const char* sprite) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalScale({kPickupScale, kPickupScale, 1});
    auto* renderer = go->AddComponent<vex::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->SetSortingLayerName("Foreground");
    renderer->SetSortingOrder(kPickupSortingOrder);
    renderer->SetEnabled(false);
    go->AddComponent<vex::CircleCollider2D>(kPickupTouchRadius / kPickupScale)->SetEnabled(false);
    auto* clickable = go->AddComponent<vex::WorldClickable>();
    T* pickup = go->AddComponent<T>();
    vex::Ref<T> target = pickup;
    clickable->onPointerDown.Connect([target] {
        if (T* p = target.Get()) p->ClickEvent();
    });
    return pickup;
}

}  // namespace

GameObject* BuildCoinPickup(Transform* parent) {
    Coin* coin = BuildPickup<Coin>("Coin", parent, "pickup_coin");
    vex::Animator* spin = coin->gameObject()->AddComponent<vex::Animator>();
    spin->SetController(CoinSpin());
    // Each coin at its own point of the turn, so a handful of coins does not spin in step.
    spin->Play("Spin", vex::Random::value());
    return coin->gameObject();
}

GameObject* BuildGemPickup(Transform* parent) { return BuildPickup<Gem>("Gem", parent, "pickup_gem")->gameObject(); }

CurrencyController* BuildWallet(Transform* hud, Transform* battlefield) {
    CurrencyController* wallet = GameObject::Create("CurrencyController")->AddComponent<CurrencyController>();
    vex::Text* coins = MakeCounter("CoinCounter", hud, kCoinCounterPosition, "ui_icon_coin");
    vex::Text* gems = MakeCounter("GemCounter", hud, kGemCounterPosition, "ui_icon_gem");
    wallet->coinCountTexts = {coins};
    wallet->gemCountTexts = {gems};
    BuildSpeedButton(wallet, hud);

    CoinPool* coinPool = GameObject::Create("CoinPool", battlefield)->AddComponent<CoinPool>();
    coinPool->coinTextObject = coins->transform()->parent()->Find("Icon")->gameObject();
    coinPool->coinBackupObject = [](Transform* parent) { return BuildCoinPickup(parent); };
    for (int i = 0; i < kIdleCoins; ++i) BuildCoinPickup(coinPool->transform());

    GemPool* gemPool = GameObject::Create("GemPool", battlefield)->AddComponent<GemPool>();
    gemPool->gemTextObject = gems->transform()->parent()->Find("Icon")->gameObject();
    gemPool->gemBackupObject = [](Transform* parent) { return BuildGemPickup(parent); };
    for (int i = 0; i < kIdleGems; ++i) BuildGemPickup(gemPool->transform());
    return wallet;
}

}  // namespace vexgame
