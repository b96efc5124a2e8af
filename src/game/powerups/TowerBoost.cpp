/*
 * Runs the tower boost from button press to cooldown. A press goes through UseTowerBoostPowerUp to
 * Activate, which starts the effect timer and sends the boosted factor to the towers;
 * CooldownActivation sends the factor 1 and hands over to the base class. The towers are reached
 * only through the TowerSpeedChanged event, and the bonus is read from the menu entry at the
 * moment of sending.
 */
#include "game/powerups/TowerBoost.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/powerups/TowerBoostPowerUp.h"
#include "game/towers/TowerController.h"

namespace vexgame {

namespace {

// The tower boost's sound in the audio facade's power-up list.
constexpr int kBoostSound = 3;

}  // namespace

TowerBoostPowerUp* TowerBoost::Panel() {
    if (!towerBoostPowerUp) towerBoostPowerUp = GetComponent<TowerBoostPowerUp>();
    return towerBoostPowerUp.Get();
}

void TowerBoost::Start() {
    // The menu entry's figures win, so a level restored before this point counts from the first
    // use; the boost's own fields serve only when there is no entry.
    TowerBoostPowerUp* panel = Panel();
    Init("Tower Boost", panel ? panel->duration : duration,
         panel ? static_cast<float>(panel->cooldown) : cooldown, 0);
}

void TowerBoost::UseTowerBoostPowerUp() {
    // The button cannot be pressed while the boost runs or cools down; neither can this.
    if (isActive || cooldownFlag) return;
    TowerBoostPowerUp* panel = Panel();
    std::ostringstream line;
    line << "Speed Bonus: " << (panel ? 2 * panel->speedBonus : 1.0f) << " Duration: " << duration
         << " Cooldown: " << cooldown;
    vex::Log::Info(line.str());
    vex::Haptics::Get().LightImpact();
    Activate();
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayPowerUpSoundOneShot(kBoostSound, 1.0f);
}

void TowerBoost::Activate() {
    if (EventManager::instance) EventManager::instance->SendPowerUpUsageLog("TowerBoost");
    // The timer is filled before DurationActivation starts the effect, so a run begins with the
    // full duration.
    durationTimer = duration;
    DurationActivation();
    isActive = true;
    LockButtonForEffect();
    TowerBoostState(true);
    if (AchivementController::instance) AchivementController::instance->UseTowerBoostPowerUp(1);
}

void TowerBoost::TowerBoostState(bool active) {
    if (!TowerController::TowerSpeedChanged.HasListeners()) return;
    TowerBoostPowerUp* panel = Panel();
    // The bonus is read once per call, so a level bought during a boost does not change the factor
    // already sent. Without a menu entry even an active boost sends 1.
    const float factor = active && panel ? 2.0f * panel->speedBonus : 1.0f;
    TowerController::TowerSpeedChanged.Invoke(factor);
}

void TowerBoost::CooldownActivation() {
    // The towers return to normal speed before the cooldown starts. The controller also comes
    // through here when it restores a saved cooldown, with no boost before it.
    TowerBoostState(false);
    PowerUp::CooldownActivation();
}

}  // namespace vexgame
