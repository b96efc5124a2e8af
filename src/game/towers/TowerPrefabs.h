#pragma once
// TowerPrefabs: the tower templates of the battle. "Towers/Tower" is the one template every
// placed tower is made from (the Tower, its level label "TowerLevel" and its tower-boost
// effect); TowerTierObject builds the visual tower object of one type and tier (0..2) that
// the tower puts at its sibling index 0, and TowerTierSpriteName names the matching picture
// for the upgrade panel. The scene registers the templates once; the type upgrade records
// take their tier objects and pictures from here.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/TowerType.h"

namespace vexgame {

// The tower's object, built under `parent`.
vex::GameObject* BuildTowerObject(vex::Transform* parent);
// Registers "Towers/Tower" with the object templates; calling it again changes nothing.
void RegisterTowerPrefabs();
// The tower object "TowerObject" of a type at a visual tier (clamped to 0..2): its
// TowerLayerSystem, the shadow "TowerShadow", the drawn body, "FirePos" where shots start,
// and the moving parts: "Crossbow" (arrow), "BombardTower" (bombard), the floating crystal
// (magic) and the chain-lightning weapon on "FirePos" (magnetic).
vex::Prefab TowerTierObject(TowerType type, int tier);
// The sprite of a type's tier picture: "tower_arrow_1" ... "tower_magnetic_3".
std::string TowerTierSpriteName(TowerType type, int tier);

}  // namespace vexgame
