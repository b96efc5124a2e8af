/*
 * Switches the view between its built and narrow layouts as the camera's aspect crosses
 * kNarrowAspect. Start and Update both go through Apply, which returns early while narrowApplied_
 * already matches the screen. The built size and heights are therefore recorded once on the way
 * into the narrow view, before anything moves, and are there for the way back.
 */
#include "game/ui/UIScaler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace vexgame {
namespace {

void MoveToY(vex::RectTransform* rt, float y) {
    if (!rt) return;
    vex::Vector2 p = rt->anchoredPosition();
    p.y = y;
    rt->SetAnchoredPosition(p);
}

}  // namespace

void UIScaler::Start() { Apply(); }

void UIScaler::Update() {
    vex::Camera* camera = cam.Get();
    if (camera && (camera->aspect() < kNarrowAspect) != narrowApplied_) Apply();
}

void UIScaler::Apply() {
    if (!cam.Get()) cam = GetComponent<vex::Camera>();
    vex::Camera* camera = cam.Get();
    if (!camera) return;
    const float aspect = camera->aspect();
    const bool narrow = aspect < kNarrowAspect;
    if (narrow == narrowApplied_) return;
    vex::Log::Info("Aspect: " + std::to_string(aspect));
    narrowApplied_ = narrow;
    auto y = [](const vex::Ref<vex::RectTransform>& rt) { return rt ? rt->anchoredPosition().y : 0.0f; };
    if (narrow) {
        builtCameraSize_ = camera->orthographicSize();
        builtTopLeftY_ = y(topLeft);
        builtSettingsY_ = y(settings);
        builtX2Y_ = y(x2);
    }
    camera->SetOrthographicSize(narrow ? narrowCameraSize : builtCameraSize_);
    // The factor multiplies the scale each object has now, so leaving the narrow view uses the
    // inverse: 0.87 going in, 1 / 0.87 coming out.
    const float scale = narrow ? narrowUiScale : 1.0f / narrowUiScale;
    for (const vex::Ref<vex::Transform>& ref : uiObjects)
        if (vex::Transform* t = ref.Get()) t->SetLocalScale(t->localScale() * scale);
    MoveToY(topLeft.Get(), narrow ? kTopLeftY : builtTopLeftY_);
    MoveToY(settings.Get(), narrow ? kButtonsY : builtSettingsY_);
    MoveToY(x2.Get(), narrow ? kButtonsY : builtX2Y_);
}

}  // namespace vexgame
