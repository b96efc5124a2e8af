#pragma once
// BadgePulse: the "something is ready" pulse shared by the tab badges of the awards and the
// store: a short yoyo of the badge's scale on real time, so it pulses while the game is
// paused behind an open panel, repeated every few seconds by its owner.
#include "engine/core/GameObject.h"

namespace vexgame {

class BadgePulse {
public:
    // Seconds between two pulses, drawn anew after each.
    static constexpr float kPeriodMin = 5.0f;
    static constexpr float kPeriodMax = 10.0f;

    // Pulses a shown badge that is not pulsing already (state true), or stops it and gives
    // it back its normal size (state false). Does nothing for a missing badge.
    static void Set(vex::GameObject* badge, bool state);
};

}  // namespace vexgame
