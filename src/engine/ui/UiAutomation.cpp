#include "engine/ui/UiAutomation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace vex {
namespace {
// The canvas layer an object is drawn in: the nearest canvas above that sorts on its own.
Canvas* LayerOf(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isLayer()) return c;
    return nullptr;
}

// A raycast-target graphic at or below `go` whose touches reach `target`'s click handler.
bool HasHitArea(const GameObject* go, const GameObject* target) {
    if (!go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && g->raycastTarget())
            if (EventSystem::FindHandler<IPointerClickHandler>(const_cast<GameObject*>(go)) == target) return true;
    const Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (HasHitArea(t->GetChild(i)->gameObject(), target)) return true;
    return false;
}
}  // namespace

bool UiAutomation::CanPress(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    const Button* b = go->GetComponent<Button>();
    if (!b || !b->IsInteractable()) return false;
    if (!CanvasGroup::Evaluate(go->transform()).blocksRaycasts) return false;
    const Canvas* layer = LayerOf(go);
    if (!layer || !GraphicRaycaster::For(layer)) return false;
    if (EventSystem::instanceCount() > 0 && !EventSystem::current()) return false;
    return HasHitArea(go, go);
}

bool UiAutomation::Press(GameObject* go) {
    if (!CanPress(go)) return false;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    return EventSystem::ExecuteTap(go, rt ? rt->ScreenPosition() : Vector2{});
}

void UiAutomation::ActivePanels(std::vector<std::string>& out) {
    out.clear();
    std::vector<Canvas*> layers;
    Canvas::GetLayers(layers);
    for (const Canvas* c : layers) {
        if (!c->isActiveAndEnabled()) continue;
        const Transform* t = c->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            const GameObject* child = t->GetChild(i)->gameObject();
            if (child->activeInHierarchy()) out.push_back(child->name());
        }
    }
}

}  // namespace vex
