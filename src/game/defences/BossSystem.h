#pragma once
// BossSystem (first shape): cuts the endless run into boss levels. It knows how many waves
// each boss level has, tells the game controller whether a wave is the boss wave, turns the
// in-level wave index into a wave count over the whole game for analytics, and keeps the
// books of a boss kill (the killed-boss count, the pending prize flag, the next level's
// starting coins). Used by the game controller.
//
// This is a first shape: only the operations the game controller calls are here. The
// white-out and camera shake of a kill, the boss prize panel with its unlock pages and the
// arming of the next level's first wave when that panel closes come with the boss issue,
// which completes this class. Until then a pending prize ("BossKilled" = 1) is only logged.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vexgame {

// The starting coins of each boss level; the last entry serves every later level.
struct InitialCurrencies {
    std::vector<int> goldValues;
};

class BossSystem : public vex::Component {
public:
    // Bosses killed so far: the index of the current boss level.
    int currentBossIndex = 0;
    // Waves of boss level 0, 1, 2, ... (the last wave of each is the boss).
    std::vector<int> bossLevels;
    // Waves of every boss level beyond the end of bossLevels.
    int bossLevelMode = 20;
    InitialCurrencies initialCurrencies;

    // Called from the game controller's set-up: reads the killed-boss count into
    // currentBossIndex and the controller's bossIndex.
    void AwakeEvents();
    // The number of waves of the current boss level.
    int GetBossLevelIndex() const;
    // Whether the wave at this index is the current level's boss wave (its last).
    bool IsBossMode(int waveIndex) const;
    // The controller's wave index plus the lengths of every completed boss level.
    int GetRealWaveIndex() const;
    // Books a kill: "BossKilled" = 1, one more killed boss, the next level's starting coins.
    void OnBossKilled();
    // The boss's death effect around the scene reload (first shape: logged only).
    void SetBossDeathEffect(vex::Vector3 targetPosition);
    // Gems paid by the prize panel: 50 for each boss killed.
    int GetBossPrize() const;
    // The current level's starting coins (0 when the scene gives none).
    int GetInitialCoinValue() const;

private:
    // Waves of boss level `level`.
    int LevelLength(int level) const;
};

}  // namespace vexgame
