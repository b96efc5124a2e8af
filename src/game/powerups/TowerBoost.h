#pragma once
// TowerBoost: the immediate power-up that makes every tower attack faster for its duration.
// It works through the tower controller's speed event: twice the menu entry's speed bonus
// while the boost runs (a bonus of 0.75 gives a factor of 1.5: two thirds of the normal
// cooldown), exactly 1 when it ends. Its menu entry TowerBoostPowerUp sits on the same
// object and supplies the bonus, the duration and the cooldown.
#include "engine/core/Ref.h"
#include "game/powerups/PowerUp.h"

namespace vexgame {

class TowerBoostPowerUp;

class TowerBoost : public PowerUp {
public:
    vex::Ref<TowerBoostPowerUp> towerBoostPowerUp;

    // The battle button's handler: the figures to the console, a light tap, the boost, and
    // its sound.
    void UseTowerBoostPowerUp();
    void Activate() override;
    // Sends the boosted factor (true) or the normal one (false) to the towers, if any listen.
    void TowerBoostState(bool active);
    void CooldownActivation() override;

    using PowerUp::Activate;

protected:
    void Start() override;

private:
    TowerBoostPowerUp* Panel();
};

}  // namespace vexgame
