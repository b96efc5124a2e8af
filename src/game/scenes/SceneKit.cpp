#include "game/scenes/SceneKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace vexgame::scenekit {

vex::RectTransform* MakeRect(const std::string& name, vex::Transform* parent, vex::Vector2 anchor, vex::Vector2 position,
                             vex::Vector2 size) {
    vex::RectTransform* rt = vex::RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

vex::RectTransform* MakeStretched(const std::string& name, vex::Transform* parent, vex::Vector2 offsetMin,
                                  vex::Vector2 offsetMax) {
    vex::RectTransform* rt = vex::RectTransform::Create(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

vex::RectTransform* MakeLayer(const std::string& name, vex::Transform* parent, int sortingOrder) {
    vex::RectTransform* rt = MakeStretched(name, parent);
    auto* canvas = rt->gameObject()->AddComponent<vex::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    rt->gameObject()->AddComponent<vex::GraphicRaycaster>();
    rt->gameObject()->AddComponent<vex::CanvasGroup>();
    return rt;
}

}  // namespace vexgame::scenekit
