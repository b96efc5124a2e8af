#include "game/scenes/PanelsBuilder.h"

#include "game/scenes/SceneKit.h"
#include "game/scenes/SettingsBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/store/StoreController.h"
#include "game/ui/SpriteMap.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::GameObject;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using scenekit::AddImage;
using scenekit::MakeLayer;
using scenekit::MakeRect;
using scenekit::MakeStretched;

// Layers of "UICanvas" this builder adds (the HUD is 1, the tab bar 2, the game-over panel 20).
constexpr int kSettingsLayerOrder = 15;
constexpr int kFlightLayerOrder = 30;

// A panel fills the screen's lower part: centred half its height above the bottom edge
// when shown, so its slide of 492 units brings it up from half hidden.
constexpr Vector2 kPanelSize{1080, 2 * UIPanelController::kPanelShownY};
constexpr float kTabSpacing = 266.0f;
constexpr Vector2 kTabSize{252, 184};
constexpr int kFlyingGems = 10;

constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.32f, 1.0f};
constexpr Color kBrown{0.42f, 0.2f, 0.08f, 1.0f};
// Writing on parchment: dark ink with a pale edge.
constexpr Color kInk{0.36f, 0.17f, 0.06f, 1.0f};
constexpr Color kPrizeInk{0.78f, 0.36f, 0.02f, 1.0f};
constexpr Color kPaleEdge{1.0f, 0.98f, 0.9f, 0.8f};

struct TabLook {
    const char* caption;
    const char* icon;
    const char* panelName;
    const char* title;
};
// Panel 0 holds the tower-type upgrades (the tower menu opens it), 2 the achievements'
// scrolling list, 3 the store.
constexpr TabLook kTabs[] = {
    {"TOWERS", "ui_icon_tower_arrow", "TowerUpgradePanel", "TOWER UPGRADES"},
    {"POWERS", "ui_icon_power_meteor", "PowerUpPanel", "POWER-UPS"},
    {"AWARDS", "ui_icon_trophy", "AchievementPanel", "ACHIEVEMENTS"},
    {"STORE", "ui_gift", "StorePanel", "STORE"},
};

// A bold, centred caption with a dark edge 4 units under it.
vex::Text* MakeCaption(const std::string& name, Transform* parent, std::string content, int fontSize, Vector2 position,
                       Vector2 size, Color color = kCream) {
    return scenekit::MakeText(name, parent, std::move(content), fontSize, position, size, color, true,
                              vex::TextAnchor::MiddleCenter, vex::FontStyle::Bold, 4.0f);
}

// The child of `parent` called `name`, or a new rectangle covering it.
Transform* Child(const char* name, Transform* parent) {
    if (Transform* found = parent->Find(name)) return found;
    return MakeStretched(name, parent)->transform();
}

vex::Button* MakeCloseButton(const std::string& name, Transform* parent, Vector2 position) {
    RectTransform* rt = MakeRect(name, parent, {1, 1}, position, {116, 116});
    AddImage(rt, "ui_btn_close", Color::White(), true);
    return rt->gameObject()->AddComponent<vex::Button>();
}

// Tab button `index` of the bar: the passive tab look, the highlight "ActiveIcon" (off),
// the panel's icon and caption.
void BuildTab(UIPanelController* panels, Transform* tabButtons, int index) {
    const TabLook& look = kTabs[index];
    const float x = (static_cast<float>(index) - 1.5f) * kTabSpacing;
    RectTransform* tab = MakeRect("TabButton" + std::to_string(index), tabButtons, {0.5f, 0.5f},
                                  {x, UIPanelController::kTabPassiveY}, kTabSize);
    AddImage(tab, "ui_tab_passive", Color::White(), true);
    Transform* t = tab->transform();
    vex::Image* glow = AddImage(MakeRect("ActiveIcon", t, {0.5f, 0.5f}, {0, 22}, {176, 176}), "ui_sparkle",
                                {1.0f, 0.95f, 0.7f, 0.9f});
    glow->SetEnabled(false);
    vex::Image* icon = AddImage(MakeRect("Icon", t, {0.5f, 0.5f}, {0, 22}, {112, 112}), look.icon);
    icon->SetPreserveAspect(true);
    MakeCaption("Caption", t, look.caption, 34, {0, -58}, {240, 50});

    vex::Ref<UIPanelController> owner = panels;
    tab->gameObject()->AddComponent<vex::Button>()->onClick.Connect([owner, index] {
        if (UIPanelController* p = owner.Get()) p->ActivatePanelWithIndex(index);
    });
}

// Panel `index`: a wooden sheet with its title, a close button and a parchment body. The
// achievements' body is the scroll view "ItemsPanelParent" with its list "Content".
void BuildPanel(UIPanelController* panels, Transform* tabPanels, int index) {
    const TabLook& look = kTabs[index];
    RectTransform* panel = MakeRect(look.panelName, tabPanels, {0.5f, 0}, {0, UIPanelController::kPanelHiddenY},
                                    kPanelSize);
    AddImage(panel, "ui_panel_wood", Color::White(), true);  // touches on the sheet stay on it
    Transform* p = panel->transform();

    RectTransform* header = MakeRect("Header", p, {0.5f, 1}, {0, -92}, {660, 116});
    AddImage(header, "ui_panel_dark");
    MakeCaption("Title", header->transform(), look.title, 56, {0, 0}, {620, 90}, kGold);

    vex::Ref<UIPanelController> owner = panels;
    MakeCloseButton("CloseButton", p, {-84, -92})->onClick.Connect([owner] {
        if (UIPanelController* c = owner.Get()) c->CloseActivePanel();
    });

    // The body sits between the header and the tab bar, which covers the sheet's foot.
    const bool scrolls = index == UIPanelController::kScrollResetPanel;
    RectTransform* body = MakeStretched(scrolls ? "ItemsPanelParent" : "Body", p, {44, 250}, {-44, -172});
    AddImage(body, "ui_panel_parchment", Color::White(), scrolls);
    // A faint emblem of the panel until its contents arrive.
    vex::Image* emblem = AddImage(MakeRect("Emblem", body->transform(), {0.5f, 0.5f}, {0, 0}, {300, 300}), look.icon,
                                  {0.55f, 0.4f, 0.25f, 0.22f});
    emblem->SetPreserveAspect(true);
    if (scrolls) {
        body->gameObject()->AddComponent<vex::RectMask2D>();
        RectTransform* content = RectTransform::Create("Content", body->transform());
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        auto* scroll = body->gameObject()->AddComponent<vex::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
    }
    panel->gameObject()->SetActive(false);
}

// The wave-completed popup under the wave indicator: touches pass through it, and it rests
// folded (vertical scale 0) and transparent until a wave is completed.
void BuildPopup(UIPanelController* panels, Transform* hud) {
    RectTransform* popup = MakeRect("waveReachPanel", hud, {0.5f, 1}, {0, -680}, {880, 420});
    auto* group = popup->gameObject()->AddComponent<vex::CanvasGroup>();
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    popup->transform()->SetLocalScale({1, 0, 1});
    AddImage(popup, "ui_panel_wood");
    Transform* p = popup->transform();

    vex::Text* title = MakeCaption("WaveIndexText", p, "WAVE 1 COMPLETED", 60, {0, 112}, {800, 90}, kInk);
    title->GetComponent<vex::Shadow>()->SetEffectColor(kPaleEdge);
    title->GetComponent<vex::Shadow>()->SetEffectDistance({0, -3});
    panels->waveIndexText = title;

    // The new-record decoration: a ribbon over the top edge, a star each side, and the prize.
    RectTransform* record = MakeStretched("waveFirstTimeCompleteObjects", p);
    Transform* r = record->transform();
    RectTransform* ribbon = MakeRect("Ribbon", r, {0.5f, 1}, {0, 12}, {430, 84});
    AddImage(ribbon, "ui_btn_purple");
    MakeCaption("Caption", ribbon->transform(), "NEW RECORD!", 42, {0, 2}, {400, 70});
    RectTransform* left = MakeRect("StarLeft", r, {0, 1}, {54, -30}, {118, 118});
    AddImage(left, "ui_star");
    left->transform()->SetLocalEulerAngles({0, 0, 14});
    RectTransform* right = MakeRect("StarRight", r, {1, 1}, {-54, -30}, {118, 118});
    AddImage(right, "ui_star");
    right->transform()->SetLocalEulerAngles({0, 0, -14});
    vex::Text* prize = MakeCaption("waveReachGemsText", r, "+1", 64, {-36, 22}, {180, 80}, kPrizeInk);
    prize->GetComponent<vex::Shadow>()->SetEffectColor(kPaleEdge);
    prize->GetComponent<vex::Shadow>()->SetEffectDistance({0, -3});
    prize->SetAlignment(vex::TextAnchor::MiddleRight);
    // The first child of the prize text: where the prize gems start their flight.
    AddImage(MakeRect("GemIcon", prize->transform(), {1, 0.5f}, {48, 0}, {78, 78}), "ui_icon_gem")->SetPreserveAspect(true);
    panels->waveReachGemsText = prize;
    panels->waveFirstTimeCompleteObjects = record->gameObject();
    vex::Text* countdown = MakeCaption("BossCountdownText", p, "", 44, {0, 22}, {800, 70}, kPrizeInk);
    countdown->GetComponent<vex::Shadow>()->SetEffectColor(kPaleEdge);
    countdown->GetComponent<vex::Shadow>()->SetEffectDistance({0, -3});
    countdown->gameObject()->SetActive(false);
    panels->bossCountdownText = countdown;

    // The way to the boss wave: the bar with current / boss wave on it, the boss at its end.
    RectTransform* progress = MakeRect("BossProgress", p, {0.5f, 0.5f}, {-74, -92}, {580, 66});
    AddImage(progress, "ui_progress_frame");
    vex::Image* fill = AddImage(MakeStretched("Fill", progress->transform(), {9, 10}, {-9, -10}), "ui_progress_fill");
    fill->SetType(vex::Image::Type::Filled);
    fill->SetFillMethod(vex::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(vex::Image::OriginHorizontal::Left);
    fill->SetFillAmount(0);
    panels->bossIndicatorFilledImage = fill;
    panels->bossAndCurrentLevelText = MakeCaption("bossAndCurrentLevelText", progress->transform(), "1/10", 40, {0, 2},
                                                  {300, 60});
    RectTransform* boss = MakeRect("BossIcon", p, {0.5f, 0.5f}, {306, -78}, {124, 124});
    AddImage(boss, "ui_wave_boss")->SetPreserveAspect(true);
    // The boss wave's number on a small dark tag under the boss.
    RectTransform* tag = MakeRect("BossWaveTag", boss->transform(), {0.5f, 0.5f}, {0, -62}, {96, 50});
    AddImage(tag, "ui_panel_dark");
    panels->bossLevelText = MakeCaption("bossLevelText", tag->transform(), "10", 36, {0, 1}, {90, 48}, kGold);

    panels->waveReachPanel = popup;
    popup->gameObject()->SetActive(false);
}

// The gems that fly to the counter: a layer over everything, never in the way of a touch.
void BuildFlyingGems(UIPanelController* panels, Transform* canvas) {
    RectTransform* layer = MakeLayer("CurrencyFlight", canvas, kFlightLayerOrder);
    layer->GetComponent<vex::CanvasGroup>()->SetBlocksRaycasts(false);
    RectTransform* pool = MakeStretched("FlyingGems", layer->transform());
    for (int i = 0; i < kFlyingGems; ++i) {
        RectTransform* gem = MakeRect("Gem" + std::to_string(i), pool->transform(), {0.5f, 0.5f}, {0, 0}, {80, 80});
        AddImage(gem, "ui_icon_gem")->SetPreserveAspect(true);
        gem->gameObject()->SetActive(false);
    }
    panels->gemPool = pool->transform();
}

// The settings button at the HUD's top-right corner and the panel it opens, with its
// switches and links.
void BuildSettings(Transform* hud, Transform* canvas) {
    RectTransform* button = MakeRect("SettingsButton", hud, {1, 1}, {-92, -104}, {128, 128});
    AddImage(button, "ui_icon_settings", Color::White(), true)->SetPreserveAspect(true);

    RectTransform* layer = MakeLayer("settingsPanel", canvas, kSettingsLayerOrder);
    Transform* s = layer->transform();
    AddImage(MakeStretched("Dim", s), nullptr, {0, 0, 0, UIPanelController::kMaskAlpha}, true);
    RectTransform* window = MakeRect("Window", s, {0.5f, 0.5f}, {0, 60}, {900, 1000});
    AddImage(window, "ui_panel_wood", Color::White(), true);
    Transform* w = window->transform();
    RectTransform* header = MakeRect("Header", w, {0.5f, 1}, {0, -92}, {600, 116});
    AddImage(header, "ui_panel_dark");
    MakeCaption("Title", header->transform(), "SETTINGS", 56, {0, 0}, {560, 90}, kGold);
    RectTransform* body = MakeStretched("Body", w, {44, 44}, {-44, -172});
    AddImage(body, "ui_panel_parchment");
    vex::Image* emblem = AddImage(MakeRect("Emblem", body->transform(), {0.5f, 0.5f}, {0, 0}, {280, 280}),
                                  "ui_icon_settings", {0.55f, 0.4f, 0.25f, 0.22f});
    emblem->SetPreserveAspect(true);

    vex::Button* open = button->gameObject()->AddComponent<vex::Button>();
    vex::Button* close = MakeCloseButton("SettingsCloseButton", w, {-84, -92});
    BuildSettingsContents(layer->gameObject(), body->transform(), open, close);
    layer->gameObject()->SetActive(false);
}

}  // namespace

void BuildPanels(UIPanelController* panels) {
    if (!panels) return;
    Transform* canvas = panels->transform();
    // The scene's shared button looks and the store's controller, as objects of their own.
    if (!GameObject::Find("SpriteMap")) SpriteMap::Create(nullptr);
    if (GameObject* store = GameObject::Find("StoreController")) {
        panels->storeController = store->GetComponent<StoreController>();
    } else {
        panels->storeController = GameObject::Create("StoreController")->AddComponent<StoreController>();
    }

    Transform* hud = canvas->Find("HUD");
    if (!hud) hud = MakeLayer("HUD", canvas, 1)->transform();
    Transform* tabBar = canvas->Find("TabBar");
    if (!tabBar) tabBar = MakeLayer("TabBar", canvas, 2)->transform();
    Transform* bar = tabBar->Find("Bar");
    if (!bar) {
        RectTransform* made = MakeRect("Bar", tabBar, {0.5f, 0}, {0, 110}, {1080, 220});
        AddImage(made, "ui_panel_dark");
        bar = made->transform();
    }
    Transform* tabButtons = Child("TabButtons", bar);
    Transform* tabPanels = Child("TabPanels", tabBar);

    // Back to front: the mask, the panels over it, the bar with the tabs over the panels'
    // feet (so a tab stays tappable while its panel is open).
    RectTransform* mask = MakeStretched("Mask", tabBar);
    panels->mask = AddImage(mask, nullptr, {0, 0, 0, 0});
    mask->transform()->SetAsFirstSibling();
    tabPanels->SetSiblingIndex(1);
    bar->SetAsLastSibling();

    constexpr int kTabCount = static_cast<int>(sizeof kTabs / sizeof kTabs[0]);
    for (int i = 0; i < kTabCount; ++i) {
        BuildTab(panels, tabButtons, i);
        BuildPanel(panels, tabPanels, i);
    }
    panels->tabButtons = tabButtons;
    panels->tabPanels = tabPanels;

    // Flying currency lands on the wallet's counter icons when the scene has them.
    if (Transform* icon = hud->Find("GemCounter/Icon")) panels->gemTargetPosition = icon;
    if (Transform* icon = hud->Find("CoinCounter/Icon")) panels->coinTargetPosition = icon;

    BuildPopup(panels, hud);
    BuildSettings(hud, canvas);
    BuildFlyingGems(panels, canvas);
}

}  // namespace vexgame
