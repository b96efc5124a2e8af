#pragma once
// Letterbox: where the portrait game sits inside a desktop window of any shape. A window of
// a phone's shape is filled whole, so the interface scales as it would on that phone; a
// wider one (a landscape window, a monitor in fullscreen) shows the game as a 9:16 phone
// centred between dark bars, and a window taller than 9:21 adds bars above and below.
#include "engine/render/RenderBackend.h"

namespace vex {

struct Letterbox {
    // Width over height of the widest and the narrowest phone the game fills.
    static constexpr float kWidest = 9.0f / 16.0f;
    static constexpr float kNarrowest = 9.0f / 21.0f;
    // The game's rectangle in a window of `width` x `height` pixels (centred, at least 1x1).
    static RectInt Fit(int width, int height);
};

}  // namespace vex
