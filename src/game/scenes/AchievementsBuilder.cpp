/*
 * Turns the achievement content file into the rows of the awards panel and hooks them up to the
 * achievement controller. LoadAchievementContent parses and checks the file, BuildAchievementRow
 * makes the objects for one entry and stores pointers to them in an Achivement component, and
 * BuildAchievements runs both and appends each row to the controller's observers. Nothing here
 * counts progress or pays prizes: rows start at 0% with hidden stars and a disabled claim button,
 * and the tab's badges start hidden. The canvas must already hold the panel's list, which is
 * looked up by path.
 */
#include "game/scenes/AchievementsBuilder.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchivementController.h"
#include "game/achievements/AchivementList.h"
#include "game/achievements/Achivement.h"
#include "game/achievements/AchivementType.h"
#include "game/scenes/SceneKit.h"
#include "game/ui/LevelUpEffector.h"
#include "game/ui/SpriteMap.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using scenekit::AddIcon;
using scenekit::AddImage;
using scenekit::MakeRect;
using scenekit::MakeStretched;
using scenekit::MakeText;

constexpr const char* kContentName = "content/Achievements";
constexpr const char* kListPath = "TabBar/TabPanels/AchievementPanel/ItemsPanelParent/Content";
constexpr const char* kTabPath = "TabBar/Bar/TabButtons/TabButton2";

// A row fills the list's width less a margin; the stars show at most five levels.
constexpr Vector2 kRowSize{940, 220};
constexpr int kMaxStars = 5;
// Stars are 40 wide, so a step of 44 leaves a gap of 4 between neighbours.
constexpr float kStarStep = 44.0f;

constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.32f, 1.0f};
constexpr Color kSoft{0.93f, 0.88f, 0.78f, 1.0f};

// The type's name as the content file writes it, or -1.
int TypeOf(const std::string& name) {
    // The index found here is cast straight to AchivementType, so the names must stay in the
    // enum's order, with one for each of its kAchivementTypeCount values.
    static const char* const kNames[kAchivementTypeCount] = {
        "WaveComplete", "KillTheBoss",         "BuyTower",            "SellTower",           "KillEnemy",
        "CollectCoin",  "CollectGem",          "SpendCoin",           "SpendGem",            "UseMeteorPowerUp",
        "UseArrowRainPowerUp", "UseLightningPowerUp", "UseTowerBoostPowerUp", "UsePowerUp", "UpgradeTower",
        "UpgradePowerUp", "WatchRewardAd",     "UseGemExchange",      "GetDailyGift",
    };
    for (int i = 0; i < kAchivementTypeCount; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

vex::Text* Caption(const std::string& name, Transform* parent, std::string content, int size, Vector2 position,
                   Vector2 box, Color color, vex::TextAnchor anchor = vex::TextAnchor::MiddleLeft,
                   vex::FontStyle style = vex::FontStyle::Bold) {
    return MakeText(name, parent, std::move(content), size, position, box, color, true, anchor, style, 3.0f);
}

// A badge on the tab's top-right corner; the counting one carries its number.
vex::GameObject* MakeBadge(const std::string& name, Transform* tab, bool withCount) {
    // Both badges get the same anchor, offset and size, so they would cover each other if shown
    // together.
    RectTransform* badge = MakeRect(name, tab, {1, 1}, {-34, -30}, {72, 72});
    AddImage(badge, "ui_badge");
    if (withCount) {
        Caption("Count", badge->transform(), "2", 38, {0, 1}, {72, 60}, Color::White(), vex::TextAnchor::MiddleCenter);
    } else {
        Caption("Mark", badge->transform(), "!", 42, {0, 1}, {72, 60}, Color::White(), vex::TextAnchor::MiddleCenter);
    }
    badge->gameObject()->SetActive(false);
    return badge->gameObject();
}

}  // namespace

std::vector<AchievementRowContent> LoadAchievementContent() {
    std::vector<AchievementRowContent> rows;
    std::optional<std::string> text = vex::Resources::LoadText(kContentName);
    std::string error;
    std::optional<nlohmann::ordered_json> json = text ? vex::Json::Parse(*text, &error) : std::nullopt;
    // The order of these tests matters: indexing a value that is no object can throw, and indexing
    // a missing key would insert a null. A file that could not be loaded also ends here, with
    // `error` still empty and so no reason in brackets.
    if (!json || !json->is_object() || !json->contains("rows") || !(*json)["rows"].is_array()) {
        vex::Log::Warning(std::string("Achievements: ") + kContentName + " holds no \"rows\" list" +
                          (error.empty() ? "" : " (" + error + ")"));
        return rows;
    }
    for (const nlohmann::ordered_json& entry : (*json)["rows"]) {
        // The try sits inside the loop so that a missing key or a wrong type costs only that
        // entry; the rows before and after it are still loaded. Only the icon may be left out.
        try {
            AchievementRowContent row;
            row.ID = entry.at("ID").get<std::string>();
            row.type = entry.at("type").get<std::string>();
            row.icon = entry.value("icon", std::string("ui_icon_trophy"));
            row.titles = entry.at("titles").get<std::vector<std::string>>();
            row.description = entry.at("description").get<std::string>();
            row.limits = entry.at("limits").get<std::vector<int>>();
            row.prizes = entry.at("prizes").get<std::vector<int>>();
            // BuildAchievementRow calls front() on titles and prizes, which is valid only because
            // of this test. Three limits with two prizes are refused; three limits with four
            // prizes pass. A single title is enough for any number of limits.
            if (row.ID.empty() || row.titles.empty() || row.limits.empty() || row.prizes.size() < row.limits.size()) {
                vex::Log::Warning("Achievements: row \"" + row.ID + "\" needs an ID, a title, thresholds and a prize for each");
                continue;
            }
            rows.push_back(std::move(row));
        } catch (const std::exception& e) {
            vex::Log::Warning(std::string("Achievements: a row of ") + kContentName + " is malformed (" + e.what() + ")");
        }
    }
    return rows;
}

Achivement* BuildAchievementRow(Transform* list, const AchievementRowContent& content) {
    // Anchored to the list's top edge with its centre half a row below, at -110. The position does
    // not depend on the row's index, so every row is created at the same spot.
    RectTransform* rt = MakeRect("Achivement" + content.ID, list, {0.5f, 1}, {0, -kRowSize.y * 0.5f}, kRowSize);
    AddImage(rt, "ui_panel_dark", Color::White(), true);
    Transform* r = rt->transform();
    // Measured from the row's centre, the left edge is -470. The icon slot is centred at -370 and
    // reaches -290, where the 520 wide text column begins; that column ends at 230, just short of
    // the claim button's left edge at 240.
    const float left = -kRowSize.x * 0.5f;

    // Child 0: the icon on its slot (the level-up flash plays here).
    RectTransform* slot = MakeRect("PowerUpImage", r, {0.5f, 0.5f}, {left + 100, 0}, {160, 160});
    AddImage(slot, "ui_powerup_slot");
    AddIcon("Icon", slot->transform(), content.icon.c_str(), {0, 0}, {118, 118});
    // Child 1: where the completed row's yellow frame goes, over the whole row.
    MakeStretched("Frame", r);

    vex::Text* title = Caption("Title", r, content.titles.front(), 40, {-30, 72}, {520, 56}, kGold);
    vex::Text* description = Caption("Description", r, content.description, 30, {-30, 28}, {520, 44}, kSoft,
                                     vex::TextAnchor::MiddleLeft, vex::FontStyle::Regular);

    RectTransform* bar = MakeRect("Progress", r, {0.5f, 0.5f}, {-30, -24}, {520, 48});
    AddImage(bar, "ui_progress_frame");
    vex::Image* fill = AddImage(MakeStretched("Fill", bar->transform(), {8, 8}, {-8, -8}), "ui_progress_fill");
    // The fill amount set below crops the image only in the Filled type; it starts at 0 to agree
    // with the "0%" caption.
    fill->SetType(vex::Image::Type::Filled);
    fill->SetFillMethod(vex::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(vex::Image::OriginHorizontal::Left);
    fill->SetFillAmount(0);
    vex::Text* percent = Caption("Percent", bar->transform(), "0%", 30, {0, 1}, {200, 44}, kCream,
                                 vex::TextAnchor::MiddleCenter);

    // The stars: one per level, switched on by the row when it is first shown.
    RectTransform* stars = MakeRect("Stars", r, {0.5f, 0.5f}, {-30, -78}, {520, 44});
    // All five stars are made whatever the number of limits. Their centres run from -238 to -62,
    // which lines the first one up with the left end of the 520 wide strip.
    for (int i = 0; i < kMaxStars; ++i) {
        vex::Image* star = AddIcon("Star" + std::to_string(i), stars->transform(), "ui_star_empty",
                                   {-260 + 22 + kStarStep * static_cast<float>(i), 0}, {40, 40});
        star->gameObject()->SetActive(false);
    }

    // The prize in gems and the claim button at the right end.
    // The prize text carries its gem icon, so a completed row hides both at once.
    RectTransform* prize = MakeRect("Prize", r, {0.5f, 0.5f}, {kRowSize.x * 0.5f - 125, 52}, {200, 64});
    vex::Text* prizeText = Caption("PrizeText", prize->transform(), std::to_string(content.prizes.front()), 40, {30, 0},
                                   {120, 60}, kGold);
    // Relative to the prize box the text spans -30 to 90 and the icon, centred at -60, ends at
    // -32, so the two sit side by side.
    AddIcon("GemIcon", prizeText->transform(), "ui_icon_gem", {-90, 0}, {56, 56});
    RectTransform* claim = MakeRect("Claim" + content.ID, r, {0.5f, 0.5f}, {kRowSize.x * 0.5f - 125, -42}, {210, 100});
    AddImage(claim, "ui_btn_passive", Color::White(), true);
    vex::Button* button = claim->gameObject()->AddComponent<vex::Button>();
    button->SetInteractable(false);
    // The caption starts in the unusable look; the row recolours it when the state changes.
    const Color passive = SpriteMap::instance ? SpriteMap::instance->passiveTextColor : Color{0.78f, 0.78f, 0.82f, 1};
    vex::Text* claimText = Caption("Caption", claim->transform(), "CLAIM", 38, {0, 4}, {200, 60}, passive,
                                   vex::TextAnchor::MiddleCenter);
    // Both the sprite map and the caption's shadow are optional here; without either, the shadow
    // keeps the colour it was made with.
    if (SpriteMap::instance)
        if (auto* shadow = claimText->GetComponent<vex::Shadow>()) shadow->SetEffectColor(SpriteMap::instance->shadowColor);

    // The fields are filled in after AddComponent returns, so nothing that runs during that call
    // can rely on them.
    Achivement* row = rt->gameObject()->AddComponent<Achivement>();
    row->ID = content.ID;
    // An unknown type is stored as -1 and only warned about; the row is still built and returned.
    row->achivementType = static_cast<AchivementType>(TypeOf(content.type));
    if (TypeOf(content.type) < 0) vex::Log::Warning("Achievements: row \"" + content.ID + "\" counts an unknown kind \"" + content.type + "\"");
    row->achivementDescription = content.description;
    row->achivementTitles = content.titles;
    row->achivementLimits = content.limits;
    row->achivementPrizes = content.prizes;
    row->titleText = title;
    row->descriptionText = description;
    row->prizeText = prizeText;
    row->progressionText = percent;
    row->claimText = claimText;
    row->progressionFilledImage = fill;
    row->collectButton = button;
    row->stars = stars->transform();
    row->starSprite = vex::Sprites::Get("ui_star");
    row->passiveStarSprite = vex::Sprites::Get("ui_star_empty");
    return row;
}

void BuildAchievements(AchivementController* controller, Transform* canvas) {
    if (!controller || !canvas) return;
    Transform* list = canvas->Find(kListPath);
    // Leaving here also skips the badges, since they are made at the end.
    if (!list) {
        vex::Log::Warning("Achievements: the awards panel has no list to fill");
        return;
    }
    // The panel's faint emblem gives way to the rows.
    if (Transform* emblem = canvas->Find("TabBar/TabPanels/AchievementPanel/ItemsPanelParent/Emblem"))
        emblem->gameObject()->SetActive(false);
    // Meant to run once per canvas: a second call would add another list component, another set of
    // rows and another pair of badges. Only the effector below is guarded by a lookup.
    list->gameObject()->AddComponent<AchivementList>()->rowHeight = kRowSize.y;
    if (!vex::GameObject::Find("LevelUpEffector")) LevelUpEffector::Create(canvas);

    // Entries refused by the loader leave no gap, so a row's place in observers can be lower than
    // its place in the file. With no rows at all the badges are still made.
    for (const AchievementRowContent& content : LoadAchievementContent())
        controller->observers.push_back(BuildAchievementRow(list, content));

    if (Transform* tab = canvas->Find(kTabPath)) BuildAchievementBadges(controller, tab);
}

void BuildAchievementBadges(AchivementController* controller, Transform* tab) {
    if (!controller || !tab) return;
    // Each call overwrites the controller's two badge references without removing badges made
    // earlier.
    controller->notifyObject = MakeBadge("AchievementBadge", tab, false);
    controller->notifyObjectWithCount = MakeBadge("AchievementBadgeCount", tab, true);
}

}  // namespace vexgame
