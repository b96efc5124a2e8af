#pragma once
// ScrollRect: a scroll view. Dragging a finger inside it moves its content rectangle along
// the allowed axes, one canvas unit per unit dragged, clamped so the content never leaves
// a gap inside the viewport (content smaller than the viewport stays at the viewport's top
// and left). The viewport is its own rectangle unless set; a RectMask2D on the viewport
// clips the content. The store and upgrade panels' item lists scroll this way.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace vex {

class RectTransform;

class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* rt) { content_ = Ref<RectTransform>(rt); }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt) { viewport_ = Ref<RectTransform>(rt); }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType m) { movementType_ = m; }
    bool dragging() const { return dragging_; }

    // Moves the content back inside the viewport on the allowed axes (Clamped only).
    void Clamp();
    // The content's offset beyond the viewport (viewport space) that Clamp would remove.
    Vector2 ClampOffset() const;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    // The wheel moves the content by `wheelStep` canvas units a notch (not while dragged).
    void OnScroll(const PointerEventData& e) override;
    float wheelStep = 160.0f;

private:
    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = false;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Clamped;
    bool dragging_ = false;
    Vector2 dragStartPointer{};  // screen pixels
    Vector2 dragStartContent{};  // anchoredPosition
};

}  // namespace vex
