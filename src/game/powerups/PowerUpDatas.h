#pragma once
// PowerUpDatas: the saved record of the power-ups (file "PowerUpDatas"): for every unlocked
// power-up its menu entry's ID, its level and the cooldown left when saved (0 = ready). In
// the file: {"allPowerUpDatas": [{"ID": ..., "powerUpLevel": ..., "powerUpCooldown": ...}]}.
// Owned by the power-up controller, replaced wholesale when saved.
#include <string>
#include <vector>

#include "game/run/Storage.h"

namespace vexgame {

struct PowerUpData {
    std::string ID;
    int powerUpLevel = 1;
    float powerUpCooldown = 0;
};
VEXGAME_RECORD(PowerUpData, ID, powerUpLevel, powerUpCooldown)

struct PowerUpDatas {
    std::vector<PowerUpData> allPowerUpDatas;

    void AddPowerUpData(const std::string& id, int powerUpLevel, float powerUpCooldown) {
        allPowerUpDatas.push_back(PowerUpData{id, powerUpLevel, powerUpCooldown});
    }
};
VEXGAME_RECORD(PowerUpDatas, allPowerUpDatas)

}  // namespace vexgame
