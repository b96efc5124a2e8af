#include "game/defences/BaseTower.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/run/Constants.h"

namespace vexgame {

void BaseTower::Start() { gemCount = vex::Prefs::GetInt(Constants::heartCount, 3); }

bool BaseTower::Damage(int value) {
    bool survives = gemCount + value >= 0;
    if (survives) vex::Log::Info("first shape: BaseTower.Damage(" + std::to_string(value) + "): a heart gem is lost");
    else vex::Log::Info("first shape: BaseTower.Damage(" + std::to_string(value) + "): the castle explodes");
    gemCount = std::clamp(gemCount + value, 0, 5);
    vex::Prefs::SetInt(Constants::heartCount, gemCount);
    return survives;
}

}  // namespace vexgame
