#pragma once
// SortingLayers: the fixed, ordered list of sorting layers the world is drawn in, back to
// front: "Background", "Default", "Foreground", "UI-World". Renderers and sorting groups
// keep a layer name and read its position here.
#include <string_view>

namespace vex {

class SortingLayers {
public:
    static constexpr int kCount = 4;
    // Position of the named layer, or -1 when there is no such layer.
    static int IndexOf(std::string_view name);
    static std::string_view NameOf(int index);
    static constexpr int kDefault = 1;
};

}  // namespace vex
