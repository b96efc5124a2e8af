#pragma once
// EnemyDamageState: the status effect an enemy is under (slowed by frost, poisoned, shocked
// by lightning); kept by the enemy's status-effect component and read by its animation.
namespace vexgame {

enum class EnemyDamageState {
    Normal = 0,
    Slowed = 1,
    Poisoned = 2,
    LightningHit = 3,
};

}  // namespace vexgame
