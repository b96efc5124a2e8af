/*
 * Resolves the layer name to its index before the string is moved away.
 */
#include "engine/render/SortingGroup.h"

#include "engine/render/WorldRenderer.h"

namespace vex {

void SortingGroup::SetSortingLayerName(std::string name) {
    sortingLayer_ = ResolveSortingLayer(name);
    sortingLayerName_ = std::move(name);
}

}  // namespace vex
