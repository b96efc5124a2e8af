#pragma once
// EnemyTemplates: the enemy object templates of the game scene and how they are grouped. An
// enemy template builds, under the pool folder it is made in: the enemy object on physics
// layer 8 with its Enemy, NavAgent, CircleCollider2D and ClickToMove; its first child, the
// drawn body (EnemyBody: both views, the animation controller and the status looks); and the
// child "HealthBar" (hidden until a hit) with the filled bar "HealthBarFilled". Each boss
// level's pack has its own soldier look; the aggressive minion and the boss are shared. The
// wave indicator's icons (ordinary, aggressive, boss) come from here too.
//
// Used by the game scene to wire the spawner and the wave controller, and by tests.
#include <vector>

#include "engine/core/GameObject.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/WaveController.h"

namespace vexgame {

class EnemyTemplates {
public:
    // A soldier of look 'a', 'b' or 'c' that returns to pool folder `id`.
    static vex::Prefab Soldier(char variant, int id = 1);
    // The barrier-hitting minion (folder 0).
    static vex::Prefab AggressiveMinion();
    // The boss (folder 9), larger and with its own health bar colour.
    static vex::Prefab Boss();
    // One pack per boss level: soldiers a, b, c in turn; the spawner picks by boss level
    // modulo the count.
    static std::vector<EnemyPack> Packs();
    // The indicator icons (one set, for every boss level).
    static std::vector<EnemyIcons> IconPacks();
};

}  // namespace vexgame
