/*
 * Runs one traversal of the interface for a CanvasVisitor. Walk lists the layers and brackets each
 * with BeginLayer and EndLayer, while VisitNode recurses through the objects. CanvasNode is passed
 * by value, so the group state and clip set for one child cannot leak to its siblings. The nesting
 * depth lives in an unsynchronised global, so walks must stay on one thread.
 */
#include "engine/ui/CanvasWalker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace vex {
namespace {
// Layer buffers reused between walks; a walk started from inside a walk gets its own.
std::vector<Canvas*>& LayerBuffer(int depth) {
    static std::vector<Canvas*> buffers[4];
    return buffers[std::min(depth, 3)];
}
int g_depth = 0;

bool HasEnabled(const GameObject* go, const RectMask2D*& mask) {
    for (const auto& c : go->components())
        if (auto* m = ComponentCast<const RectMask2D>(c.get()); m && m->enabled()) {
            mask = m;
            return true;
        }
    return false;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that miss each other give size zero, not a negative one: x spans 0..10 and 20..30
    // give x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void CanvasWalker::Walk(CanvasVisitor& visitor) {
    Canvas::ApplyScreenSizeToAll();
    const int depth = g_depth++;
    std::vector<Canvas*> nested;
    // Depths 0 to 2 use the static buffers; a deeper walk takes the local vector, since a shared
    // buffer would be refilled while an outer walk still loops over it.
    std::vector<Canvas*>& layers = depth < 3 ? LayerBuffer(depth) : nested;
    Canvas::GetLayers(layers);
    for (size_t i = 0; i < layers.size(); ++i) {
        Canvas* layer = layers[i];
        if (!layer->isActiveAndEnabled()) continue;
        CanvasLayerInfo info;
        info.layer = layer;
        info.root = layer->rootCanvas();
        info.raycastable = GraphicRaycaster::For(layer) != nullptr;
        CanvasNode start;
        // Groups above the layer are folded in here because the walk starts below them; VisitNode
        // adds the layer's own. The clip starts unset, so masks above the layer do not cut it.
        if (const Transform* p = layer->transform()->parent()) start.group = CanvasGroup::Evaluate(p);
        visitor.BeginLayer(info);
        VisitNode(visitor, info, layer->gameObject(), start);
        visitor.EndLayer(info);
    }
    --g_depth;
}

void CanvasWalker::VisitNode(CanvasVisitor& v, const CanvasLayerInfo& info, GameObject* go, CanvasNode node) {
    if (!go->activeInHierarchy()) return;
    node.go = go;
    node.group = CanvasGroup::ApplyObject(go, node.group);
    const RectMask2D* mask = nullptr;
    if (HasEnabled(go, mask)) {
        if (auto* rt = go->GetComponent<RectTransform>()) {
            Vector2 q[4];
            rt->GetScreenCorners(q);
            float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
            for (const Vector2& p : q) {
                x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
            }
            const Rect box{x0, y0, x1 - x0, y1 - y0};
            // Nested masks only narrow the clip, and a rotated mask clips to its bounding box.
            node.clip = node.clipped ? Intersect(node.clip, box) : box;
            node.clipped = true;
        }
    }
    v.Visit(info, node);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (auto* c = child->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting()) continue;
        VisitNode(v, info, child, node);
    }
}

}  // namespace vex
