/*
 * Finds a layer's position by scanning one table ordered back to front.
 */
#include "engine/render/SortingLayers.h"

namespace vex {
namespace {
constexpr std::string_view kNames[SortingLayers::kCount] = {"Background", "Default", "Foreground", "UI-World"};
}

int SortingLayers::IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string_view SortingLayers::NameOf(int index) {
    // Any index out of range, including IndexOf's -1, gives an empty view.
    return index >= 0 && index < kCount ? kNames[index] : std::string_view{};
}

}  // namespace vex
