#pragma once
// WorldRenderer: the base of every component drawn in the world (sprites, lines, trails,
// particles, world text). It carries the sorting layer and order the draw list sorts by;
// the Renderer walks the scene, sorts the enabled ones and calls Draw once per camera.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/RenderView.h"

namespace vex {

class WorldRenderer : public Component {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    // An unknown layer name is logged and drawn in "Default".
    void SetSortingLayerName(std::string name);
    // Position of the sorting layer (0 = "Background").
    int sortingLayerIndex() const { return sortingLayer_; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Draws this renderer as the view sees it.
    virtual void Draw(const RenderView& view) = 0;

private:
    std::string sortingLayerName_ = "Default";
    int sortingLayer_ = 1;
    int sortingOrder_ = 0;
};

// Shared by renderers and sorting groups: the layer position for a name (logged when unknown).
int ResolveSortingLayer(std::string_view name);

}  // namespace vex
