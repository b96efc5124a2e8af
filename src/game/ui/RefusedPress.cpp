/*
 * Passes a click on a disabled button on as an event, unless a canvas group blocks it.
 */
#include "game/ui/RefusedPress.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace vexgame {

void RefusedPress::OnPointerClick(const vex::PointerEventData&) {
    vex::Button* button = GetComponent<vex::Button>();
    if (!button || button->interactable()) return;
    // The walk starts at this object, so its own group counts too.
    for (vex::Transform* t = transform(); t; t = t->parent())
        if (auto* group = t->gameObject()->GetComponent<vex::CanvasGroup>(); group && !group->interactable()) return;
    onRefused.Invoke();
}

}  // namespace vexgame
