#pragma once
// PowerUpController (first shape): owns the four active power-ups, their cooldowns and
// their saved record "PowerUpDatas". Used by the game controller (cooldowns zeroed at game
// over and after a boss kill, the record saved on every restart; its object is switched
// off when the run is lost).
//
// This is a first shape: the two operations the game controller calls only log that they
// were asked for. The power-ups, their buttons, levels and record come with the power-ups
// issue, which completes this class.
#include "engine/core/Component.h"

namespace vexgame {

class PowerUpController : public vex::Component {
public:
    void ResetPowerUpCooldowns();
    void SavePowerUpDatas();
};

}  // namespace vexgame
