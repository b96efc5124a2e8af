#pragma once
// PowerUpController: owns the four power-up menu entries (each on the same object as its
// power-up). At set-up it loads their level tables and restores every power-up's level and
// remaining cooldown from the record "PowerUpDatas"; it saves that record when the game is
// paused or quits and on every restart (the game controller asks), zeroes every cooldown
// when asked (game over, after a boss kill), and pulses the mark on the power-ups tab while
// some power-up can be unlocked. The game controller switches its object off when the run
// is lost; the power-ups and their battle buttons hang below it and stop with it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/powerups/PowerUpDatas.h"

namespace vex {
class GameObject;
}

namespace vexgame {

class UpgradablePowerUp;

class PowerUpController : public vex::Component {
public:
    // Name of the saved record.
    static constexpr const char* kRecordName = "PowerUpDatas";

    // The four menu entries, in save order; each entry's powerUp is its power-up.
    std::vector<vex::Ref<UpgradablePowerUp>> powerUps;
    // Plain mark: exactly one power-up can be unlocked.
    vex::Ref<vex::GameObject> notifyObject;
    // Mark with a child text: two or more can be unlocked.
    vex::Ref<vex::GameObject> notifyObjectWithCount;
    // The marks pulse.
    bool notifyAnimationIsActive = false;
    // Time left to the next pulse, in seconds.
    float notifyIconTimePeriod = 0;
    // The saved record.
    PowerUpDatas powerUpDatas;

    // Loads every entry's level table.
    void GetPowerUpUpgradeDatas();
    // Restores levels and remaining cooldowns from the record.
    void GetPowerUpDatas();
    // Shows, counts and pulses the unlock mark.
    void PowerUpUnlockCheck();
    // Writes the record (nothing when no power-up is unlocked).
    void SavePowerUpDatas();
    // Every cooling power-up becomes ready on its next fixed step.
    void ResetPowerUpCooldowns();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Pulse(vex::GameObject* mark);
    vex::Connection recordConnection_;
    vex::Connection gemConnection_;
};

}  // namespace vexgame
