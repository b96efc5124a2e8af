/*
 * Fits root canvases to the screen and converts between canvas and pixel coordinates.
 * ApplyScreenSize stores the size, scale and screen height it used, and the conversions read those
 * stored values from the root, not the live screen, so they change only when a fitting runs.
 * Nested canvases keep no fitting of their own up to date and ask their root. A registry of
 * enabled canvases, filled and emptied by OnEnable and OnDisable, feeds the layer list and the
 * refitting of all canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace vex {
namespace {
// The registry of enabled canvases (enable order), read by the drawing and routing passes.
std::vector<Canvas*>& Registry() {
    // Kept for the whole program (never destroyed), so objects torn down at exit can still
    // unregister themselves.
    static auto* list = new std::vector<Canvas*>();
    return *list;
}

// True when the transform only shifts its children, which lets the conversions add or subtract the
// position instead of doing a full transform. Having no parent matters: only then is the local
// position also the world position.
bool PlainRoot(const Transform* t) {
    return !t->parent() && t->localEulerAngles() == Vector3{} && t->localScale() == Vector3::One();
}
}  // namespace

Canvas* Canvas::Create(std::string name, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    // Added before the Canvas, whose OnEnable lays out through the RectTransform.
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    go->AddComponent<GraphicRaycaster>();
    return c;
}

// Computes a first fitting, so size and scale are usable before the canvas is enabled. A 1440 x
// 2560 screen with the default reference gives a scale of 1.333 and a size of 1080 x 1920.
Canvas::Canvas() {
    const Vector2 screen = ScreenSize();
    appliedScale_ = ScaleFor(referenceResolution_, match_, screen.x, screen.y);
    appliedSize_ = {screen.x / appliedScale_, screen.y / appliedScale_};
    appliedScreenHeight_ = screen.y;
}

void Canvas::SetReferenceResolution(Vector2 r) {
    // A reference with either side zero or negative is ignored as a whole and the old one stays.
    if (r.x > 0 && r.y > 0) referenceResolution_ = r;
    if (isActiveAndEnabled()) ApplyScreenSize();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
    if (isActiveAndEnabled()) ApplyScreenSize();
}

// Disabled canvases above do not count, so switching a parent canvas off can turn a nested one
// into a root.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// Keeps climbing past the nearest enabled canvas, so with several nested levels the topmost one is
// returned.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

bool Canvas::isLayer() const { return overrideSorting_ || isRootCanvas(); }

// Blends the two ratios as powers of two. For a 1080 x 1920 reference on a 2160 x 1920 screen the
// logarithms are 1 and 0: match 0 gives 2, match 1 gives 1, and match 0.5 gives 2^0.5, about
// 1.414.
float Canvas::ScaleFor(Vector2 reference, float match, float screenWidth, float screenHeight) {
    // Keeps zero and negative sizes away from the division and the logarithm.
    if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    const float lw = std::log2(screenWidth / reference.x);
    const float lh = std::log2(screenHeight / reference.y);
    return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(match)));
}

Vector2 Canvas::ScreenSize() {
    return {static_cast<float>(Renderer::screenWidth()), static_cast<float>(Renderer::screenHeight())};
}

float Canvas::scaleFactor() const { return rootCanvas()->appliedScale_; }

Vector2 Canvas::size() const { return rootCanvas()->appliedSize_; }

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    const Canvas* root = rootCanvas();
    const Transform* t = root->transform();
    const Vector2 half = root->appliedSize_ * 0.5f;
    Vector3 local;
    if (PlainRoot(t)) local = world - t->localPosition();
    else local = t->InverseTransformPoint(world);
    const float s = root->appliedScale_;
    const float sh = root->appliedScreenHeight_;
    // Local coordinates start at the canvas centre with y up, pixels at the top left with y down.
    // With size 1080 x 1920, scale 0.5 and screen height 960, local (-540, 960) becomes pixel (0,
    // 0) and the centre becomes (270, 480).
    return {(local.x + half.x) * s, sh - (local.y + half.y) * s};
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
    const Canvas* root = rootCanvas();
    const Transform* t = root->transform();
    const Vector2 half = root->appliedSize_ * 0.5f;
    const float s = root->appliedScale_;
    const float sh = root->appliedScreenHeight_;
    const Vector3 local{screen.x / s - half.x, (sh - screen.y) / s - half.y, 0};
    if (PlainRoot(t)) return local + t->localPosition();
    return t->TransformPoint(local);
}

void Canvas::ApplyScreenSize() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!isRootCanvas()) {
        // Gives up the rectangle only if this canvas held it, as after being moved under another
        // canvas.
        if (rt->rootCanvas_ == this) rt->rootCanvas_ = nullptr;
        return;
    }
    if (rt->rootCanvas_ != this) {
        // Becoming the root: children placed in the plain rectangle move into the canvas's.
        const Rect before = rt->rect();
        rt->rootCanvas_ = this;
        const Rect after = rt->rect();
        if (!(before == after)) rt->RelayoutChildren(before, after);
    }
    const Vector2 screen = ScreenSize();
    const float s = ScaleFor(referenceResolution_, match_, screen.x, screen.y);
    const Vector2 next{screen.x / s, screen.y / s};
    appliedScale_ = s;
    appliedScreenHeight_ = screen.y;
    if (!(next == appliedSize_)) {
        // Both rectangles are centred on the origin, matching the local space of the conversions.
        const Rect before{-appliedSize_.x * 0.5f, -appliedSize_.y * 0.5f, appliedSize_.x, appliedSize_.y};
        const Rect after{-next.x * 0.5f, -next.y * 0.5f, next.x, next.y};
        // Stored before the relayout, so a call to size() during it already gets the new value.
        appliedSize_ = next;
        rt->RelayoutChildren(before, after);
    }
    Transform* t = transform();
    if (!t->parent()) {
        const Vector3 local = t->localPosition();
        // Half the size puts the bottom-left corner at world (0, 0): a 1080 x 1920 canvas sits at
        // (540, 960). The depth is kept, and a root canvas under a plain parent object is not
        // moved.
        const Vector3 want{appliedSize_.x * 0.5f, appliedSize_.y * 0.5f, local.z};
        if (!(want == local)) t->SetLocalPosition(want);
    }
}

const std::vector<Canvas*>& Canvas::all() { return Registry(); }

void Canvas::GetLayers(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (c->isLayer()) out.push_back(c);
    // Insertion sort: stable, and (unlike std::stable_sort) never takes a heap buffer; the
    // list holds a handful of canvases.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        // The strict comparison leaves equal orders as they were: 5, 0, 5 becomes 0, 5, 5 with the
        // earlier-enabled 5 still first.
        for (; j > 0 && out[j - 1]->sortingOrder_ > c->sortingOrder_; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

void Canvas::ApplyScreenSizeToAll() {
    auto& list = Registry();
    // Goes by index and rereads the size, so the loop stays valid if a relayout enables another
    // canvas and the vector grows.
    for (size_t i = 0; i < list.size(); ++i) list[i]->ApplyScreenSize();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    ApplyScreenSize();
}

void Canvas::OnDisable() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Releases the rectangle, so it does not go on pointing at a canvas that is off or about to be
    // destroyed.
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->rootCanvas_ == this) rt->rootCanvas_ = nullptr;
}

}  // namespace vex
