/*
 * Resolves sorting layer names to list positions, falling back to Default for unknown ones.
 */
#include "engine/render/WorldRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"

namespace vex {

int ResolveSortingLayer(std::string_view name) {
    const int index = SortingLayers::IndexOf(name);
    if (index >= 0) return index;
    Log::Warning("Unknown sorting layer \"" + std::string(name) + "\"; drawn in Default");
    return SortingLayers::kDefault;
}

void WorldRenderer::SetSortingLayerName(std::string name) {
    // Resolved first, because the move below takes the string; an unknown name is still kept as
    // given.
    sortingLayer_ = ResolveSortingLayer(name);
    sortingLayerName_ = std::move(name);
}

}  // namespace vex
