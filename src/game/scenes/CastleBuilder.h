#pragma once
// The game scene's castle dressing and boss prize panel, as a scene file would hold them.
// BuildCastle gives the castle (BaseTower) its idle flags, its shadow and crown gem ("Shadow",
// "Gem"), the eight orbit corners ("TowerNearPositions"), the two rings, the heart gem
// template, the explosion burst, the small hit burst and the flash. BuildBossPrizePanel makes
// the white-out sprite of a boss kill and the prize panel layer ("BossPrizePanel" with its
// "CollectButton" and "OkayButton", over the "PopUpMask"), loads the boss content
// (assets/content/BossUnlocks.json: starting coins and unlock packs) and wires the boss system.
namespace vex {
class Transform;
}

namespace vexgame {

class BaseTower;
class BossSystem;
class UIPanelController;

// Dresses `castle` (already placed, with its castle sprite) and wires it to the camera.
void BuildCastle(BaseTower* castle, vex::Transform* camera);

// Builds the white-out sprite in the world and the prize panel into `canvas`, loads the
// boss content and wires `boss` (camera, panel controller, panel objects, buttons).
void BuildBossPrizePanel(BossSystem* boss, vex::Transform* canvas, vex::Transform* camera,
                         UIPanelController* panels);

}  // namespace vexgame
