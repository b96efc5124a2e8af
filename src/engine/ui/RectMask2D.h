#pragma once
// RectMask2D: clips everything below it to its own rectangle on the screen (the axis-aligned
// box around it when rotated), for drawing and for touches alike: a scroll view's viewport
// carries one so its list never spills over the panel.
#include "engine/core/Component.h"

namespace vex {

class RectMask2D : public Component {};

}  // namespace vex
