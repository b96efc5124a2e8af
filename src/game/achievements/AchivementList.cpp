/*
 * Stacks the active children downward from the top and sizes the list to fit, writing a position
 * or size only when it differs, so a settled list is left alone each frame.
 */
#include "game/achievements/AchivementList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace vexgame {

void AchivementList::Layout() {
    vex::Transform* list = transform();
    float y = -padding;
    for (int i = 0; i < list->childCount(); ++i) {
        vex::Transform* child = list->GetChild(i);
        if (!child->gameObject()->activeSelf()) continue;
        if (auto* rt = child->gameObject()->GetComponent<vex::RectTransform>()) {
            const vex::Vector2 at{rt->anchoredPosition().x, y - rowHeight * 0.5f};
            if (rt->anchoredPosition() != at) rt->SetAnchoredPosition(at);
        }
        y -= rowHeight + spacing;
    }
    if (auto* self = gameObject()->GetComponent<vex::RectTransform>()) {
        // With two rows y ends at -484, so 484 - 14 + 16 = 486: the last gap gives way to the
        // bottom padding.
        const float height = -y - spacing + padding;
        if (self->sizeDelta().y != height) self->SetSizeDelta({self->sizeDelta().x, height});
    }
}

}  // namespace vexgame
