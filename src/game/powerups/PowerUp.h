#pragma once
// PowerUp: the common part of the four active power-ups (meteor, arrow rain, lightning
// strike, tower boost). It owns the power-up's battle button, the effect and cooldown
// timers, the radial fill bar and the MM:SS timer text on the button, and the button's small
// grow/shrink animation. Each power-up derives from it and sits on the same object as its
// upgrade panel; the power-up controller restores and saves its cooldown.
//
// States: ready (button usable) -> active (isActive, the fill drains) -> cooling
// (cooldownFlag, the fill grows back in white) -> ready. The aimed power-ups add an armed
// state between ready and active (see AimedPowerUp below).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class PowerUp : public vex::Component {
public:
    // Display name, set by Init.
    std::string powerUpName;
    // Full cooldown after an effect ends, in seconds.
    float cooldown = 0;
    // Length of the effect, in seconds.
    float duration = 0;
    // Base radius of the effect, in world units (meteor and arrow rain).
    float range = 0;
    // The effect is running.
    bool isActive = false;
    // The power-up is cooling down.
    bool cooldownFlag = false;
    // The button's shrink animation is running; the aimed power-ups ignore presses meanwhile.
    bool buttonCloseFlag = false;
    // Effect time left, in seconds.
    float durationTimer = 0;
    // Cooldown time left, in seconds.
    float cooldownTimer = 0;

    vex::Ref<vex::Button> powerUpButton;
    // Dark cover over the button while the effect runs or cools down.
    vex::Ref<vex::Image> powerUpBlackMask;
    // Radial fill bar on the button.
    vex::Ref<vex::Image> powerUpCooldownFilledImage;
    // Time left as MM:SS.
    vex::Ref<vex::Text> powerUpTimer;
    // Fill colour of a ready button and of a running effect.
    vex::Color filledBarColor{1.0f, 0.82f, 0.25f, 1.0f};
    // Whole-second value last written to powerUpTimer.
    int cachedTargetTime = -1;

    // Sets the four figures at start; a cooldown restored before start survives.
    void Init(const std::string& name, float newDuration, float newCooldown, float newRange);

    // After an upgrade: -1 leaves a figure unchanged. A new duration resets durationTimer
    // unless the effect runs; a new cooldown resets cooldownTimer unless cooling.
    virtual void RefreshParameters(float newDuration, float newCooldown, float newRange);
    // The aimed power-ups strike at a battlefield point; the base does nothing.
    virtual void Activate(vex::Vector3 targetPosition);
    // The immediate power-ups act at once; the base does nothing.
    virtual void Activate();
    // The effect has ended: start cooling down (derived power-ups extend it, then call it).
    virtual void CooldownActivation();
    // Cooling has ended: the button is usable again.
    virtual void ResetPowerUpButton();

    // Starts the effect display: the mask, a full fill draining counter-clockwise, the timer.
    void DurationActivation();
    // True: grow the button to 1.1 (armed). False: shrink it back to 1, once.
    void SetPowerUpButtonState(bool active);
    // Writes the time left as MM:SS, only when its whole-second ceiling changes.
    void SetTimerText(float t);

    // The button's common press-time steps of an activation: non-interactable and shrunk.
    void LockButtonForEffect();

protected:
    // The timer step; derived power-ups run their own effect step after calling it.
    void FixedUpdate() override;
};

// AimedPowerUp: the meteor and the arrow rain. The player arms them with the battle button
// and then touches the battlefield: a touch on the "BGCollider" strikes there, a touch on
// any interface element disarms, any other touch changes nothing.
class AimedPowerUp : public PowerUp {
public:
    // Armed, waiting for a touch on the battlefield.
    bool readyToUse = false;
    // Decoration on the button, shown and spun while armed.
    vex::Ref<vex::GameObject> buttonEffect;
    // Collision layers the aiming ray tests.
    int layerMask = ~0;
    // Last pointer position read by the touch check (world coordinates).
    vex::Vector3 mousePos{};

    void SetReadyToUseState(bool ready);
    // The battle button's handler of an aimed power-up: toggles the armed state unless the
    // button is still shrinking. `figures` is the console line of the power-up's figures.
    void ToggleArmed(const std::string& figures);

protected:
    // The touch check, every frame while the screen is touched.
    void Update() override;
};

}  // namespace vexgame
