#include "game/powerups/PowerUpController.h"

#include "engine/core/Log.h"

namespace vexgame {

void PowerUpController::ResetPowerUpCooldowns() { vex::Log::Info("first shape: PowerUpController.ResetPowerUpCooldowns()"); }

void PowerUpController::SavePowerUpDatas() { vex::Log::Info("first shape: PowerUpController.SavePowerUpDatas()"); }

}  // namespace vexgame
