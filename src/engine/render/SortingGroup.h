#pragma once
// SortingGroup: makes its object's whole subtree one unit in the draw order. The group is
// sorted among its siblings by its own layer and order; inside it, its renderers (and
// nested groups) are sorted by theirs. An enemy's body and health bar use one each, so the
// pieces of one enemy never interleave with another's.
#include <string>

#include "engine/core/Component.h"

namespace vex {

class SortingGroup : public Component {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    // An unknown layer name is logged and sorted as "Default".
    void SetSortingLayerName(std::string name);
    int sortingLayerIndex() const { return sortingLayer_; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    std::string sortingLayerName_ = "Default";
    int sortingLayer_ = 1;
    int sortingOrder_ = 0;
};

}  // namespace vex
