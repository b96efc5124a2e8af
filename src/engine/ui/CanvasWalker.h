#pragma once
// CanvasWalker: the one walk over the interface shared by drawing and touch hit tests. It
// visits the canvas layers in drawing order and, in each, every active object depth first
// in hierarchy order (a parent before its children, earlier siblings first), carrying the
// canvas groups' combined state and the clip of the masks above. A nested canvas that
// sorts on its own is skipped in its parent's walk and visited as its own layer.
// Internal to the ui module.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"

namespace vex {

class Canvas;
class GameObject;

struct CanvasLayerInfo {
    Canvas* layer = nullptr;
    Canvas* root = nullptr;
    bool raycastable = false;  // an enabled raycaster governs the layer
};

struct CanvasNode {
    GameObject* go = nullptr;
    GroupState group{};
    bool clipped = false;
    Rect clip{};  // screen pixels, when clipped
};

class CanvasVisitor {
public:
    virtual ~CanvasVisitor() = default;
    virtual void BeginLayer(const CanvasLayerInfo& /*layer*/) {}
    virtual void Visit(const CanvasLayerInfo& layer, const CanvasNode& node) = 0;
    virtual void EndLayer(const CanvasLayerInfo& /*layer*/) {}
};

class CanvasWalker {
public:
    // Fits the canvases to the screen, then walks every layer.
    static void Walk(CanvasVisitor& visitor);

private:
    static void VisitNode(CanvasVisitor& v, const CanvasLayerInfo& info, GameObject* go, CanvasNode node);
};

}  // namespace vex
