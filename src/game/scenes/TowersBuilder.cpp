/*
 * Builds the tower part of the scene from the JSON rows and wires it to the game. BuildTowers
 * reads one row per tower type, then makes the controller, the upgrade list, the property table
 * and the two tower menus, in that order, because each property record points at its upgrade
 * entry. The type number is the common index of the rows, upgrade entries, property records and
 * buy buttons, so their order has to agree. Click handlers hold a Ref to their target and test it
 * before use. When the canvas, the panel or the game is absent, the parts that depend on it are
 * left out and the rest is still built.
 */
#include "game/scenes/TowersBuilder.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/currency/CurrencyController.h"
#include "game/defences/TemplateSystem.h"
#include "game/enemies/ClickToMove.h"
#include "game/enemies/WaveController.h"
#include "game/run/GameController.h"
#include "game/scenes/SceneKit.h"
#include "game/towers/TowerController.h"
#include "game/towers/TowerEditor.h"
#include "game/towers/TowerPrefabs.h"
#include "game/towers/TowerPropertyEditor.h"
#include "game/towers/TowerUpgrades.h"
#include "game/ui/PriceTag.h"
#include "game/ui/RefusedPress.h"
#include "game/ui/UIPanelController.h"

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
using Json = nlohmann::ordered_json;

constexpr const char* kContentName = "content/Towers";
// The menus' canvas: over the HUD and the tab bar (1, 2), under the game-over panel (20).
constexpr int kMenuCanvasOrder = 3;
// Each upgrade entry collects this many tier sprites and as many tier objects.
constexpr int kTierCount = 3;

constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.32f, 1.0f};
constexpr Color kInk{0.36f, 0.17f, 0.06f, 1.0f};
constexpr Color kGain{0.5f, 0.95f, 0.42f, 1.0f};
constexpr Color kRowTint{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Color kPassiveTint{0.25f, 0.22f, 0.3f, 0.85f};
constexpr Color kMaskColor{0.08f, 0.06f, 0.1f, 0.72f};
constexpr Color kFrameColor{0.62f, 0.4f, 0.9f, 1.0f};

// The panel picture of each type before its tier pictures load, and the menu's icons.
constexpr const char* kTypeIcons[kTowerTypeCount] = {"ui_icon_tower_arrow",  "ui_icon_tower_magic",
                                                     "ui_icon_tower_bombard", "ui_icon_tower_frozen",
                                                     "ui_icon_tower_poison", "ui_icon_tower_magnetic"};
constexpr const char* kTypeTitles[kTowerTypeCount] = {"ARROW TOWER", "MAGIC TOWER",  "BOMBARD TOWER",
                                                      "FROZEN TOWER", "POISON TOWER", "MAGNETIC TOWER"};

// A missing key and a value of the wrong kind are treated alike: {"range": "3"} holds a string, so
// the fallback is returned. Integers and fractions both count as numbers.
float Num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// An absent or non-string value gives an empty string, which the callers cannot tell from an empty
// one in the data.
std::string Str(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The type rows of the scene data, one per TowerType in order; missing rows stay empty.
std::vector<Json> LoadTowerRows() {
    // Filled with empty objects up front, so every way out of this function returns one row per
    // type and callers can index without a check. Reading an empty row simply yields the callers'
    // fallbacks.
    std::vector<Json> rows(kTowerTypeCount, Json::object());
    std::optional<std::string> text = vex::Resources::LoadText(kContentName);
    std::string error;
    // When the text could not be loaded there is nothing to parse, and `error` stays empty; the
    // warning below then leaves out the bracketed part.
    std::optional<Json> json = text ? vex::Json::Parse(*text, &error) : std::nullopt;
    if (!json || !json->is_object() || !json->contains("towers") || !(*json)["towers"].is_array()) {
        vex::Log::Warning(std::string("Towers: ") + kContentName + " holds no \"towers\" list" +
                          (error.empty() ? "" : " (" + error + ")"));
        return rows;
    }
    const Json& list = (*json)["towers"];
    // Stops at the shorter of the two lists: with four rows in the data, types 4 and 5 keep their
    // empty objects, and a seventh row would be ignored.
    for (size_t i = 0; i < list.size() && i < rows.size(); ++i) rows[i] = list[i];
    return rows;
}

// One type's entry of the upgrade panel: picture with tier badge, name, damage and cost
// factor with their next steps, progress pips and the unlock / upgrade button.
TowerUpgrades* BuildUpgradeEntry(Transform* content, int type, const Json& row, float y, float width) {
    const TowerType towerType = static_cast<TowerType>(type);
    // The first entry has its top at -12, so its centre lies at -12 - 94 = -106 and its bottom at
    // -200. The next one starts at -212, which leaves a gap of 12.
    constexpr float kRowHeight = 188.0f;
    // `y` is the entry's top edge below the top of the list.
    RectTransform* entry = MakeRect("TowerUpgrades" + std::to_string(type), content, {0.5f, 1}, {0, y - kRowHeight / 2},
                                    {width, kRowHeight});
    AddImage(entry, "ui_panel_dark", kRowTint);
    Transform* e = entry->transform();
    GameObject* entryObject = entry->gameObject();
    // Replaces the numbered name given above, so type 0 ends up as "ArrowTowerUpgrades". Code that
    // looks an entry up by name must use this form.
    entryObject->SetName(std::string(TowerTypeName(towerType)) + "TowerUpgrades");
    TowerUpgrades* upgrades = entryObject->AddComponent<TowerUpgrades>();
    // The children on the left are anchored at the entry's centre, so their x is counted from this
    // edge. With a width of 960 it is -480, and the picture frame's centre lands at -380.
    const float left = -width / 2;

    // The picture in its frame, the tier badge on the frame's corner.
    RectTransform* frame = MakeRect("TowerImageFrame", e, {0.5f, 0.5f}, {left + 100, 0}, {164, 164});
    AddImage(frame, "ui_panel_parchment");
    AddImage(MakeStretched("TowerImageFramePurple", frame->transform(), {4, 4}, {-4, -4}), "ui_powerup_slot", kFrameColor);
    vex::Image* picture = AddIcon("TowerImage", frame->transform(), kTypeIcons[type], {0, 0}, {136, 136});
    RectTransform* badge = MakeRect("TowerLevelBG", frame->transform(), {1, 1}, {-8, -8}, {64, 64});
    AddImage(badge, "ui_badge");
    badge->transform()->SetLocalScale({0, 0, 1});  // grows in when the type is unlocked
    vex::Text* tier = MakeText("TowerLevelText", badge->transform(), "1", 36, {0, 2}, {64, 60});

    // The name and the two numbers the type's levels change.
    RectTransform* tab = MakeRect("TowerTabItem", e, {0.5f, 0.5f}, {left + 400, 54}, {380, 60});
    MakeText("TowerNameText", tab->transform(), kTypeTitles[type], 38, {0, 0}, {380, 60}, kGold, true,
             vex::TextAnchor::MiddleLeft);
    MakeText("DamageLabel", e, "DAMAGE", 26, {left + 260, 2}, {150, 40}, kCream, false, vex::TextAnchor::MiddleLeft);
    vex::Text* damage = MakeText("DamageBonusText", e, "100%", 32, {left + 425, 2}, {120, 44}, kCream, true,
                                 vex::TextAnchor::MiddleLeft);
    // The two "Next" texts start empty, so no next step is shown until one is written into them.
    vex::Text* damageNext = MakeText("DamageBonusTextNext", e, "", 28, {left + 535, 2}, {100, 44}, kGain, false,
                                     vex::TextAnchor::MiddleLeft);
    MakeText("CostLabel", e, "UPG. COST", 26, {left + 260, -40}, {150, 40}, kCream, false, vex::TextAnchor::MiddleLeft);
    vex::Text* cost = MakeText("LevelUpCostText", e, "100%", 32, {left + 425, -40}, {120, 44}, kCream, true,
                               vex::TextAnchor::MiddleLeft);
    vex::Text* costNext = MakeText("LevelUpCostTextNext", e, "", 28, {left + 535, -40}, {100, 44}, kGain, false,
                                   vex::TextAnchor::MiddleLeft);

    // Progress inside the tier: nine pips, the tenth level opens the next tier.
    RectTransform* pips = MakeRect("LevelIndicator", e, {0.5f, 0.5f}, {left + 400, -74}, {300, 26});
    // The pips are centred on their parent: x runs from -128 for the first through 0 for the fifth
    // to 128 for the ninth. They are created in order, so the child index is the pip's place in
    // the row.
    for (int i = 0; i < 9; ++i)
        AddImage(MakeRect("Pip" + std::to_string(i), pips->transform(), {0.5f, 0.5f}, {-128.0f + 32.0f * i, 0}, {24, 24}),
                 "ui_white", TowerUpgrades::kPipOffColor);

    // The button: caption over its upper half, the gem price (or the boss lock) below.
    RectTransform* buttonRect = MakeRect("UpgradeTower" + std::to_string(type), e, {1, 0.5f}, {-150, 0}, {260, 150});
    vex::Image* buttonImage = AddImage(buttonRect, "ui_btn_passive", Color::White(), true);
    vex::Button* button = buttonRect->gameObject()->AddComponent<vex::Button>();
    button->SetTargetGraphic(buttonImage);
    Transform* b = buttonRect->transform();
    vex::Text* price = MakeText("UpgradeCostText", b, "0", 36, {34, -30}, {140, 50}, kCream, true, vex::TextAnchor::MiddleLeft);
    // A child of the price text, so hiding the price hides the gem with it. The lock under the
    // boss text works the same way.
    AddIcon("GemIcon", price->transform(), "ui_icon_gem", {-100, 0}, {46, 46});
    vex::Text* boss = MakeText("BossText", b, "BOSS 0/1", 32, {20, -30}, {200, 50});
    AddIcon("LockIcon", boss->transform(), "ui_icon_lock", {-100, 0}, {42, 42});
    // The boss text and the price share the lower half of the button, so only one of them should
    // be active at a time.
    boss->gameObject()->SetActive(false);
    // A sibling over the button, so that "MAX" still shows when the finished button hides its parts.
    RectTransform* captionRect = MakeRect("UpgradeCaption", e, {1, 0.5f}, {-150, 28}, {250, 56});
    vex::Text* caption = MakeText("Caption", captionRect->transform(), "UPGRADE", 36, {0, 0}, {250, 56});

    // A missing row leaves an empty ID, no gem price, no boss requirement, and both factors at 1.
    upgrades->ID = Str(row, "ID");
    upgrades->towerType = towerType;
    // The gem price to unlock the type goes into `baseCost` here. The row's own "baseCost" key is
    // a different number, which BuildTowers puts into the TowerProperties.
    upgrades->baseCost = static_cast<int>(Num(row, "unlockGems", 0));
    upgrades->requiredBossCount = static_cast<int>(Num(row, "requiredBossCount", 0));
    upgrades->damageBonus = Num(row, "damageBonus", 1.0f);
    upgrades->levelUpCost = Num(row, "levelUpCost", 1.0f);
    // Both lists are filled in the same pass, so one tier index picks the matching sprite and
    // object.
    for (int tierIndex = 0; tierIndex < kTierCount; ++tierIndex) {
        upgrades->towerSprites.push_back(vex::Sprites::Get(TowerTierSpriteName(towerType, tierIndex)));
        upgrades->towerGameObjects.push_back(TowerTierObject(towerType, tierIndex));
    }
    upgrades->towerSprite = picture;
    upgrades->damageBonusText = damage;
    upgrades->damageBonusTextNext = damageNext;
    upgrades->levelUpCostText = cost;
    upgrades->levelUpCostTextNext = costNext;
    upgrades->levelIndicatorParent = pips->transform();
    upgrades->towerLevelBG = badge->transform();
    upgrades->towerLevelText = tier;
    upgrades->upgradeButton = button;
    upgrades->upgradeButtonText = caption;
    upgrades->upgradeCostText = price;
    upgrades->bossText = boss;
    vex::Ref<TowerUpgrades> target = upgrades;
    button->onClick.Connect([target] {
        // One tap buys one level.
        if (TowerUpgrades* u = target.Get()) u->LevelUp(1);
    });
    // A tap on the switched-off button while only the gems are short answers with the price.
    buttonRect->gameObject()->AddComponent<RefusedPress>()->onRefused.Connect([target] {
        TowerUpgrades* u = target.Get();
        const CurrencyController* wallet = CurrencyController::instance;
        // The null tests come first because the later terms use both pointers. With 40 gems
        // against a step of 50 the price answers the tap; with exactly 50 the comparison fails and
        // nothing happens. An entry that is not ready to buy, or is already at its maximum, stays
        // silent too.
        if (u && wallet && u->IsReadyToBuy() && !u->IsAtMaximum() && wallet->targetGemCount < u->NextStepPrice())
            PriceTag::Refuse(u->upgradeButton->transform(), true);
    });
    return upgrades;
}

// The upgrade panel's body becomes a scrolling list of the six entries.
std::vector<vex::Ref<TowerUpgrades>> BuildUpgradePanel(Transform* body, const std::vector<Json>& rows) {
    // Filled in type order; BuildTowers later picks an entry by its type number.
    std::vector<vex::Ref<TowerUpgrades>> entries;
    if (Transform* emblem = body->Find("Emblem")) emblem->gameObject()->SetActive(false);
    // The content is taller than one screenful of entries may be, so the mask cuts off whatever is
    // scrolled outside the body.
    body->gameObject()->AddComponent<vex::RectMask2D>();
    // Lets a drag that starts in the gaps between entries hit the body, and so reach its
    // ScrollRect.
    if (auto* image = body->gameObject()->GetComponent<vex::Image>()) image->SetRaycastTarget(true);
    // The entry height of 188 plus a gap of 12; the two have to change together.
    constexpr float kStep = 200.0f;
    RectTransform* content = RectTransform::Create("Content", body);
    // Stretched across the body's top edge with the pivot at the top, so position 0 shows the
    // first entry, the zero width means the full body width, and the height below is absolute.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // For six types this is 1212: six steps of 200, each a margin and an entry, and 12 more below
    // the last one.
    content->SetSizeDelta({0, kStep * kTowerTypeCount + 12});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = body->gameObject()->AddComponent<vex::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    RectTransform* bodyRect = RectTransform::Of(body->gameObject());
    // Takes 12 off each side. A body without a RectTransform gives 0, and any result that is not
    // positive is replaced by 960 in the loop below, so the entries never get a zero or negative
    // width.
    const float width = bodyRect ? bodyRect->size().x - 24.0f : 0.0f;
    for (int type = 0; type < kTowerTypeCount; ++type)
        entries.emplace_back(BuildUpgradeEntry(content->transform(), type, rows[static_cast<size_t>(type)],
                                               -12.0f - kStep * static_cast<float>(type), width > 0 ? width : 960.0f));
    return entries;
}

// A price with its currency icon in front, as one child holding the icon and the number.
GameObject* MakePrice(const std::string& name, Transform* parent, const char* icon, Vector2 position) {
    // Icon and number share one parent, so the caller can show or hide a whole price with a single
    // SetActive on the returned object.
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, position, {160, 50});
    AddIcon("Icon", rt->transform(), icon, {-52, 0}, {44, 44});
    MakeText("Value", rt->transform(), "0", 34, {22, 0}, {110, 50}, kCream, true, vex::TextAnchor::MiddleLeft);
    return rt->gameObject();
}

// The buy menu: a wooden card of six buttons, two rows of three, over the placement.
void BuildBuyMenu(TowerEditor* editor, Transform* canvas) {
    constexpr Vector2 kButton{184, 204};
    constexpr float kGap = 12.0f;
    // Three buttons and four gaps make 3 * 184 + 4 * 12 = 600 across; two buttons and three gaps
    // make 2 * 204 + 3 * 12 = 444 down.
    RectTransform* menu = MakeRect("towerMenu", canvas, {0.5f, 0.5f}, {0, 0}, {3 * kButton.x + 4 * kGap, 2 * kButton.y + 3 * kGap});
    // Anchored to the canvas's bottom left corner, so the menu's position is a point measured from
    // that corner instead of from the centre.
    menu->SetAnchors({0, 0}, {0, 0});
    // A pivot below the card lifts it clear of the point it is placed at: the bottom edge sits a
    // quarter of the height, 111 units, above it.
    menu->SetPivot({0.5f, -0.25f});
    AddImage(menu, "ui_panel_wood", Color::White(), true);
    RectTransform* buttons = MakeStretched("BuyButtons", menu->transform());
    for (int type = 0; type < kTowerTypeCount; ++type) {
        const int column = type % 3;
        const int row = type / 3;
        // Steps are 196 across and 216 down, centred on the card. Type 0 is in column 0, row 0, at
        // (-196, 108); type 5 is in column 2, row 1, at (196, -108).
        const Vector2 at{(column - 1) * (kButton.x + kGap), (0.5f - row) * (kButton.y + kGap)};
        RectTransform* rt = MakeRect("BuyButton" + std::to_string(type), buttons->transform(), {0.5f, 0.5f}, at, kButton);
        vex::Image* image = AddImage(rt, "ui_btn_green", Color::White(), true);
        vex::Button* button = rt->gameObject()->AddComponent<vex::Button>();
        button->SetTargetGraphic(image);
        Transform* t = rt->transform();
        MakePrice("TowerCoinPrizeText", t, "ui_icon_coin", {0, -62});
        // Lies exactly where the coin price does and starts hidden, so only one of the two
        // currencies should be switched on.
        MakePrice("TowerGemPrizeText", t, "ui_icon_gem", {0, -62})->SetActive(false);
        RectTransform* locked = MakeRect("LockedText", t, {0.5f, 0.5f}, {0, 0}, {170, 190});
        AddIcon("LockIcon", locked->transform(), "ui_icon_lock", {0, 22}, {96, 96});
        MakeText("Text", locked->transform(), "LOCKED", 30, {0, -62}, {170, 44});
        locked->gameObject()->SetActive(false);
        AddIcon("TowerImage", t, kTypeIcons[type], {0, 22}, {128, 128});
        // A darkened copy in the same place and size as the normal picture, meant to be shown in
        // its stead.
        RectTransform* passive = MakeRect("TowerImagePassive", t, {0.5f, 0.5f}, {0, 22}, {128, 128});
        AddImage(passive, kTypeIcons[type], kPassiveTint)->SetPreserveAspect(true);
        AddIcon("LockIcon", passive->transform(), "ui_icon_lock", {40, -40}, {56, 56});
        passive->gameObject()->SetActive(false);
        // Added last so that it draws over the picture and the prices; the inset of 6 leaves the
        // button's rim visible.
        RectTransform* mask = MakeStretched("Mask", t, {6, 6}, {-6, -6});
        AddImage(mask, "ui_white", kMaskColor);
        MakeText("Count", mask->transform(), "0/0", 48, {0, 0}, {170, 70}, kGold);
        mask->gameObject()->SetActive(false);
        vex::Ref<TowerEditor> owner = editor;
        // The type is captured by value, so each button keeps its own number after the loop moves
        // on.
        button->onClick.Connect([owner, type] {
            if (TowerEditor* e = owner.Get()) e->BuyAndPlaceNewTower(type);
        });
    }
    // A closed menu is both inactive and scaled to zero, so opening it has to undo both.
    menu->transform()->SetLocalScale({0, 0, 0});
    menu->gameObject()->SetActive(false);
    editor->towerMenu = menu->transform();
}

// Both edit buttons come from here and differ only in name, place, sprite, caption and icon. The
// caller connects the click and writes the real price over the "0".
vex::Button* MakeEditButton(const std::string& name, Transform* parent, Vector2 position, const char* sprite,
                            const char* caption, const char* icon) {
    RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, position, {250, 176});
    vex::Image* image = AddImage(rt, sprite, Color::White(), true);
    vex::Button* button = rt->gameObject()->AddComponent<vex::Button>();
    button->SetTargetGraphic(image);
    // Out of reach (too few coins) the button greys over, without the menu's sheet showing through.
    vex::Button::ColorBlock colors = button->colors();
    colors.disabledColor = {0.62f, 0.62f, 0.62f, 1.0f};
    // The block was read from the button first, so the colours of its other states stay as they
    // were.
    button->SetColors(colors);
    Transform* t = rt->transform();
    // The icon keeps a clear gap to the caption, even to "UPGRADE", the longest.
    AddIcon("Icon", t, icon, {-90, 34}, {56, 56});
    MakeText("Desc", t, caption, 30, {32, 34}, {176, 50});
    // Holds only the coin. The number is its sibling, so hiding this row alone would leave the
    // number on show.
    RectTransform* price = MakeRect("PriceRow", t, {0.5f, 0.5f}, {0, -38}, {220, 56});
    AddIcon("CoinIcon", price->transform(), "ui_icon_coin", {-70, 0}, {48, 48});
    // "Price" stays a direct child so that the menu finds it by name.
    MakeText("Price", t, "0", 40, {22, -38}, {150, 56}, kCream, true, vex::TextAnchor::MiddleLeft);
    return button;
}

// The edit menu: upgrade (its coin cost) and sell (its prize) side by side over the tower.
void BuildEditMenu(TowerEditor* editor, Transform* canvas) {
    // Two buttons of 250 centred at -132 and 132 leave 14 between them and 17 at each outer side.
    RectTransform* menu = MakeRect("towerEditMenu", canvas, {0.5f, 0.5f}, {0, 0}, {548, 204});
    menu->SetAnchors({0, 0}, {0, 0});
    // Lifts the menu 0.45 of its height, about 92 units, above the point it is placed at.
    menu->SetPivot({0.5f, -0.45f});
    AddImage(menu, "ui_panel_wood", Color::White(), true);
    vex::Button* upgrade = MakeEditButton("towerEditBuyButton", menu->transform(), {-132, 0}, "ui_btn_green", "UPGRADE",
                                          "ui_icon_upgrade");
    vex::Button* sell = MakeEditButton("towerEditSellButton", menu->transform(), {132, 0}, "ui_btn_red", "SELL",
                                       "ui_icon_sell");
    vex::Ref<TowerEditor> owner = editor;
    upgrade->onClick.Connect([owner] {
        if (TowerEditor* e = owner.Get()) e->UpgradeTower();
    });
    // Switched off while the coins are short: a tap still tries, and the price answers it.
    upgrade->gameObject()->AddComponent<RefusedPress>()->onRefused.Connect([owner] {
        if (TowerEditor* e = owner.Get()) e->UpgradeTower();
    });
    sell->onClick.Connect([owner] {
        if (TowerEditor* e = owner.Get()) e->SellTower();
    });
    menu->transform()->SetLocalScale({0, 0, 0});
    menu->gameObject()->SetActive(false);
    editor->towerEditMenu = menu->transform();
    editor->towerEditBuyButton = upgrade;
    editor->towerEditSellButton = sell;
}

// The badges on the towers tab: a plain one for one ready type, a numbered one for more.
void BuildBadges(TowerController* controller, Transform* tab) {
    // Without the tab button no badges are made, and the controller's two badge references are
    // left unset.
    if (!tab) return;
    RectTransform* single = MakeRect("TowerNotify", tab, {1, 1}, {-30, -26}, {64, 64});
    AddImage(single, "ui_badge");
    MakeText("Mark", single->transform(), "!", 40, {0, 2}, {60, 60});
    single->gameObject()->SetActive(false);
    // Sits on the same spot as the plain badge, so at most one of the two should be active. Both
    // start hidden.
    RectTransform* counted = MakeRect("TowerNotifyWithCount", tab, {1, 1}, {-30, -26}, {64, 64});
    AddImage(counted, "ui_badge");
    MakeText("Count", counted->transform(), "2", 38, {0, 2}, {60, 60});
    counted->gameObject()->SetActive(false);
    controller->notifyObject = single->gameObject();
    controller->notifyObjectWithCount = counted->gameObject();
}

// Every template's placement buttons get their menu names and a sorting order by height.
void PreparePlacements(TemplateSystem* templates) {
    if (!templates) return;
    for (const vex::Ref<Transform>& buttons : templates->towerButtons) {
        Transform* parent = buttons.Get();
        // An empty reference in the list is skipped, and the other templates are still prepared.
        if (!parent) continue;
        for (int i = 0; i < parent->childCount(); ++i) {
            Transform* button = parent->GetChild(i);
            // The number is the child's index within its own template, so the same names come back
            // in each template and are unique only inside one.
            button->gameObject()->SetName("TowerPlacement" + std::to_string(i));
            // A group that is already on the button is reused, so the button does not end up with
            // two.
            auto* group = button->gameObject()->GetComponent<vex::SortingGroup>();
            if (!group) group = button->gameObject()->AddComponent<vex::SortingGroup>();
            // Placement buttons sit 160 canvas units per world unit from the battlefield's centre.
            RectTransform* rt = RectTransform::Of(button->gameObject());
            // A button at y 320 stands at world height 2; one without a RectTransform is treated
            // as standing at 0.
            const float worldY = rt ? rt->anchoredPosition().y / 160.0f : 0.0f;
            // The order comes from ClickToMove's own function, so placements are sorted by the
            // same height rule that it offers.
            group->SetSortingOrder(ClickToMove::SortingOrderFor(worldY));
        }
    }
}

}  // namespace

// Finds "Battlefield" and "UICanvas" by name, so both must exist before this is called. `game` may
// be null: the towers are still built and the controller returned, only without the links to the
// game's other parts.
TowerController* BuildTowers(GameController* game) {
    // Runs before the upgrade entries, which ask for the tier objects of every type.
    RegisterTowerPrefabs();
    const std::vector<Json> rows = LoadTowerRows();

    GameObject* battlefield = GameObject::Find("Battlefield");
    // Stays null without a battlefield, and the controller, the active towers and the editor are
    // then created with no parent.
    Transform* field = battlefield ? battlefield->transform() : nullptr;
    GameObject* controllerObject = GameObject::Create("TowerController", field);
    TowerController* controller = controllerObject->AddComponent<TowerController>();
    TowerPropertyEditor* properties = controllerObject->AddComponent<TowerPropertyEditor>();
    controller->activeTowersTransform = GameObject::Create("ActiveTowers", field)->transform();

    // The upgrade panel's entries.
    GameObject* ui = GameObject::Find("UICanvas");
    Transform* uiRoot = ui ? ui->transform() : nullptr;
    Transform* body = uiRoot ? uiRoot->Find("TabBar/TabPanels/TowerUpgradePanel/Body") : nullptr;
    // Without the panel the list stays empty, which the loop over the types below allows for.
    if (body) controller->towerUpgrades = BuildUpgradePanel(body, rows);
    BuildBadges(controller, uiRoot ? uiRoot->Find("TabBar/Bar/TabButtons/TabButton0") : nullptr);

    for (int type = 0; type < kTowerTypeCount; ++type) {
        const Json& row = rows[static_cast<size_t>(type)];
        TowerProperties p;
        // The name comes from the type and not from the row, so a wrong name in the data cannot
        // change it.
        p.unitName = std::string(TowerTypeName(static_cast<TowerType>(type)));
        // The bounds test covers the case of no upgrade panel, where the record is left without an
        // entry.
        if (type < static_cast<int>(controller->towerUpgrades.size())) p.towerUpgrades = controller->towerUpgrades[static_cast<size_t>(type)];
        // With an empty row the tower costs 0, reaches 3, has a cooldown and a damage of 1, and is
        // limited to one.
        p.baseCost = static_cast<int>(Num(row, "baseCost", 0));
        p.range = Num(row, "range", 3.0f);
        p.cooldown = Num(row, "cooldown", 1.0f);
        p.damage = Num(row, "damage", 1.0f);
        p.maxTowerCount = static_cast<int>(Num(row, "maxTowerCount", 1));
        const std::string named = Str(row, "unitName");
        // Rows are matched by position, so this only reports a mismatch. If the first two rows
        // were swapped, the arrow tower would get the magic tower's numbers and two warnings would
        // be logged.
        if (!named.empty() && named != p.unitName)
            vex::Log::Warning("Towers: row " + std::to_string(type) + " is named " + named + ", not " + p.unitName);
        // Pushed once per type in order, so a record's index is its type number.
        properties->allProperties.allTowerProperties.push_back(p);
    }

    // The tower menu, on a canvas that keeps the battlefield's scale (as the placement buttons do).
    vex::Canvas* canvas = vex::Canvas::Create("TowerMenuCanvas", kMenuCanvasOrder);
    canvas->SetReferenceResolution({1080, 1920});
    // Matching the height alone makes the scale independent of the width: a screen 2400 pixels
    // high gives 2400 / 1920 = 1.25, however wide it is.
    canvas->SetMatchWidthOrHeight(1.0f);
    Transform* c = canvas->transform();
    TowerEditor* editor = GameObject::Create("TowerEditor", field)->AddComponent<TowerEditor>();
    // Made before the two menus so that it lies under them: a tap on a menu reaches the menu, and
    // a tap anywhere else lands here and cancels.
    RectTransform* catcher = MakeStretched("towerEditCancelPanel", c);
    // Has no picture and a clear colour, so it is invisible and serves only to take taps.
    vex::Image* catcherImage = AddImage(catcher, nullptr, Color::Clear(), true);
    vex::Ref<TowerEditor> owner = editor;
    catcher->gameObject()->AddComponent<vex::Button>()->onClick.Connect([owner] {
        if (TowerEditor* e = owner.Get()) e->TowerEditCancel(true);
    });
    // Kept off while no menu is open, since it fills the canvas and would take the taps meant for
    // the battlefield.
    catcher->gameObject()->SetActive(false);
    BuildBuyMenu(editor, c);
    BuildEditMenu(editor, c);
    editor->towerEditCancelPanel = catcherImage;
    editor->towerPropertyEditor = properties;
    if (game) editor->templateSystem = game->templateSystem;
    // Gives the panel controller the same editor that the tower controller gets below.
    if (game && game->uiPanelController) game->uiPanelController->towerEditor = editor;
    // The menus open clear of the wallet's counters and the other buttons along the top.
    if (uiRoot)
        for (const char* counter : {"HUD/CoinCounter", "HUD/GemCounter", "HUD/WaveText", "HUD/WaveIndicator",
                                    "HUD/SettingsButton", "HUD/SpeedX2Button"})
            if (Transform* t = uiRoot->Find(counter)) editor->keepClear.emplace_back(RectTransform::Of(t->gameObject()));
    controller->towerEditor = editor;
    if (game) PreparePlacements(game->templateSystem.Get());

    if (game) {
        game->towerController = controller;
        // The wave controller may be absent even when the game is there, so it has its own test.
        if (WaveController* waves = game->waveController.Get()) waves->towerController = controller;
    }
    return controller;
}

}  // namespace vexgame
