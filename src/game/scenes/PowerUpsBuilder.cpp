#include "game/scenes/PowerUpsBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/powerups/ArrowRain.h"
#include "game/powerups/ArrowRainPowerUp.h"
#include "game/powerups/Lightning.h"
#include "game/powerups/LightningPowerUp.h"
#include "game/powerups/Meteor.h"
#include "game/powerups/MeteorPowerUp.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/TowerBoost.h"
#include "game/powerups/TowerBoostPowerUp.h"
#include "game/currency/CurrencyController.h"
#include "game/run/GameController.h"
#include "game/ui/PriceTag.h"
#include "game/ui/RefusedPress.h"
#include "game/scenes/PowerUpEffectsBuilder.h"
#include "game/scenes/SceneKit.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::GameObject;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using scenekit::AddIcon;
using scenekit::AddImage;
using scenekit::MakeRect;
using scenekit::MakeStretched;
using scenekit::MakeText;

// ---- The power-ups' authored figures (level 1; the higher levels are the XML tables) ----
//
// The first unlock comes early in the first boss level (boss at wave 10): the wave prizes
// pay 1 + 2 gems for the first two waves and the player starts with 1, so the meteor's 4
// gems are there the moment wave 3 is reached. The tower boost follows at wave 6, the arrow
// rain at wave 8 and the lightning at the boss wave itself, each priced so that the wave
// prizes of the waves before it cover it with a little to spare for tower types. The wave
// record restarts with every boss level, so each later level offers what is still locked
// again. Cooldowns are long enough that a power-up is a decision (about one use every wave
// or two) and the effects are short enough to matter only where they are aimed. See
// assets/XML/PowerUps/README.md for the level tables.
struct PowerUpLook {
    const char* id;          // saved ID and analytics name
    const char* title;       // the menu entry's heading
    const char* icon;        // battle button and menu icon
    const char* bonusLabel;  // what the first figure is
    const char* secondLabel;
    int baseCost;       // gems to unlock
    int requaredLevel;  // wave number to reach
    float bonus;        // level-1 damage (speed) bonus
    float second;       // level-1 range multiplier or duration
    int cooldown;       // level-1 cooldown, seconds
};

constexpr PowerUpLook kMeteor{"Meteor", "FIRE BALL", "ui_icon_power_meteor", "DAMAGE", "RANGE", 4, 3, 1.0f, 1.0f, 40};
constexpr PowerUpLook kArrowRain{"ArrowRain", "ARROW RAIN", "ui_icon_power_arrow_rain", "DAMAGE", "DURATION",
                                 20, 8, 1.0f, 5.0f, 50};
constexpr PowerUpLook kLightning{"Lightning", "LIGHTNING", "ui_icon_power_lightning", "DAMAGE", "DURATION",
                                 30, 10, 1.0f, 6.0f, 70};
// A speed bonus of 0.75 is a factor of 1.5: towers attack with two thirds of their cooldown.
constexpr PowerUpLook kTowerBoost{"TowerBoost", "TOWER BOOST", "ui_icon_power_boost", "SPEED", "DURATION",
                                  10, 6, 0.75f, 8.0f, 45};

// The physics layer of "BGCollider"; the aimed power-ups' ray sees only it, so tower
// placements and enemies on the field never stand in the way of an aim.
constexpr int kBackgroundLayer = 9;
// The battlefield the camera shows (about 6.75 x 12 units around the origin), a little wider.
constexpr Vector2 kBackgroundSize{7.5f, 12.5f};

// ---- Layout (canvas units of the 1080 x 1920 reference) ----
// The battle buttons sit in two pairs above the tab bar (whose top edge is at 220), one pair
// in each bottom corner, so that the castle and the hearts circling it stay in sight between
// them.
constexpr float kBattleRowY = 320.0f;
constexpr float kBattleEdgeX = 76.0f;
constexpr float kBattleSpacing = 146.0f;
constexpr Vector2 kBattleButtonSize{136, 136};
// The parts inside a battle button, as fractions of its size.
constexpr float kBattleFillScale = 0.89f;
constexpr float kBattleIconScale = 0.68f;
constexpr float kBattleEffectScale = 1.28f;

constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kInk{0.36f, 0.17f, 0.06f, 1.0f};
constexpr Color kGain{0.12f, 0.5f, 0.12f, 1.0f};
// Fill colour of a ready button and of a running effect.
constexpr Color kFilledBarColor{1.0f, 0.78f, 0.22f, 1.0f};

// What a battle button is made of, for its power-up's fields.
struct BattleButton {
    GameObject* host = nullptr;
    vex::Button* button = nullptr;
    vex::Image* blackMask = nullptr;
    vex::Image* fill = nullptr;
    vex::Text* timer = nullptr;
    GameObject* effect = nullptr;
    GameObject* lockMask = nullptr;
};

// Battle button `index`: the slot, the radial fill, the icon, the dark cover with the timer
// over it, the armed sparkle (aimed power-ups) and the lock that covers it until unlocked.
BattleButton MakeBattleButton(const std::string& name, Transform* parent, int index, const char* icon, bool aimed) {
    BattleButton b;
    // Buttons 0 and 1 from the left edge inwards, 2 and 3 from the right edge inwards.
    const bool right = index >= 2;
    const float inward = kBattleEdgeX + kBattleSpacing * static_cast<float>(right ? 3 - index : index);
    RectTransform* rt = MakeRect(name, parent, {right ? 1.0f : 0.0f, 0}, {right ? -inward : inward, kBattleRowY},
                                 kBattleButtonSize);
    AddImage(rt, "ui_powerup_slot", Color::White(), true);
    b.host = rt->gameObject();
    b.button = b.host->AddComponent<vex::Button>();
    Transform* t = rt->transform();

    if (aimed) {
        RectTransform* effect = MakeRect("ButtonEffect", t, {0.5f, 0.5f}, {0, 0}, kBattleButtonSize * kBattleEffectScale);
        AddImage(effect, "ui_sparkle", {1.0f, 0.9f, 0.55f, 0.9f});
        b.effect = effect->gameObject();
        b.effect->SetActive(false);
    }
    const Vector2 inner = kBattleButtonSize * kBattleFillScale;
    b.fill = AddImage(MakeRect("FillBar", t, {0.5f, 0.5f}, {0, 0}, inner), "ui_radial_fill", kFilledBarColor);
    b.fill->SetType(vex::Image::Type::Filled);
    b.fill->SetFillMethod(vex::Image::FillMethod::Radial360);
    b.fill->SetFillOrigin(vex::Image::Origin360::Top);
    b.fill->SetFillAmount(1);
    AddIcon("Icon", t, icon, {0, 0}, kBattleButtonSize * kBattleIconScale);
    b.blackMask = AddImage(MakeRect("BlackMask", t, {0.5f, 0.5f}, {0, 0}, inner), "ui_radial_fill",
                           {0.0f, 0.0f, 0.0f, 0.55f});
    b.blackMask->gameObject()->SetActive(false);
    b.timer = MakeText("Timer", t, "00:00", 36, {0, 0}, {kBattleButtonSize.x, 56}, kCream, true);
    b.timer->gameObject()->SetActive(false);

    RectTransform* lock = MakeRect("PowerUpMask", t, {0.5f, 0.5f}, {0, 0}, kBattleButtonSize);
    AddImage(lock, "ui_radial_fill", {0.08f, 0.06f, 0.05f, 0.72f}, true);
    // The cover takes the touches itself, so a locked power-up's button cannot be pressed.
    vex::Button* blocker = lock->gameObject()->AddComponent<vex::Button>();
    blocker->SetTransition(vex::Button::Transition::None);
    blocker->SetInteractable(false);
    AddIcon("Lock", lock->transform(), "ui_icon_lock", {0, 0}, kBattleButtonSize * 0.52f);
    b.lockMask = lock->gameObject();
    return b;
}

void WireButton(PowerUp* p, const BattleButton& b) {
    p->powerUpButton = b.button;
    p->powerUpBlackMask = b.blackMask;
    p->powerUpCooldownFilledImage = b.fill;
    p->powerUpTimer = b.timer;
    p->filledBarColor = kFilledBarColor;
}

void WireAimed(AimedPowerUp* p, const BattleButton& b) {
    WireButton(p, b);
    p->buttonEffect = b.effect;
    p->layerMask = 1 << kBackgroundLayer;
}

// What a menu entry is made of, for its panel's fields.
struct MenuEntry {
    vex::Transform* levelBadge = nullptr;
    vex::Text* levelText = nullptr;
    vex::Button* upgradeButton = nullptr;
    vex::Text* buttonText = nullptr;
    vex::Text* costText = nullptr;
    vex::Text* figures[3] = {};
    vex::Text* gains[3] = {};
};

// Menu entry `index` of the power-up panel's body: the icon with its level badge, the name,
// three figures with their next-level gains, and the unlock / upgrade button with its price.
MenuEntry MakeMenuEntry(Transform* body, int index, const PowerUpLook& look) {
    MenuEntry e;
    // Four rows share the body's height.
    RectTransform* row = MakeStretched(std::string(look.id) + "Entry", body);
    row->SetAnchors({0, 1.0f - 0.25f * static_cast<float>(index + 1)}, {1, 1.0f - 0.25f * static_cast<float>(index)});
    row->SetOffsetMin({8, 4});
    row->SetOffsetMax({-8, -4});
    AddImage(row, "ui_panel_dark", {1, 1, 1, 0.35f});
    Transform* r = row->transform();

    RectTransform* iconSlot = MakeRect("IconSlot", r, {0, 0.5f}, {70, 14}, {96, 96});
    AddImage(iconSlot, "ui_powerup_slot");
    AddIcon("Icon", iconSlot->transform(), look.icon, {0, 0}, {84, 84});
    RectTransform* badge = MakeRect("LevelBadge", iconSlot->transform(), {1, 0}, {-10, 14}, {56, 56});
    AddImage(badge, "ui_badge");
    badge->transform()->SetLocalScale({0, 0, 1});  // grows in when the power-up is unlocked
    e.levelBadge = badge->transform();
    e.levelText = MakeText("Level", badge->transform(), "1", 30, {0, 0}, {56, 50}, kCream, true);

    vex::Text* title = MakeText("Name", r, look.title, 22, {0, 0}, {200, 30}, kInk, false);
    title->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    title->rectTransform()->SetAnchoredPosition({110, -48});
    const char* labels[3] = {look.bonusLabel, look.secondLabel, "COOLDOWN"};
    for (int i = 0; i < 3; ++i) {
        const float x = 225.0f + 170.0f * static_cast<float>(i);
        RectTransform* column = MakeRect(std::string("Figure") + std::to_string(i), r, {0, 0.5f}, {x, -6}, {170, 100});
        Transform* c = column->transform();
        MakeText("Label", c, labels[i], 20, {0, 26}, {170, 28}, kInk, false);
        e.figures[i] = MakeText("Value", c, "", 28, {0, -4}, {170, 34}, kInk, false);
        e.gains[i] = MakeText("Next", c, "", 22, {0, -34}, {170, 28}, kGain, false);
    }

    RectTransform* button = MakeRect(std::string("Upgrade") + look.id, r, {1, 0.5f}, {-128, 0}, {236, 112});
    AddImage(button, "ui_btn_passive", Color::White(), true);
    e.upgradeButton = button->gameObject()->AddComponent<vex::Button>();
    e.upgradeButton->SetInteractable(false);  // usable once the required wave is reached
    Transform* bt = button->transform();
    // The caption lies over the button rather than in it: at the last level the button's
    // contents (the price) are hidden, and the caption stays to read "MAX".
    e.buttonText = MakeText("Caption", r, "UNLOCK", 30, {0, 0}, {220, 40}, kCream, true);
    e.buttonText->rectTransform()->SetAnchors({1, 0.5f}, {1, 0.5f});
    e.buttonText->rectTransform()->SetAnchoredPosition({-128, 22});
    e.costText = MakeText("Cost", bt, std::to_string(look.baseCost), 30, {7.2f, -22}, {120, 40}, kCream, true);
    RectTransform* gem = MakeRect("GemIcon", e.costText->transform(), {0, 0.5f}, {-22, 0}, {40, 40});
    AddImage(gem, "ui_icon_gem")->SetPreserveAspect(true);
    return e;
}

// Whether the entry's next purchase is on offer (its wave reached, not at the last level)
// and only the gems are short of it.
bool ShortOfGems(const UpgradablePowerUp* p) {
    const int reached = GameController::instance ? GameController::instance->lastReachedWave : 0;
    const bool offered = p->isUnlocked ? p->level - 1 < p->maxLevel : reached >= p->requaredLevel - 1;
    const int gems = CurrencyController::instance ? CurrencyController::instance->targetGemCount : 0;
    return offered && gems < p->NextPrice();
}

void WirePanel(UpgradablePowerUp* panel, const PowerUpLook& look, const MenuEntry& e, const BattleButton& b) {
    panel->ID = look.id;
    panel->baseCost = look.baseCost;
    panel->requaredLevel = look.requaredLevel;
    panel->powerUpLevelBG = e.levelBadge;
    panel->powerUpLevelText = e.levelText;
    panel->upgradeButton = e.upgradeButton;
    panel->upgradeButtonText = e.buttonText;
    panel->upgradeCostText = e.costText;
    panel->powerUpMask = b.lockMask;
    vex::Ref<UpgradablePowerUp> ref = panel;
    e.upgradeButton->onClick.Connect([ref] {
        UpgradablePowerUp* p = ref.Get();
        if (!p) return;
        // An unlock on offer that the gems do not cover answers with its price.
        if (ShortOfGems(p)) PriceTag::Refuse(p->upgradeButton->transform(), true);
        p->LevelUp(1);
    });
    // A level the gems do not cover switches the button off: a tap on it still answers.
    e.upgradeButton->gameObject()->AddComponent<RefusedPress>()->onRefused.Connect([ref] {
        if (UpgradablePowerUp* p = ref.Get(); p && ShortOfGems(p)) PriceTag::Refuse(p->upgradeButton->transform(), true);
    });
}

template <class Panel>
void WireDurationPanel(Panel* panel, const PowerUpLook& look, const MenuEntry& e) {
    panel->duration = look.second;
    panel->cooldown = look.cooldown;
    panel->damageBonusText = e.figures[0];
    panel->damageBonusTextNext = e.gains[0];
    panel->durationText = e.figures[1];
    panel->durationTextNext = e.gains[1];
    panel->cooldownText = e.figures[2];
    panel->cooldownTextNext = e.gains[2];
}

// The battle button fires its power-up with `use`.
template <class P>
void OnPress(vex::Button* button, P* powerUp, void (P::*use)()) {
    vex::Ref<P> target = powerUp;
    button->onClick.Connect([target, use] {
        if (P* p = target.Get()) (p->*use)();
    });
}

// The upgrade panel of a power-up with a duration (arrow rain, lightning) on its button's
// object, with the level-1 figures and the entry's texts.
template <class Panel>
Panel* AddDurationPanel(PowerUp* powerUp, const PowerUpLook& look, const MenuEntry& e, const BattleButton& b) {
    Panel* panel = b.host->AddComponent<Panel>();
    panel->powerUp = powerUp;
    panel->damageBonus = look.bonus;
    WireDurationPanel(panel, look, e);
    WirePanel(panel, look, e, b);
    return panel;
}

// The marks on the power-ups tab: a plain badge for one power-up to unlock, a badge with the
// count for more.
void BuildUnlockMarks(PowerUpController* controller, Transform* tab) {
    if (!tab) return;
    RectTransform* single = MakeRect("PowerUpUnlockMark", tab, {1, 1}, {-34, -30}, {60, 60});
    AddImage(single, "ui_badge");
    AddImage(MakeRect("Plus", single->transform(), {0.5f, 0.5f}, {0, 0}, {34, 34}), "ui_icon_plus");
    single->gameObject()->SetActive(false);
    RectTransform* counted = MakeRect("PowerUpUnlockCount", tab, {1, 1}, {-34, -30}, {60, 60});
    AddImage(counted, "ui_badge");
    MakeText("Count", counted->transform(), "2", 32, {0, 0}, {60, 50}, kCream, true);
    counted->gameObject()->SetActive(false);
    controller->notifyObject = single->gameObject();
    controller->notifyObjectWithCount = counted->gameObject();
}

}  // namespace

void BuildPowerUps(GameController* game) {
    GameObject* canvasObject = GameObject::Find("UICanvas");
    GameObject* battlefieldObject = GameObject::Find("Battlefield");
    if (!canvasObject || !battlefieldObject) return;
    Transform* canvas = canvasObject->transform();
    Transform* battlefield = battlefieldObject->transform();
    Transform* hud = canvas->Find("HUD");
    if (!hud) hud = canvas;

    // What the aimed power-ups are fired at.
    GameObject* background = GameObject::Create("BGCollider", battlefield);
    background->SetLayer(kBackgroundLayer);
    background->AddComponent<vex::BoxCollider2D>(kBackgroundSize);

    // The controller's object carries the battle buttons (and so the power-ups): when the
    // run is lost and it is switched off, they all stop.
    RectTransform* root = MakeStretched("PowerUpController", hud);
    PowerUpController* controller = root->gameObject()->AddComponent<PowerUpController>();
    if (game) game->powerUpController = controller;

    Transform* body = canvas->Find("TabBar/TabPanels/PowerUpPanel/Body");
    if (body)
        if (Transform* emblem = body->Find("Emblem")) emblem->gameObject()->SetActive(false);
    Transform* menu = body ? body : root->transform();

    // Meteor.
    BattleButton mb = MakeBattleButton("MeteorButton", root->transform(), 0, kMeteor.icon, true);
    MenuEntry me = MakeMenuEntry(menu, 0, kMeteor);
    Meteor* meteor = AddMeteor(mb.host, battlefield);
    WireAimed(meteor, mb);
    MeteorPowerUp* meteorPanel = mb.host->AddComponent<MeteorPowerUp>();
    meteorPanel->powerUp = meteor;
    meteorPanel->damageBonus = kMeteor.bonus;
    meteorPanel->range = kMeteor.second;
    meteorPanel->cooldown = kMeteor.cooldown;
    meteorPanel->damageBonusText = me.figures[0];
    meteorPanel->damageBonusTextNext = me.gains[0];
    meteorPanel->rangeText = me.figures[1];
    meteorPanel->rangeTextNext = me.gains[1];
    meteorPanel->cooldownText = me.figures[2];
    meteorPanel->cooldownTextNext = me.gains[2];
    WirePanel(meteorPanel, kMeteor, me, mb);
    OnPress(mb.button, meteor, &Meteor::UseMeteorPowerUp);

    // Arrow rain.
    BattleButton ab = MakeBattleButton("ArrowRainButton", root->transform(), 1, kArrowRain.icon, true);
    MenuEntry ae = MakeMenuEntry(menu, 1, kArrowRain);
    ArrowRain* rain = AddArrowRain(ab.host, battlefield);
    WireAimed(rain, ab);
    ArrowRainPowerUp* rainPanel = AddDurationPanel<ArrowRainPowerUp>(rain, kArrowRain, ae, ab);
    OnPress(ab.button, rain, &ArrowRain::UseArrowRainPowerUp);

    // Lightning.
    BattleButton lb = MakeBattleButton("LightningButton", root->transform(), 2, kLightning.icon, false);
    MenuEntry le = MakeMenuEntry(menu, 2, kLightning);
    Lightning* lightning = AddLightning(lb.host, battlefield);
    WireButton(lightning, lb);
    LightningPowerUp* lightningPanel = AddDurationPanel<LightningPowerUp>(lightning, kLightning, le, lb);
    OnPress(lb.button, lightning, &Lightning::UseLightningPowerUp);

    // Tower boost.
    BattleButton tb = MakeBattleButton("TowerBoostButton", root->transform(), 3, kTowerBoost.icon, false);
    MenuEntry te = MakeMenuEntry(menu, 3, kTowerBoost);
    TowerBoost* boost = tb.host->AddComponent<TowerBoost>();
    WireButton(boost, tb);
    TowerBoostPowerUp* boostPanel = tb.host->AddComponent<TowerBoostPowerUp>();
    boostPanel->powerUp = boost;
    boost->towerBoostPowerUp = boostPanel;
    boostPanel->speedBonus = kTowerBoost.bonus;
    WireDurationPanel(boostPanel, kTowerBoost, te);
    WirePanel(boostPanel, kTowerBoost, te, tb);
    OnPress(tb.button, boost, &TowerBoost::UseTowerBoostPowerUp);

    controller->powerUps = {meteorPanel, rainPanel, lightningPanel, boostPanel};
    BuildUnlockMarks(controller, canvas->Find("TabBar/Bar/TabButtons/TabButton1"));
}

}  // namespace vexgame
