#pragma once
// TemplateSystem (first shape): dresses the battlefield for the current boss level (its
// tiles, barriers and decoration images). Used by the game controller at set-up.
//
// This is a first shape: the four operations the game controller calls only log that they
// were asked for and remember the boss parameters. The level templates themselves come
// with the level-template issue, which completes this class.
#include "engine/core/Component.h"

namespace vexgame {

class TemplateSystem : public vex::Component {
public:
    // The boss level being dressed and how many boss levels the boss system lists.
    int bossIndex = 0;
    int bossLevelCount = 0;

    void SetBossParameters(int bossIndex, int bossLevelCount);
    void SetLevelTiles();
    void SetBarriers();
    void SetLevelImages();
};

}  // namespace vexgame
