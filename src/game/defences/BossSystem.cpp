#include "game/defences/BossSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"

namespace vexgame {

void BossSystem::AwakeEvents() {
    currentBossIndex = vex::Prefs::GetInt(Constants::killedBossCount);
    if (GameController::instance) GameController::instance->bossIndex = currentBossIndex;
    if (vex::Prefs::GetInt(Constants::bossKilled) != 1) return;
    vex::Log::Info("first shape: BossSystem.AwakeEvents: a boss prize is pending; its panel is not built yet");
}

int BossSystem::LevelLength(int level) const {
    if (level >= 0 && level < static_cast<int>(bossLevels.size())) return bossLevels[static_cast<size_t>(level)];
    return bossLevelMode;
}

int BossSystem::GetBossLevelIndex() const { return LevelLength(currentBossIndex); }

bool BossSystem::IsBossMode(int waveIndex) const { return waveIndex + 1 == GetBossLevelIndex(); }

int BossSystem::GetRealWaveIndex() const {
    int real = GameController::instance ? GameController::instance->waveIndex : 0;
    for (int i = 0; i < currentBossIndex; ++i) real += LevelLength(i);
    return real;
}

void BossSystem::OnBossKilled() {
    vex::Prefs::SetInt(Constants::bossKilled, 1);
    ++currentBossIndex;
    vex::Prefs::SetInt(Constants::killedBossCount, currentBossIndex);
    // A scene without starting coins leaves the balance alone rather than emptying it.
    if (!initialCurrencies.goldValues.empty()) vex::Prefs::SetInt(Constants::coinCount, GetInitialCoinValue());
}

void BossSystem::SetBossDeathEffect(vex::Vector3 targetPosition) {
    vex::Log::Info("first shape: BossSystem.SetBossDeathEffect(" + std::to_string(targetPosition.x) + ", " +
                   std::to_string(targetPosition.y) + ")");
}

int BossSystem::GetBossPrize() const { return currentBossIndex * 50; }

int BossSystem::GetInitialCoinValue() const {
    const auto& gold = initialCurrencies.goldValues;
    if (gold.empty()) return 0;
    int last = static_cast<int>(gold.size()) - 1;
    return gold[static_cast<size_t>(std::clamp(currentBossIndex, 0, last))];
}

}  // namespace vexgame
