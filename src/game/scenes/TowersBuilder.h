#pragma once
// The game scene's towers: the object "TowerController" with its property table (the rows
// of assets/content/Towers.json), the six type entries of the upgrade panel (panel 0's
// body), the tower menu on its own canvas over the battlefield (the buy menu "towerMenu",
// the edit menu "towerEditMenu" and the full-screen catcher "towerEditCancelPanel"), the
// unlock badges on the towers tab, and the placements of the level templates, renamed
// "TowerPlacement0", "TowerPlacement1", ... and wired to the menu. The game and wave
// controllers are pointed at the new controller.
namespace vex {
class Transform;
}

namespace vexgame {

class GameController;
class TowerController;

// Builds everything above; call after the battlefield, the systems and the interface exist.
TowerController* BuildTowers(GameController* game);

}  // namespace vexgame
