#pragma once
// RenderView: how one camera maps the world onto the screen while a frame is drawn: the
// camera's centre, screen pixels per world unit and the screen size. Screen coordinates
// are pixels from the top-left corner with y growing downward (as touches are).
#include "engine/core/Math.h"

namespace vex {

class RenderBackend;

struct RenderView {
    RenderBackend* backend = nullptr;
    Vector2 center{};
    float pixelsPerUnit = 1;
    float screenWidth = 0, screenHeight = 0;

    Vector2 ToScreen(Vector3 world) const {
        return {(world.x - center.x) * pixelsPerUnit + screenWidth * 0.5f,
                screenHeight * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    // True when a screen-space box lies wholly outside the screen.
    bool Outside(float minX, float minY, float maxX, float maxY) const {
        return maxX < 0 || maxY < 0 || minX > screenWidth || minY > screenHeight;
    }
};

}  // namespace vex
