#pragma once
// DamageSystem: the single-sprite twin of PiecedDamageSystem. Same statuses and timers
// (EnemyStatusEffects), but the strongest one is shown through the enemy's colour-offset
// tint (Enemy::SetColorState) instead of swapped materials. No enemy template of the game
// uses it; it stays for one-sprite enemies.
#include "game/enemies/EnemyStatusEffects.h"

namespace vexgame {

class DamageSystem : public EnemyStatusEffects {
protected:
    void ShowState(EnemyDamageState state) override;
};

}  // namespace vexgame
