/*
 * Shortens at most one side of the window until its shape is within the allowed range, then
 * centres the result.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace vex {

RectInt Letterbox::Fit(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    int w = width, h = height;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // A 1920x1080 window is too wide, so w becomes 608 and the rectangle starts at x = 656.
    if (aspect > kWidest) w = static_cast<int>(std::lround(static_cast<float>(height) * kWidest));
    else if (aspect < kNarrowest) h = static_cast<int>(std::lround(static_cast<float>(width) / kNarrowest));
    w = std::clamp(w, 1, width);
    h = std::clamp(h, 1, height);
    return RectInt{(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace vex
