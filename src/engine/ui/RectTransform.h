#pragma once
// RectTransform: the rectangle of an interface object, added beside its Transform. The
// rectangle is laid out in its parent's rectangle: the anchors (normalised points of the
// parent's rectangle, min and max) give the reference area, sizeDelta adds to the size the
// anchors span, and anchoredPosition places the pivot relative to the pivot's anchor
// reference point. All values are in canvas units (the canvas's reference resolution,
// x right, y up).
//
// The Transform stays the source of the object's position: anchoredPosition is read from
// and written to the Transform's local position, so moving the Transform (a tween, a
// reparent) moves the rectangle too. Local scale and rotation come from the Transform.
// When a rectangle changes size or pivot, its children are re-placed so that their
// anchoredPositions stay as they were. The Transform's world space of an interface object
// is its root canvas's space (canvas units from the canvas's bottom-left corner when the
// canvas is a root object).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vex {

class Canvas;
class GameObject;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // Creates an interface object (GameObject + RectTransform) under `parent`.
    static RectTransform* Create(std::string name, Transform* parent);
    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    // Both anchors at once (one re-placement instead of two).
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets sizeDelta so the rectangle's size on the axis becomes `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own (unscaled) local space; (x, y) is the lower-left corner
    // relative to the pivot.
    Rect rect() const;
    Vector2 size() const;
    // The rectangle of the parent that this one is laid out in (empty when the parent has
    // no RectTransform).
    Rect parentRect() const;

    // Corners in world (canvas) space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // Corners on the screen (pixels, y down), same order; zeros when not under a canvas.
    void GetScreenCorners(Vector2 out[4]) const;
    // The pivot's point on the screen.
    Vector2 ScreenPosition() const;
    // Whether a screen point lies inside the (possibly rotated or scaled) rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;

    // The root canvas this object is drawn on, or nullptr.
    Canvas* canvas() const;

private:
    friend class Canvas;
    // The rectangle this one would have inside parent rectangle `p`, and its pivot's
    // reference point there.
    Rect RectIn(const Rect& p) const;
    Vector2 ReferenceIn(const Rect& p) const;
    // Runs a change of anchors, pivot or size keeping this anchoredPosition and the
    // children's.
    template <class F> void ChangeGeometry(F&& change);
    // Re-places the children after this rectangle went from `before` to `after`.
    void RelayoutChildren(const Rect& before, const Rect& after);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // Set while this is the rectangle of a root canvas: its size comes from the canvas.
    Canvas* rootCanvas_ = nullptr;
};

}  // namespace vex
