#pragma once
// RateUsController (first shape): the rating prompt, offered until the player has rated.
// Used by the game controller, which asks for it 3 seconds after a new record at wave 10
// or 35.
//
// This is a first shape: RateUsEvent only logs that it was asked for. The prompt comes
// with the reminders-and-rating issue, which completes this class.
#include "engine/core/Component.h"

namespace vexgame {

class RateUsController : public vex::Component {
public:
    // Shows the rating prompt unless the player already rated.
    void RateUsEvent();
};

}  // namespace vexgame
