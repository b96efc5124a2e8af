#pragma once
// AchivementDatas: the saved progress of the achievement rows, the record "AchivementDatas"
// (AchivementDatas.json in the data folder), one entry per row with any progress, in the
// rows' order. Owned by the achievement controller and rebuilt from the rows at every save.
#include <string>
#include <vector>

#include "game/run/Storage.h"

namespace vexgame {

struct AchivementData {
    std::string ID;
    int achivementValue = 0;
    int achivementLevel = 0;
};
VEXGAME_RECORD(AchivementData, ID, achivementValue, achivementLevel)

struct AchivementDatas {
    std::vector<AchivementData> achivementDatas;
};
VEXGAME_RECORD(AchivementDatas, achivementDatas)

}  // namespace vexgame
