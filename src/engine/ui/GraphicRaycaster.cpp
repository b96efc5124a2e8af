/*
 * Finds the top-most graphic under a point by running a HitVisitor over the whole walk, where each
 * later hit replaces the earlier one, so the last drawn wins.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"

namespace vex {
namespace {
class HitVisitor : public CanvasVisitor {
public:
    explicit HitVisitor(Vector2 p) : point_(p) {}
    void Visit(const CanvasLayerInfo& layer, const CanvasNode& node) override {
        // Skips this object alone: its children are still visited, and a group there that ignores
        // its parents can block touches again.
        if (!layer.raycastable || !node.group.blocksRaycasts) return;
        if (node.clipped && !node.clip.Contains(point_)) return;
        for (const auto& c : node.go->components()) {
            auto* g = ComponentCast<Graphic>(c.get());
            if (g && g->raycastTarget() && g->isActiveAndEnabled() && g->HitTest(point_)) hit = g;
        }
    }
    Graphic* hit = nullptr;

private:
    Vector2 point_;
};
}  // namespace

GraphicRaycaster* GraphicRaycaster::For(const Canvas* layer) {
    if (!layer) return nullptr;
    for (const Transform* t = layer->transform(); t; t = t->parent()) {
        // The nearest raycaster decides even when disabled; the search does not go on to one
        // higher up.
        if (auto* r = t->gameObject()->GetComponent<GraphicRaycaster>()) return r->isActiveAndEnabled() ? r : nullptr;
    }
    return nullptr;
}

Graphic* GraphicRaycaster::Raycast(Vector2 screen) {
    HitVisitor v(screen);
    CanvasWalker::Walk(v);
    return v.hit;
}

}  // namespace vex
