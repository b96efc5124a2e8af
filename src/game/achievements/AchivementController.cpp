#include "game/achievements/AchivementController.h"

#include <string>

#include "engine/core/Log.h"

namespace vexgame {

void AchivementController::SaveAchivementDatas() { vex::Log::Info("first shape: AchivementController.SaveAchivementDatas()"); }

void AchivementController::WaveComplete(int count) {
    vex::Log::Info("first shape: AchivementController.WaveComplete(" + std::to_string(count) + ")");
}

void AchivementController::KillTheBoss(int count) {
    vex::Log::Info("first shape: AchivementController.KillTheBoss(" + std::to_string(count) + ")");
}

void AchivementController::KillEnemy(int count) {
    vex::Log::Info("first shape: AchivementController.KillEnemy(" + std::to_string(count) + ")");
}

void AchivementController::CollectCoin(int value) {
    vex::Log::Info("first shape: AchivementController.CollectCoin(" + std::to_string(value) + ")");
}

void AchivementController::CollectGem(int value) {
    vex::Log::Info("first shape: AchivementController.CollectGem(" + std::to_string(value) + ")");
}

void AchivementController::SpendCoin(int value) {
    vex::Log::Info("first shape: AchivementController.SpendCoin(" + std::to_string(value) + ")");
}

void AchivementController::SpendGem(int value) {
    vex::Log::Info("first shape: AchivementController.SpendGem(" + std::to_string(value) + ")");
}

}  // namespace vexgame
