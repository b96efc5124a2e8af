#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vex {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

Vector2 ScrollRect::ClampOffset() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    Vector3 w[4];
    c->GetWorldCorners(w);
    const Transform* vt = v->transform();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector3& p : w) {
        const Vector3 l = vt->InverseTransformPoint(p);
        minX = std::min(minX, l.x); maxX = std::max(maxX, l.x);
        minY = std::min(minY, l.y); maxY = std::max(maxY, l.y);
    }
    const Rect view = v->rect();
    Vector2 d{};
    // Horizontal: content narrower than the view sits at its left; else no gap at either side.
    if (maxX - minX <= view.width) d.x = view.x - minX;
    else if (minX > view.x) d.x = view.x - minX;
    else if (maxX < view.x + view.width) d.x = view.x + view.width - maxX;
    // Vertical: content shorter than the view sits at its top.
    if (maxY - minY <= view.height) d.y = view.y + view.height - maxY;
    else if (maxY < view.y + view.height) d.y = view.y + view.height - maxY;
    else if (minY > view.y) d.y = view.y - minY;
    return d;
}

void ScrollRect::Clamp() {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v || movementType_ != MovementType::Clamped) return;
    Vector2 d = ClampOffset();
    if (!horizontal_) d.x = 0;
    if (!vertical_) d.y = 0;
    if (d == Vector2{}) return;
    // The viewport-space offset as a move in the content's parent space.
    const Vector3 world = v->transform()->TransformVector({d.x, d.y, 0});
    const Transform* parent = c->transform()->parent();
    const Vector3 local = parent ? parent->InverseTransformVector(world) : world;
    c->SetAnchoredPosition(c->anchoredPosition() + Vector2{local.x, local.y});
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = content();
    if (!c) return;
    dragging_ = true;
    dragStartPointer = e.pressPosition;  // the content follows the finger from where it went down
    dragStartContent = c->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content();
    if (!c || !dragging_) return;
    const Canvas* canvas = c->canvas();
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    // Screen y grows downward, canvas y upward.
    Vector2 moved{(e.position.x - dragStartPointer.x) / s, -(e.position.y - dragStartPointer.y) / s};
    if (!horizontal_) moved.x = 0;
    if (!vertical_) moved.y = 0;
    c->SetAnchoredPosition(dragStartContent + moved);
    Clamp();
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
    RectTransform* c = content();
    if (!c || dragging_) return;
    // A turn away from the player goes back toward the list's top, as a drag downward does.
    const float by = e.scrollDelta * wheelStep;
    Vector2 moved{horizontal_ && !vertical_ ? -by : 0.0f, vertical_ ? -by : 0.0f};
    c->SetAnchoredPosition(c->anchoredPosition() + moved);
    Clamp();
}

}  // namespace vex
