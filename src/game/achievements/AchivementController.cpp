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

void AchivementController::BuyTower(int count) {
    vex::Log::Info("first shape: AchivementController.BuyTower(" + std::to_string(count) + ")");
}

void AchivementController::SellTower(int count) {
    vex::Log::Info("first shape: AchivementController.SellTower(" + std::to_string(count) + ")");
}

void AchivementController::UpgradeTower(int count) {
    vex::Log::Info("first shape: AchivementController.UpgradeTower(" + std::to_string(count) + ")");
}

void AchivementController::UseMeteorPowerUp(int count) {
    vex::Log::Info("first shape: AchivementController.UseMeteorPowerUp(" + std::to_string(count) + ")");
}

void AchivementController::UseArrowRainPowerUp(int count) {
    vex::Log::Info("first shape: AchivementController.UseArrowRainPowerUp(" + std::to_string(count) + ")");
}

void AchivementController::UseLightningPowerUp(int count) {
    vex::Log::Info("first shape: AchivementController.UseLightningPowerUp(" + std::to_string(count) + ")");
}

void AchivementController::UseTowerBoostPowerUp(int count) {
    vex::Log::Info("first shape: AchivementController.UseTowerBoostPowerUp(" + std::to_string(count) + ")");
}

void AchivementController::UpgradePowerUp(int count) {
    vex::Log::Info("first shape: AchivementController.UpgradePowerUp(" + std::to_string(count) + ")");
}

}  // namespace vexgame
