#include "game/towers/TowerController.h"

#include <string>

#include "engine/core/Log.h"
#include "game/run/GameController.h"

namespace vexgame {

void TowerController::OnEnable() { bossKilled_ = GameController::BossKilled.Connect([this] { OnBossKilled(); }); }

void TowerController::OnDisable() { bossKilled_.Disconnect(); }

void TowerController::OnBossKilled() { vex::Log::Info("first shape: TowerController heard BossKilled"); }

void TowerController::TowerAttackActivation(bool isActive) {
    attackActive = isActive;
    vex::Log::Info(std::string("first shape: TowerController.TowerAttackActivation(") + (isActive ? "true" : "false") + ")");
}

void TowerController::SaveTowerLevelDatas() { vex::Log::Info("first shape: TowerController.SaveTowerLevelDatas()"); }

void TowerController::ResetTowerDatas() { vex::Log::Info("first shape: TowerController.ResetTowerDatas()"); }

}  // namespace vexgame
