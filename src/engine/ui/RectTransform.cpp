/*
 * Works out rectangles on demand instead of caching them: rect() asks for the parent's rect(),
 * climbing until a root canvas supplies its size or a parent has no RectTransform. Only anchors,
 * pivot and sizeDelta are stored here; the position lives in the Transform, and anchoredPosition
 * is its distance from a reference point derived from the parent. Since a new anchor, pivot or
 * size can move that point or the children's, the setters go through ChangeGeometry, which
 * restores the position and passes the old and new rectangles down the tree. Corners and hit tests
 * start from the same rect(), mapped through the Transform and the canvas.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace vex {
namespace {
// Only the direct parent counts: a plain object between two rectangles cuts the layout chain.
RectTransform* ParentRectTransform(const Transform* t) {
    const Transform* p = t->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}
}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchoredPosition({0, 0});  // a new rect starts at its anchors, whatever the parent's pivot
    return rt;
}

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    auto* rt = go->AddComponent<RectTransform>();
    // Overwrites the object's local x and y, but only when the component was just added; an
    // existing one is returned untouched above.
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

Rect RectTransform::RectIn(const Rect& p) const {
    // With a parent 800 wide, anchors 0 to 1 and sizeDelta -20, w is 780, and a pivot of 0.5 puts
    // x at -390.
    const float w = p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float h = p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::ReferenceIn(const Rect& p) const {
    // The point lies between the anchors at the pivot's fraction: for a parent x of -400, width
    // 800, anchors 0 to 0.5 and pivot 0.5, it is -400 + 800 * 0.25 = -200.
    return {p.x + p.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            p.y + p.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = ParentRectTransform(transform());
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    // A root canvas ignores its own anchors, pivot and sizeDelta; a size of 1920 by 1080 gives
    // (-960, -540, 1920, 1080).
    if (rootCanvas_) {
        const Vector2 s = rootCanvas_->size();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    return RectIn(parentRect());
}

Vector2 RectTransform::size() const {
    const Rect r = rect();
    return {r.width, r.height};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = transform()->localPosition();
    const Vector2 ref = ReferenceIn(parentRect());
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 ap) {
    const Vector2 ref = ReferenceIn(parentRect());
    const Vector3 local = transform()->localPosition();
    const Vector3 next{ref.x + ap.x, ref.y + ap.y, local.z};
    if (!(next == local)) transform()->SetLocalPosition(next);
}

template <class F>
void RectTransform::ChangeGeometry(F&& change) {
    // Both values must be read before change() runs, because they are computed from the very
    // fields it alters.
    const Vector2 ap = anchoredPosition();
    const Rect before = rect();
    change();
    SetAnchoredPosition(ap);
    const Rect after = rect();
    // A pivot change alone also counts: at width 100, going from pivot 0.5 to 0 moves x from -50
    // to 0, so the children need new local positions although the size is the same.
    if (!(before == after)) RelayoutChildren(before, after);
}

void RectTransform::RelayoutChildren(const Rect& before, const Rect& after) {
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Transform* ct = t->GetChild(i);
        auto* c = ct->gameObject()->GetComponent<RectTransform>();
        if (!c) continue;
        const Vector3 local = ct->localPosition();
        // The parent already has its new geometry here, so the child's anchoredPosition() would
        // measure from the wrong point; the old offset is rebuilt from `before`. For a child
        // anchored at the right edge with local x 40, a parent going from (-50, width 100) to
        // (-100, width 200) moves the reference from 50 to 100, and the child from 40 to 90.
        const Vector2 refBefore = c->ReferenceIn(before);
        const Vector2 ap{local.x - refBefore.x, local.y - refBefore.y};
        const Vector2 refAfter = c->ReferenceIn(after);
        const Vector3 next{refAfter.x + ap.x, refAfter.y + ap.y, local.z};
        if (!(next == local)) ct->SetLocalPosition(next);
        const Rect cb = c->RectIn(before), ca = c->RectIn(after);
        // A child whose rectangle is unchanged, such as one with equal anchors, ends the descent,
        // since its own children still fit.
        if (!(cb == ca)) c->RelayoutChildren(cb, ca);
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    ChangeGeometry([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    ChangeGeometry([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    ChangeGeometry([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    ChangeGeometry([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    ChangeGeometry([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect p = parentRect();
    Vector2 sd = sizeDelta_;
    // Solves RectIn for sizeDelta: a parent of 800 with anchors 0.25 to 0.75 spans 400, so a size
    // of 500 needs 100. If the parent is resized later, separated anchors stretch the result
    // again.
    if (axis == Axis::Horizontal) sd.x = size - p.width * (anchorMax_.x - anchorMin_.x);
    else sd.y = size - p.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

Vector2 RectTransform::offsetMin() const {
    const Vector2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // The opposite corner is read first and held fixed. With offsets -40 and 60 and pivot 0.5, a
    // new minimum of -20 gives size 80 and position 20, which leaves the maximum at 20 + 40 = 60.
    const Vector2 omax = offsetMax();
    const Vector2 sd{omax.x - v.x, omax.y - v.y};
    const Vector2 ap{v.x + sd.x * pivot_.x, v.y + sd.y * pivot_.y};
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 omin = offsetMin();
    const Vector2 sd{v.x - omin.x, v.y - omin.y};
    const Vector2 ap{omin.x + sd.x * pivot_.x, omin.y + sd.y * pivot_.y};
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect r = rect();
    const Transform* t = transform();
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    const Canvas* c = canvas();
    if (!c) {
        // Four equal points enclose no area, so ContainsScreenPoint answers false without a
        // canvas.
        for (int i = 0; i < 4; ++i) out[i] = {};
        return;
    }
    Vector3 w[4];
    GetWorldCorners(w);
    for (int i = 0; i < 4; ++i) out[i] = c->WorldToScreen(w[i]);
}

Vector2 RectTransform::ScreenPosition() const {
    const Canvas* c = canvas();
    return c ? c->WorldToScreen(transform()->position()) : Vector2{};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Vector2 q[4];
    GetScreenCorners(q);
    // Inside a convex quad: the point is on the same side of all four edges.
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = q[i], b = q[(i + 1) % 4];
        const float cr = Vector2::Cross(b - a, p - a);
        // A point on an edge's line has no side, so the border counts as inside.
        if (std::fabs(cr) < 1e-9f) continue;
        // The first clear side sets the expected sign, so either winding of the corners works, as
        // when a negative scale mirrors the rectangle.
        if (sign == 0) sign = cr;
        else if ((cr > 0) != (sign > 0)) return false;
    }
    // The cross product of the diagonals is twice the area; this rejects quads collapsed to a line
    // or point.
    const float area = Vector2::Cross(q[2] - q[0], q[3] - q[1]);
    return std::fabs(area) > 1e-6f && sign != 0;
}

Canvas* RectTransform::canvas() const {
    // Starts at this object and, unlike parentRect(), passes over ancestors that have no
    // RectTransform.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* rt = t->gameObject()->GetComponent<RectTransform>(); rt && rt->rootCanvas_) return rt->rootCanvas_;
    return nullptr;
}

}  // namespace vex
