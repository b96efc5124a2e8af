#pragma once
// TowerController (first shape): owns the tower placements, their saved record
// "TowerLevelDatas" and the towers' fire. Used by the game controller (stop fire at game
// over, save on every restart, forget the placed towers after a boss kill); it listens to
// the game controller's BossKilled event while enabled.
//
// This is a first shape: the operations the game controller calls only log that they were
// asked for (and TowerAttackActivation remembers the state). Placements, buying, upgrading
// and the saved record come with the towers issue, which completes this class.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace vexgame {

class TowerController : public vex::Component {
public:
    // Whether towers may fire (only during a wave).
    bool attackActive = false;

    void TowerAttackActivation(bool isActive);
    void SaveTowerLevelDatas();
    // Forgets every placed tower, so the next boss level starts with none.
    void ResetTowerDatas();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBossKilled();
    vex::Connection bossKilled_;
};

}  // namespace vexgame
