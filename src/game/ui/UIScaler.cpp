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

void UIScaler::Apply() {
    if (!cam.Get()) cam = GetComponent<vex::Camera>();
    vex::Camera* camera = cam.Get();
    if (!camera) return;
    const float aspect = camera->aspect();
    vex::Log::Info("Aspect: " + std::to_string(aspect));
    if (aspect >= kNarrowAspect) return;
    camera->SetOrthographicSize(narrowCameraSize);
    for (const vex::Ref<vex::Transform>& ref : uiObjects)
        if (vex::Transform* t = ref.Get()) t->SetLocalScale(t->localScale() * narrowUiScale);
    MoveToY(topLeft.Get(), kTopLeftY);
    MoveToY(settings.Get(), kButtonsY);
    MoveToY(x2.Get(), kButtonsY);
}

}  // namespace vexgame
