/*
 * Builds the splash and loading scenes in code and registers their builders with the scene
 * manager. RegisterStartupScenes has to run before other scenes are registered, since the two must
 * get build indices 0 and 1. The splash builder also creates the objects that outlive it, so they
 * exist before the loading scene. The builders only place objects and fill the fields of Splash
 * and LoadingScreenControll, which are given the images and texts to work on. The loading scene's
 * tips come from a JSON asset, and a missing or malformed one leaves the list empty without
 * stopping the scene.
 */
#include "game/scenes/StartupScenes.h"

#include "game/scenes/SceneKit.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusicPrefab.h"
#include "game/run/GameDataController.h"
#include "game/store/NotificationController.h"
#include "game/run/LoadingScreenControll.h"
#include "game/run/Splash.h"
#include "game/store/AdManager.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::GameObject;
using vex::Image;
using vex::RectTransform;
using vex::Text;
using vex::Transform;
using vex::Vector2;

const Color kGold{1.0f, 0.84f, 0.35f, 1};

void MakeCamera(Color background) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    // Set back to z = -10, away from the plane z = 0.
    go->transform()->SetPosition({0, 0, -10});
    go->AddComponent<vex::Camera>()->SetBackgroundColor(background);
}

// A rectangle covering its parent, less `inset` on each side.
RectTransform* Stretch(const std::string& name, Transform* parent, Vector2 inset = {0, 0}) {
    // Turns one inset into the two signed offsets: {56, 36} inside the 920 by 270 tip panel leaves
    // 808 by 198 for the text.
    return scenekit::MakeStretched(name, parent, inset, {-inset.x, -inset.y});
}

// Unlike scenekit::AddImage, this does not look at the sprite's border, so a framed panel must be
// asked for as Sliced. That also lets the progress bar ask for Filled.
Image* MakeImage(RectTransform* rt, const char* sprite, Image::Type type = Image::Type::Simple,
                 Color color = Color::White()) {
    Image* image = rt->gameObject()->AddComponent<Image>();
    if (sprite) image->SetSprite(vex::Sprites::Get(sprite));
    image->SetType(type);
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// Writes on a rectangle that already exists and adds no shadow. Wrapping is left at the
// component's default, where scenekit::MakeText turns it off.
Text* MakeText(RectTransform* rt, const std::string& text, int size, vex::FontStyle style, Color color) {
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetFontStyle(style);
    t->SetColor(color);
    t->SetAlignment(vex::TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);
    return t;
}

// The objects kept for the whole run; copies in later scenes remove themselves.
void MakePersistentObjects() {
    SoundAndMusicPrefab();
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    // The notification controller shares the game data's object, so the two live and go together.
    GameObject* gameData = GameObject::Create("GameDataController");
    gameData->AddComponent<GameDataController>();
    gameData->AddComponent<NotificationController>();
    GameObject::Create("EventManager")->AddComponent<EventManager>();
}

// A meadow of grass tiles along the bottom of the screen, with a tree at each side.
void MakeMeadow(Transform* canvas) {
    constexpr float kTile = 160;
    constexpr int kRows = 4;
    RectTransform* ground = RectTransform::Create("Ground", canvas);
    // Anchored along the whole bottom edge, so a width delta of 0 means the canvas's full width.
    // The strip is 640 high and sunk by 80, which puts its top 560 above the edge.
    ground->SetAnchors({0, 0}, {1, 0});
    ground->SetPivot({0.5f, 0});
    ground->SetSizeDelta({0, kTile * kRows});
    ground->SetAnchoredPosition({0, -80});
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < 7; ++col) {
            // Puts the second tile on diagonals, so the pattern does not line up in columns:
            // columns 0, 3 and 6 in row 0, then 2 and 5 in row 1.
            const char* tile = (row + col) % 3 == 0 ? "ground_grass_b" : "ground_grass_a";
            // Column 0 is centred at 60 and column 6 at 1020, so the seven tiles reach from about
            // -20 to 1100. The extra unit in size makes neighbours overlap slightly and hides
            // seams.
            MakeImage(scenekit::MakeRect("Tile", ground->transform(), {0, 0}, {kTile * (static_cast<float>(col) + 0.5f) - 20,
                                                             kTile * (static_cast<float>(row) + 0.5f)},
                           {kTile + 1, kTile + 1}),
                      tile);
        }
    MakeImage(scenekit::MakeRect("TreeLeft", canvas, {0, 0}, {130, 600}, {220, 275}), "deco_tree")->SetPreserveAspect(true);
    MakeImage(scenekit::MakeRect("TreeRight", canvas, {1, 0}, {-140, 560}, {190, 238}), "deco_tree")->SetPreserveAspect(true);
    MakeImage(scenekit::MakeRect("Bush", canvas, {1, 0}, {-300, 500}, {130, 104}), "deco_bush")->SetPreserveAspect(true);
}

}  // namespace

// Gives the usable tips in the asset's order. The result is empty when the asset cannot be loaded
// or holds no proper list, so callers must cope with having no tips.
std::vector<std::string> LoadLoadingTips(std::string_view assetName) {
    std::vector<std::string> tips;
    std::optional<std::string> text = vex::Resources::LoadText(assetName);
    if (!text) return tips;  // Resources has said why
    std::string error;
    std::optional<nlohmann::ordered_json> json = vex::Json::Parse(*text, &error);
    // Points into `json`, which must therefore stay alive and unchanged until the loop below is
    // done. It stays null for broken JSON, a root that is not an object, a missing key or a value
    // that is not an array, and one warning covers them all.
    const nlohmann::ordered_json* list = nullptr;
    if (json && json->is_object())
        if (auto it = json->find("loadingMessages"); it != json->end() && it->is_array()) list = &*it;
    if (!list) {
        vex::Log::Warning("Loading tips: " + std::string(assetName) + " holds no \"loadingMessages\" list" +
                          (error.empty() ? "" : " (" + error + ")") + "; the loading screen shows no tip.");
        return tips;
    }
    // Empty strings are dropped along with entries of other types. A list of "A", "" and 5 gives
    // one tip, and since 1 differs from 3 the warning below is logged. An empty list passes
    // without one.
    for (const auto& tip : *list)
        if (tip.is_string() && !tip.get<std::string>().empty()) tips.push_back(tip.get<std::string>());
    if (tips.size() != list->size()) vex::Log::Warning("Loading tips: entries that are not texts were left out.");
    return tips;
}

void BuildSplashScene() {
    const Color night{0.10f, 0.07f, 0.16f, 1};
    MakeCamera(night);
    MakePersistentObjects();

    vex::Canvas* canvas = vex::Canvas::Create("UICanvas");
    Transform* root = canvas->transform();
    MakeImage(Stretch("Background", root), nullptr, Image::Type::Simple, night);
    Image* logo = MakeImage(scenekit::MakeRect("Logo", root, {0.5f, 0.5f}, {0, 140}, {512, 560}), "ui_logo");
    logo->SetPreserveAspect(true);
    logo->SetColor({1, 1, 1, 0});  // fades in
    MakeText(scenekit::MakeRect("Title", root, {0.5f, 0.5f}, {0, -250}, {1000, 170}), "VEXMOOR", 132, vex::FontStyle::Bold, kGold);

    // The logo is assigned after AddComponent has returned, so Splash cannot use it while it is
    // being added.
    GameObject::Create("Splash")->AddComponent<Splash>()->logo = logo;
}

void BuildLoadingScene() {
    const Color sky{0.45f, 0.70f, 0.92f, 1};
    MakeCamera(sky);

    vex::Canvas* canvas = vex::Canvas::Create("UICanvas");
    Transform* root = canvas->transform();
    MakeImage(Stretch("Background", root), nullptr, Image::Type::Simple, sky);
    // The sky grows paler toward the horizon, in soft steps.
    for (int step = 0; step < 4; ++step) {
        RectTransform* haze = RectTransform::Create("Haze", root);
        haze->SetAnchors({0, 0}, {1, 0});
        haze->SetPivot({0.5f, 0});
        // The four bands share a foot at 300 and reach up to 1500, 1280, 1060 and 840. Where all
        // of them overlap, four layers of 6% white add up to about 22%, which makes the lowest
        // part the palest.
        haze->SetSizeDelta({0, 1200.0f - 220.0f * static_cast<float>(step)});
        haze->SetAnchoredPosition({0, 300});
        MakeImage(haze, nullptr, Image::Type::Simple, Color{1, 1, 1, 0.06f});
    }

    // Made after the haze so that the grass, up to 560, covers the bands' lower edge. The castle
    // comes next, and its box starts at 515, so it stands a little way into the meadow.
    MakeMeadow(root);
    MakeImage(scenekit::MakeRect("Castle", root, {0.5f, 0}, {0, 740}, {352, 450}), "castle")->SetPreserveAspect(true);
    MakeImage(scenekit::MakeRect("Logo", root, {0.5f, 1}, {0, -330}, {400, 437}), "ui_logo")->SetPreserveAspect(true);

    RectTransform* tipPanel = scenekit::MakeRect("TipPanel", root, {0.5f, 0}, {0, 1170}, {920, 270});
    MakeImage(tipPanel, "ui_panel_parchment", Image::Type::Sliced);
    Text* tip = MakeText(Stretch("LoadingText", tipPanel->transform(), {56, 36}), "", 38, vex::FontStyle::Regular,
                         Color{0.30f, 0.18f, 0.10f, 1});

    RectTransform* bar = scenekit::MakeRect("ProgressBar", root, {0.5f, 0}, {0, 300}, {820, 76});
    MakeImage(bar, "ui_progress_frame", Image::Type::Sliced);
    // The inset keeps the fill inside the frame, at 792 by 50. Filled shows a share of the picture
    // and does not squeeze it: an amount of 0.5 uncovers the left 396 units.
    Image* fill = MakeImage(Stretch("Fill", bar->transform(), {14, 13}), "ui_progress_fill", Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(Image::OriginHorizontal::Left);
    fill->SetFillAmount(0);
    // Created after the fill so that the percentage is drawn over it.
    Text* ratio = MakeText(Stretch("RatioText", bar->transform()), "0%", 40, vex::FontStyle::Bold, Color::White());

    auto* loading = GameObject::Create("LoadingScreenControll")->AddComponent<LoadingScreenControll>();
    loading->filledImage = fill;
    loading->ratioText = ratio;
    loading->loadingText = tip;
    // May be an empty list, in which case the tip text keeps the empty string it was created with
    // unless the component changes it.
    loading->loadingMessages = LoadLoadingTips();
}

void RegisterStartupScenes() {
    const int splash = vex::SceneManager::RegisterScene(kSplashSceneName, BuildSplashScene);
    const int loading = vex::SceneManager::RegisterScene(kLoadingSceneName, BuildLoadingScene);
    // A wrong order is only logged; both scenes stay registered under the indices they got.
    if (splash != 0 || loading != 1)
        vex::Log::Error("The start-up scenes must be registered first (they got build indices " + std::to_string(splash) +
                        " and " + std::to_string(loading) + ").");
}

}  // namespace vexgame
