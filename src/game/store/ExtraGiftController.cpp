#include "game/store/ExtraGiftController.h"

#include <string>

#include "engine/core/Log.h"

namespace vexgame {

void ExtraGiftController::SetState(bool isActive) {
    vex::Log::Info(std::string("first shape: ExtraGiftController.SetState(") + (isActive ? "true" : "false") + ")");
}

}  // namespace vexgame
