#pragma once
// ImageGeometry: the shapes an Image is cut into, in the unit square of its rectangle
// ((0, 0) lower-left, (1, 1) upper-right). Filled images draw the part their fill amount
// uncovers: a horizontal (or vertical) strip growing from one side, or a pie growing
// around the centre from one side's midpoint, clockwise or not, as the game's cooldown
// rings and progress bars do. Pure functions, so the shapes can be checked on their own.
#include "engine/core/Math.h"

namespace vex {

class ImageGeometry {
public:
    // Most vertices a fill produces (a full pie: five triangles).
    static constexpr int kMaxFillVertices = 18;

    // Triangles (three vertices each) of a strip covering `amount` of the square from the
    // left (or from the right); returns the vertex count (0 when amount <= 0).
    static int HorizontalFill(float amount, bool fromRight, Vector2* out);
    // Same from the bottom (or from the top).
    static int VerticalFill(float amount, bool fromTop, Vector2* out);
    // Triangles of the pie of `amount` of a full turn starting at the midpoint of one side
    // (origin: 0 bottom, 1 right, 2 top, 3 left) and turning clockwise as seen on the
    // screen, or counter-clockwise; a fan around the centre, clipped to the square.
    static int RadialFill360(float amount, int origin, bool clockwise, Vector2* out);

    // The largest rectangle of the sprite's aspect (width / height) inside `r`, the spare
    // room shared out as the pivot places it.
    static Rect PreserveAspect(Rect r, Vector2 pivot, float aspect);
};

}  // namespace vex
