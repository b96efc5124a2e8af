/*
 * Lays out the rating prompt from the outside in: a layer, then the mask and the window on it,
 * then the parchment with the question, the stars, the reward and the rate button. The
 * RateUsController sits on the layer and gets the parts it works with through its fields as they
 * are made. Taps come back to it through button handlers that hold a Ref and do nothing once that
 * gives null. The layer itself stays active while the mask and the window are switched off, so the
 * controller can be called before the prompt is visible.
 */
#include "game/scenes/RateUsBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneKit.h"
#include "game/store/RateUsController.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

using vex::Color;
using vex::RectTransform;
using vex::Transform;
using vex::Vector2;
using scenekit::AddIcon;
using scenekit::AddImage;
using scenekit::MakeLayer;
using scenekit::MakeRect;
using scenekit::MakeStretched;

// Over the settings (15), the tutorial (18) and the game-over panel (20); the flying gems
// (30) pass over it on their way to the counter.
constexpr int kRateUsLayerOrder = 25;

constexpr Vector2 kWindowSize{900, 1000};
// Stars are 148 wide and stand 152 apart, which leaves 4 units between neighbours.
constexpr float kStarSize = 148.0f;
constexpr float kStarSpacing = 152.0f;

constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
constexpr Color kGold{1.0f, 0.85f, 0.32f, 1.0f};
constexpr Color kInk{0.36f, 0.17f, 0.06f, 1.0f};
constexpr Color kPrizeInk{0.78f, 0.36f, 0.02f, 1.0f};
constexpr Color kPaleEdge{1.0f, 0.98f, 0.9f, 0.8f};

vex::Text* Caption(const std::string& name, Transform* parent, std::string content, int fontSize, Vector2 position,
                   Vector2 size, Color color) {
    return scenekit::MakeText(name, parent, std::move(content), fontSize, position, size, color, true,
                              vex::TextAnchor::MiddleCenter, vex::FontStyle::Bold, 4.0f);
}

// Writing on the parchment: dark ink with a pale edge under it.
vex::Text* Ink(const std::string& name, Transform* parent, std::string content, int fontSize, Vector2 position,
               Vector2 size, Color color = kInk) {
    // Caption adds the dark shadow, which is then recoloured here and raised from 4 units under
    // the text to 3. Were Caption to stop adding a shadow, the text would simply have no edge.
    vex::Text* text = Caption(name, parent, std::move(content), fontSize, position, size, color);
    if (auto* edge = text->GetComponent<vex::Shadow>()) {
        edge->SetEffectColor(kPaleEdge);
        edge->SetEffectDistance({0, -3});
    }
    return text;
}

}  // namespace

// Without a canvas nothing is built and the result is null. `panels` is passed on to the
// controller unchecked.
RateUsController* BuildRateUsPrompt(Transform* canvas, UIPanelController* panels) {
    if (!canvas) return nullptr;
    RectTransform* layer = MakeLayer("RateUsController", canvas, kRateUsLayerOrder);
    RateUsController* rateUs = layer->gameObject()->AddComponent<RateUsController>();
    rateUs->uiPanelController = panels;
    rateUs->starActiveSprite = vex::Sprites::Get("ui_rate_star");
    rateUs->starPassiveSprite = vex::Sprites::Get("ui_rate_star_empty");
    Transform* l = layer->transform();

    // The dimmer: clear and letting touches through until the prompt opens.
    RectTransform* maskRect = MakeStretched("RateUsMask", l);
    vex::Image* mask = AddImage(maskRect, nullptr, {0, 0, 0, 0});
    // Switched off so that the resting prompt has no mask in the scene; the controller gets the
    // image through `mask`.
    maskRect->gameObject()->SetActive(false);
    rateUs->mask = mask;

    RectTransform* window = MakeRect("RateUsPanel", l, {0.5f, 0.5f}, {0, 40}, kWindowSize);
    AddImage(window, "ui_panel_wood", Color::White(), true);  // touches on the sheet stay on it
    Transform* w = window->transform();
    // Only the width is folded. The sizes and positions below are given in the window's own
    // unscaled units, so the layout does not depend on this scale.
    w->SetLocalScale({0, 1, 1});

    // The medal over the top edge, the title on its dark band under it.
    AddIcon("Emblem", w, "ui_rate_emblem", {0, 500}, {230, 230});
    RectTransform* header = MakeRect("Header", w, {0.5f, 1}, {0, -150}, {600, 116});
    AddImage(header, "ui_panel_dark");
    Caption("Title", header->transform(), "RATE US", 56, {0, 0}, {560, 90}, kGold);

    // One Ref is copied into the handlers for closing, the stars and rating, so none of them keeps
    // a bare pointer to the controller.
    vex::Ref<RateUsController> owner = rateUs;
    RectTransform* closeRect = MakeRect("RateClose", w, {1, 1}, {-84, -92}, {116, 116});
    AddImage(closeRect, "ui_btn_close", Color::White(), true);
    closeRect->gameObject()->AddComponent<vex::Button>()->onClick.Connect([owner] {
        if (RateUsController* r = owner.Get()) r->SetRateUsPanelState(false);
    });

    // The insets leave 812 by 726 of the 900 by 1000 window. The 230 at the top clears the header,
    // whose lower edge is 208 under the window's top. Positions inside are measured from the
    // parchment's own centre, not the window's.
    RectTransform* body = MakeStretched("Body", w, {44, 44}, {-44, -230});
    AddImage(body, "ui_panel_parchment");
    Transform* b = body->transform();
    Ink("Question", b, "Do you enjoy Vexmoor?", 50, {0, 262}, {760, 70});
    Ink("Hint", b, "Tap the stars to rate the game", 36, {0, 200}, {760, 50});

    // The stars, lit up to the one tapped.
    RectTransform* row = MakeRect("Stars", b, {0.5f, 0.5f}, {0, 70}, {kStarSpacing * 5, kStarSize});
    for (int i = 0; i < RateUsController::kStarCount; ++i) {
        // Centres the row on its third star: i = 0 gives -304, i = 2 gives 0 and i = 4 gives 304.
        // The 2 here and the 5 in the row's width both stand for five stars, so they must change
        // along with kStarCount.
        const float x = (static_cast<float>(i) - 2.0f) * kStarSpacing;
        RectTransform* star = MakeRect("RateStar" + std::to_string(i + 1), row->transform(), {0.5f, 0.5f}, {x, 0},
                                       {kStarSize, kStarSize});
        vex::Image* image = AddImage(star, "ui_rate_star", Color::White(), true);
        image->SetPreserveAspect(true);
        // Copied for each star because the handler runs long after the loop. The third star has i
        // = 2 and reports 3.
        const int stars = i + 1;
        star->gameObject()->AddComponent<vex::Button>()->onClick.Connect([owner, stars] {
            if (RateUsController* r = owner.Get()) r->SetRateUsPanel(stars);
        });
    }
    // The controller receives the row, whose children were created from left to right, so their
    // order matches the ratings.
    rateUs->stars = row->transform();

    // What rating pays: the gems beside their icon.
    RectTransform* reward = MakeRect("Reward", b, {0.5f, 0.5f}, {0, -85}, {420, 110});
    AddImage(reward, "ui_panel_dark", {1, 1, 1, 0.35f});
    vex::Text* gems = Ink("GemValue", reward->transform(), "+30", 64, {-40, 2}, {220, 90}, kPrizeInk);
    // Right-aligned so the number ends beside the gem whatever its length: the text's box ends at
    // x = 70 and the icon's begins at 74.
    gems->SetAlignment(vex::TextAnchor::MiddleRight);
    AddIcon("GemIcon", reward->transform(), "ui_icon_gem", {120, 0}, {92, 92});
    rateUs->gemValueText = gems;

    RectTransform* rate = MakeRect("RateButton", b, {0.5f, 0.5f}, {0, -235}, {520, 130});
    AddImage(rate, "ui_btn_green", Color::White(), true);
    Caption("Caption", rate->transform(), "RATE", 60, {0, 4}, {480, 90}, kCream);
    rate->gameObject()->AddComponent<vex::Button>()->onClick.Connect([owner] {
        if (RateUsController* r = owner.Get()) r->Rate();
    });

    rateUs->rateUsPanel = window;
    // The window goes off last, with its children and handlers already in place, so opening it
    // needs no more building.
    window->gameObject()->SetActive(false);
    return rateUs;
}

}  // namespace vexgame
