#include "game/store/RateUsController.h"

#include "engine/core/Log.h"

namespace vexgame {

void RateUsController::RateUsEvent() { vex::Log::Info("first shape: RateUsController.RateUsEvent()"); }

}  // namespace vexgame
