/*
 * Passes the status to show on to the owning enemy, if there is one.
 */
#include "game/enemies/DamageSystem.h"

#include "game/enemies/Enemy.h"

namespace vexgame {

void DamageSystem::ShowState(EnemyDamageState state) {
    if (Enemy* owner = enemy.Get()) owner->SetColorState(state);
}

}  // namespace vexgame
