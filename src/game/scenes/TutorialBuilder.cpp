#include "game/scenes/TutorialBuilder.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneKit.h"
#include "game/tutorial/TextFadeTutorial.h"
#include "game/tutorial/TutorialSystem.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::GameObject;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using scenekit::AddImage;
using scenekit::MakeRect;
using scenekit::MakeText;

// Over the HUD, the tab bar and the panels (1, 2, 15) so the hand shows on an open panel,
// under the game-over panel (20).
constexpr int kTutorialCanvasOrder = 18;
// The speech box sits along the bottom edge, over the (locked) tab bar.
constexpr Vector2 kPopupSize{1040, 360};
constexpr float kPopupY = 250.0f;
constexpr Vector2 kWardenSize{260, 300};
constexpr float kShadeHeight = 760.0f;
constexpr Vector2 kHandSize{150, 175};
// The sprite's fingertip, so the hand's position is where it points.
constexpr Vector2 kFingertip{0.43f, 0.93f};
// Typewriter pace: seconds of game time per two characters.
constexpr float kCharSpeed = 0.06f;

constexpr Color kInk{0.3f, 0.14f, 0.05f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.32f, 1.0f};

// The warden: a gentle breath while listening; talking, his mouth opens and shuts and his
// head nods.
std::shared_ptr<const vex::AnimatorController> WardenLook() {
    static std::shared_ptr<const vex::AnimatorController> look = [] {
        auto c = std::make_shared<vex::AnimatorController>("TutorialWarden");
        c->AddBool("Talk");
        c->AddState("Idle")
            .AddMotion({{0.0f, {}, 0, {1, 1, 1}}, {1.2f, {}, 0, {1.02f, 0.98f, 1}}, {2.4f, {}, 0, {1, 1, 1}}},
                       vex::kMotionScale)
            .AddMotion({{0.0f, {}, 0, {1, 0.25f, 1}}}, vex::kMotionScale, "Mouth");
        c->AddState("Talk")
            .AddMotion({{0.0f, {}, 0, {1, 0.2f, 1}},
                        {0.09f, {}, 0, {1, 1.0f, 1}},
                        {0.18f, {}, 0, {1, 0.45f, 1}},
                        {0.27f, {}, 0, {1, 0.9f, 1}},
                        {0.36f, {}, 0, {1, 0.2f, 1}}},
                       vex::kMotionScale, "Mouth")
            .AddMotion({{0.0f, {}, 0, {1, 1, 1}}, {0.18f, {}, 2.5f, {1, 1, 1}}, {0.36f, {}, 0, {1, 1, 1}},
                        {0.54f, {}, -2.0f, {1, 1, 1}}, {0.72f, {}, 0, {1, 1, 1}}},
                       vex::kMotionRotation);
        c->AddTransition("Idle", "Talk").If("Talk");
        c->AddTransition("Talk", "Idle").IfNot("Talk");
        c->defaultState = "Idle";
        return c;
    }();
    return look;
}

// The hand: a slow bob while it waits or moves, two taps when it arrives ("Click").
std::shared_ptr<const vex::AnimatorController> HandLook() {
    static std::shared_ptr<const vex::AnimatorController> look = [] {
        auto c = std::make_shared<vex::AnimatorController>("TutorialHand");
        c->AddTrigger("Click");
        c->AddState("Idle").AddMotion(
            {{0.0f, {}, 0, {1, 1, 1}}, {0.5f, {}, 0, {1.06f, 1.06f, 1}}, {1.0f, {}, 0, {1, 1, 1}}}, vex::kMotionScale);
        c->AddState("Click")
            .AddMotion({{0.0f, {}, 0, {1, 1, 1}},
                        {0.12f, {}, 0, {0.8f, 0.8f, 1}},
                        {0.3f, {}, 0, {1, 1, 1}},
                        {0.42f, {}, 0, {0.8f, 0.8f, 1}},
                        {0.6f, {}, 0, {1, 1, 1}}},
                       vex::kMotionScale)
            .SetLoop(false);
        c->AddTransition({}, "Click").If("Click");
        c->AddTransition("Click", "Idle").ExitTime(1.0f);
        c->defaultState = "Idle";
        return c;
    }();
    return look;
}

// The speech pop-up: the wooden box with the warden standing at its left end, his name
// plate, and the line he is saying. Folded (scale 0) and hidden until he first speaks.
RectTransform* BuildPopup(TutorialSystem* tutorial, Transform* canvas) {
    RectTransform* popup = MakeRect("TutorialPopup", canvas, {0.5f, 0}, {0, kPopupY}, kPopupSize);
    Transform* p = popup->transform();
    AddImage(scenekit::MakeStretched("Box", p), "ui_panel_wood");

    RectTransform* warden = MakeRect("TutorialCharacter", p, {0, 0.5f}, {150, 60}, kWardenSize);
    AddImage(warden, "tutorial_warden")->SetPreserveAspect(true);
    warden->SetPivot({0.5f, 0.2f});  // he nods from the neck
    AddImage(MakeRect("Mouth", warden->transform(), {0.5f, 0.5f}, {0, -22}, {48, 30}), "tutorial_warden_mouth");
    GameObject* sparkle = GameObject::Create("Particle", warden->transform());
    auto* particles = sparkle->AddComponent<vex::ParticleSystem>();
    particles->playOnAwake = false;
    particles->looping = false;
    particles->duration = 0.6f;
    particles->rateOverTime = 30;
    particles->startLifetime = {0.4f, 0.8f};
    particles->startSpeed = {40.0f, 90.0f};
    particles->startSize = {8.0f, 16.0f};
    particles->startColor = vex::MinMaxColor(Color{1, 0.95f, 0.6f, 1}, Color{1, 1, 1, 1});
    particles->colorOverLifetimeEnd = {1, 1, 1, 0};
    particles->sprite = vex::Sprites::Get("ui_sparkle");
    auto* animator = warden->gameObject()->AddComponent<vex::Animator>();
    animator->SetController(WardenLook());
    tutorial->tutorialCharacterAnimator = animator;

    RectTransform* plate = MakeRect("NamePlate", p, {0, 1}, {435, -4}, {250, 60});
    AddImage(plate, "ui_panel_dark");
    MakeText("Name", plate->transform(), "GATE WARDEN", 30, {0, 2}, {240, 56}, kGold);

    RectTransform* line = scenekit::MakeStretched("Message", p, {300, 56}, {-64, -56});
    auto* text = line->gameObject()->AddComponent<vex::Text>();
    text->SetFontSize(44);
    text->SetFontStyle(vex::FontStyle::Bold);
    text->SetAlignment(vex::TextAnchor::MiddleLeft);
    text->SetWrap(true);
    text->SetLineSpacing(1.05f);
    text->SetColor(kInk);
    text->SetRaycastTarget(false);
    auto* typewriter = line->gameObject()->AddComponent<TextFadeTutorial>();
    typewriter->messageTextField = text;
    typewriter->withFade = true;
    typewriter->charSpeed = kCharSpeed;
    tutorial->tutorialText = typewriter;

    popup->transform()->SetLocalScale({0, 0, 0});
    popup->gameObject()->SetActive(false);
    return popup;
}

}  // namespace

std::vector<std::string> LoadTutorialTexts(std::string_view assetName) {
    std::vector<std::string> lines;
    std::optional<std::string> text = vex::Resources::LoadText(assetName);
    if (!text) return lines;
    std::string error;
    std::optional<nlohmann::ordered_json> json = vex::Json::Parse(*text, &error);
    const nlohmann::ordered_json* list = nullptr;
    if (json && json->is_object()) {
        auto it = json->find("tutorialTexts");
        if (it != json->end() && it->is_array()) list = &*it;
    }
    if (!list) {
        vex::Log::Warning(std::string("Tutorial: ") + std::string(assetName) + " holds no \"tutorialTexts\" list" +
                          (error.empty() ? "" : " (" + error + ")") + ".");
        return lines;
    }
    for (const auto& entry : *list)
        if (entry.is_string()) lines.push_back(entry.get<std::string>());
    return lines;
}

TutorialSystem* BuildTutorial() {
    TutorialSystem* tutorial = GameObject::Create("TutorialSystem")->AddComponent<TutorialSystem>();
    tutorial->tutorialTexts = LoadTutorialTexts();

    vex::Canvas* canvas = vex::Canvas::Create("TutorialCanvas", kTutorialCanvasOrder);
    canvas->SetReferenceResolution({1080, 1920});
    GameObject* root = canvas->gameObject();
    // Every touch goes through to the game below: the tutorial only points.
    auto* group = root->AddComponent<vex::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    Transform* c = root->transform();

    // The shade that darkens the lower screen behind the speech box.
    RectTransform* shade = RectTransform::Create("BottomTutorialImage", c);
    shade->SetAnchors({0, 0}, {1, 0});
    shade->SetPivot({0.5f, 0});
    shade->SetSizeDelta({0, kShadeHeight});
    shade->SetAnchoredPosition({0, 0});
    tutorial->bottomTutorialImage = AddImage(shade, "ui_tutorial_shade", {1, 1, 1, 0});

    tutorial->tutorialPopup = BuildPopup(tutorial, c)->transform();

    // The guide hand: moved as a whole; its first child carries the picture and the taps.
    RectTransform* hand = MakeRect("GuideHand", c, {0.5f, 0}, {0, 700}, kHandSize);
    hand->SetPivot(kFingertip);
    RectTransform* handImage = scenekit::MakeStretched("HandImage", hand->transform());
    handImage->SetPivot(kFingertip);
    AddImage(handImage, "ui_hand")->SetPreserveAspect(true);
    handImage->gameObject()->AddComponent<vex::Animator>()->SetController(HandLook());
    hand->gameObject()->SetActive(false);
    tutorial->guideHand = hand->transform();

    tutorial->tutorialCanvas = root;
    root->SetActive(false);
    return tutorial;
}

}  // namespace vexgame
