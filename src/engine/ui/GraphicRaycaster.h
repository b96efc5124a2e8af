#pragma once
// GraphicRaycaster: lets touches reach the graphics of its canvas. A canvas layer without
// an enabled raycaster (on its own object, or failing that on the nearest object above it)
// is drawn but never hit, so switching it off makes a whole interface layer ignore the
// player, as the game does with the battle interface at game over.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vex {

class Canvas;
class Graphic;

class GraphicRaycaster : public Component {
public:
    // The raycaster governing a canvas layer, or nullptr when none is enabled.
    static GraphicRaycaster* For(const Canvas* layer);
    // The top-most graphic that takes a touch at a screen point (drawn last among those
    // under it: raycast targets, enabled, on a raycastable layer, not under a canvas group
    // that lets touches through, inside their masks), or nullptr.
    static Graphic* Raycast(Vector2 screen);
};

}  // namespace vex
