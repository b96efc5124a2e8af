/*
 * Decides whether a tap would reach a given button, and delivers that tap. Examine runs a chain of
 * checks from the object's own state, through its layer, screen position and masks, to a raycast
 * at its centre, and the first failure sets the verdict. Inspect and CanPress share that chain,
 * with and without the wording of the reason. The pressing methods send the tap to the graphic the
 * raycast hit, not to the button itself, so the event system finds the handler. InspectAnywhere
 * adds a grid search for a button whose centre is covered.
 */
#include "engine/ui/UiAutomation.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace vex {
namespace {
// The canvas layer an object is drawn in: the nearest canvas above that sorts on its own.
Canvas* LayerOf(const GameObject* go) {
    // The walk starts at the object itself, so a layer canvas on `go` counts as its own layer.
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isLayer()) return c;
    return nullptr;
}

// A component on the object or above it that is running but has not started yet: the
// object was built or switched on this frame, and what wires its handlers may not have run.
const Component* NotYetStarted(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components()) {
            if (dynamic_cast<const Transform*>(c.get())) continue;  // transforms have no start
            if (c->isActiveAndEnabled() && !c->started()) return c.get();
        }
    return nullptr;
}

// The screen box around a rectangle (its axis-aligned bounds when rotated).
Rect ScreenBox(const RectTransform* rt) {
    Vector2 q[4];
    rt->GetScreenCorners(q);
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    // Takes the extremes of the corners: a square of side 100 turned by 45 degrees gives a box
    // about 141 wide and high, larger than the shape itself.
    for (const Vector2& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The nearest mask above `go` (within its canvas layer, where the masks clip it) whose
// window does not hold `point`, or nullptr.
const GameObject* MaskClipping(const GameObject* go, const Canvas* layer, Vector2 point) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        const RectMask2D* mask = o->GetComponent<RectMask2D>();
        const RectTransform* rt = o->GetComponent<RectTransform>();
        if (mask && mask->enabled() && rt && !ScreenBox(rt).Contains(point)) return o;
        // Tested after the mask check, so a mask on the layer's own object still counts while
        // those above it do not. With a null layer the walk runs to the root.
        if (layer && o == layer->gameObject()) break;
    }
    return nullptr;
}

std::string Where(Vector2 p) {
    char b[48];
    std::snprintf(b, sizeof b, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return b;
}

// A refusal; its reason is put into words only when someone will read it (a ready check
// asked many times a second stays off the heap).
UiAutomation::Check Refuse(UiAutomation::Check c, UiAutomation::Verdict v, bool explain, const char* why) {
    c.verdict = v;
    if (explain) c.why = why;
    return c;
}
// Takes a callable where the overload above takes a plain string. The callable runs, if at all,
// before this returns, so the callers' lambdas may capture their locals by reference.
template <class Words>
UiAutomation::Check Refuse(UiAutomation::Check c, UiAutomation::Verdict v, bool explain, Words&& words) {
    c.verdict = v;
    if (explain) c.why = words();
    return c;
}
}  // namespace

std::string UiAutomation::PathOf(const GameObject* go) {
    if (!go) return {};
    std::string path = go->name();
    // Prepends each parent's name: "Bar" becomes "TabBar/Bar", then "UICanvas/TabBar/Bar".
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

UiAutomation::Check UiAutomation::Inspect(const GameObject* go) { return Examine(go, true); }

bool UiAutomation::CanPress(const GameObject* go) { return Examine(go, false).ready(); }

// The order matters: the null test guards every later use of `go`, and `layer` is known to be
// non-null by the time the masks are checked. When several things are wrong, only the first one
// met is reported.
UiAutomation::Check UiAutomation::Examine(const GameObject* go, bool explain) {
    using V = Verdict;
    Check c;
    if (!go) return Refuse(c, V::Unavailable, explain, "no such object");
    const Button* b = go->GetComponent<Button>();
    if (!b) return Refuse(c, V::NotAButton, explain, "not a button");
    if (!go->activeInHierarchy()) return Refuse(c, V::Unavailable, explain, "not active");
    if (!b->IsInteractable()) return Refuse(c, V::Unavailable, explain, "disabled or not interactable");
    if (!CanvasGroup::Evaluate(go->transform()).blocksRaycasts) return Refuse(c, V::Unavailable, explain, "its panel lets touches through");
    const Canvas* layer = LayerOf(go);
    if (!layer || !GraphicRaycaster::For(layer)) return Refuse(c, V::Unavailable, explain, "its interface layer takes no touches");
    // A scene with no event system at all passes; this refuses only when some exist and none is
    // current.
    if (EventSystem::instanceCount() > 0 && !EventSystem::current()) return Refuse(c, V::Unavailable, explain, "no event system is on");
    if (NotYetStarted(go)) return Refuse(c, V::NotStarted, explain, "not started yet: switched on this frame, maybe not wired up");

    // Where a finger would land: the centre of the rectangle as it shows on the screen.
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) return Refuse(c, V::Unavailable, explain, "it has no rectangle on the screen");
    // Has to precede reading the corners, so that they are worked out for the present screen size.
    Canvas::ApplyScreenSizeToAll();
    Vector2 q[4];
    rt->GetScreenCorners(q);
    // The mean of the four corners is the rectangle's centre even when it is rotated.
    c.point = {(q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4};
    const float w = static_cast<float>(Renderer::screenWidth()), h = static_cast<float>(Renderer::screenHeight());
    // The range is half-open: on a screen 1080 wide, x = 1079.5 is inside and 1080 is not. Written
    // as a negated "inside" test, it also refuses a NaN coordinate, for which every comparison is
    // false.
    if (!(c.point.x >= 0 && c.point.x < w && c.point.y >= 0 && c.point.y < h))
        return Refuse(c, V::OffScreen, explain, [&] { return "off screen: its centre " + Where(c.point) + " is outside the screen"; });
    // Checked before the raycast, so a button scrolled out of its window is reported as Clipped
    // rather than Covered.
    if (const GameObject* mask = MaskClipping(go, layer, c.point))
        return Refuse(c, V::Clipped, explain, [&] {
            return "clipped: its centre " + Where(c.point) + " is outside the mask of '" + PathOf(mask) + "'";
        });

    // What a tap there reaches: the top-most graphic, then the handlers above it.
    const Graphic* g = GraphicRaycaster::Raycast(c.point);
    // c.hit stays null with this verdict, so a Covered result does not guarantee a hit object.
    if (!g) return Refuse(c, V::Covered, explain, [&] { return "nothing at its centre " + Where(c.point) + " takes a touch"; });
    c.hit = g->gameObject();
    GameObject* down = EventSystem::FindHandler<IPointerDownHandler>(c.hit);
    GameObject* click = EventSystem::FindHandler<IPointerClickHandler>(c.hit);
    // Press and click are looked up separately because different objects may handle them. A label
    // under the button passes when both lookups climb to `go`; if the label handled the press
    // itself, `press` would be the label and the button is refused. Without a press handler, the
    // click handler stands for both.
    const GameObject* press = down ? down : click;
    if (click != go || press != go) {
        const GameObject* taker = click ? click : press;
        return Refuse(c, V::Covered, explain, [&] {
            std::string why = "covered by '" + PathOf(c.hit) + "'";
            if (taker && taker != c.hit) why += " (a tap there goes to '" + PathOf(taker) + "')";
            return why + " at its centre " + Where(c.point);
        });
    }
    c.verdict = V::Ready;
    return c;
}

bool UiAutomation::Press(GameObject* go) {
    const Check c = Inspect(go);
    if (!c.ready()) return false;
    return EventSystem::ExecuteTap(c.hit, c.point);
}

UiAutomation::Check UiAutomation::InspectAnywhere(const GameObject* go) {
    Check c = Inspect(go);
    // Only Covered goes on to the search. That verdict comes after the checks for null, the
    // rectangle and the layer, so rt and layer can be used below without testing them again.
    if (c.verdict != Verdict::Covered) return c;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    const Canvas* layer = LayerOf(go);
    const Rect box = ScreenBox(rt);
    const float w = static_cast<float>(Renderer::screenWidth()), h = static_cast<float>(Renderer::screenHeight());
    // A finger's width apart, row by row from the top.
    constexpr int kColumns = 9, kRows = 16;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            // Samples the middle of each cell: a box 900 wide starting at x = 0 is tried at 50,
            // 150 and so on up to 850. The box may reach beyond a rotated button, so each point
            // still has to pass the raycast.
            const Vector2 p{box.x + box.width * (static_cast<float>(column) + 0.5f) / kColumns,
                            box.y + box.height * (static_cast<float>(row) + 0.5f) / kRows};
            if (!(p.x >= 0 && p.x < w && p.y >= 0 && p.y < h) || MaskClipping(go, layer, p)) continue;
            const Graphic* g = GraphicRaycaster::Raycast(p);
            if (!g) continue;
            GameObject* hit = g->gameObject();
            GameObject* down = EventSystem::FindHandler<IPointerDownHandler>(hit);
            GameObject* click = EventSystem::FindHandler<IPointerClickHandler>(hit);
            // The same condition Examine applies at the centre: both the press and the click must
            // end at `go`.
            if (click != go || (down ? down : click) != go) continue;
            c.verdict = Verdict::Ready;
            c.why.clear();
            c.point = p;
            c.hit = hit;
            return c;
        }
    // No point reached the button, so the Covered verdict and reason found at its centre are
    // returned unchanged.
    return c;
}

bool UiAutomation::PressAnywhere(GameObject* go) {
    const Check c = InspectAnywhere(go);
    if (!c.ready()) return false;
    // Taps the grid point when the search found one, otherwise the centre.
    return EventSystem::ExecuteTap(c.hit, c.point);
}

void UiAutomation::ActivePanels(std::vector<std::string>& out) {
    // Earlier contents of `out` are dropped, so it ends up empty when no panel is showing.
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
