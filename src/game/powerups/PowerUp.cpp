/*
 * Counts a power-up's effect and cooldown down in fixed time steps and mirrors both on its button.
 * A derived class sets isActive and calls DurationActivation; FixedUpdate then drains
 * durationTimer, calls CooldownActivation at its end, drains cooldownTimer in turn and finishes
 * with ResetPowerUpButton. For aimed power-ups, ToggleArmed sets readyToUse and Update turns a
 * touch on the battlefield into a call of Activate. isActive and cooldownFlag choose the branch in
 * FixedUpdate, with isActive taking precedence.
 */
#include "game/powerups/PowerUp.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vexgame {

namespace {

void SetShown(vex::Component* c, bool shown) {
    if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

// The aiming ray's reach from the touched point.
constexpr float kAimRayLength = 100.0f;

}  // namespace

void PowerUp::Init(const std::string& name, float newDuration, float newCooldown, float newRange) {
    powerUpName = name;
    duration = newDuration;
    cooldown = newCooldown;
    range = newRange;
    durationTimer = duration;
    // A cooldown restored from the saved record before start stays as it was.
    if (cooldownTimer <= 0) cooldownTimer = cooldown;
}

void PowerUp::RefreshParameters(float newDuration, float newCooldown, float newRange) {
    if (newDuration != -1) {
        duration = newDuration;
        if (!isActive) durationTimer = duration;
    }
    if (newCooldown != -1) {
        cooldown = newCooldown;
        // While cooling, the time left stays and only the proportion changes: with 20 s left,
        // cutting the cooldown from 60 to 50 moves the fill from 0.67 to 0.6.
        if (!cooldownFlag) cooldownTimer = cooldown;
    }
    if (newRange != -1) range = newRange;
}

void PowerUp::Activate(vex::Vector3 /*targetPosition*/) {}

void PowerUp::Activate() {}

void PowerUp::DurationActivation() {
    durationTimer = duration;
    SetShown(powerUpBlackMask.Get(), true);
    if (vex::Image* fill = powerUpCooldownFilledImage.Get()) {
        SetShown(fill, true);
        fill->SetFillAmount(1);
        fill->SetFillClockwise(false);
        fill->SetColor(filledBarColor);
    }
    SetShown(powerUpTimer.Get(), true);
}

void PowerUp::CooldownActivation() {
    isActive = false;
    cooldownTimer = cooldown;
    cooldownFlag = true;
    SetShown(powerUpBlackMask.Get(), true);
    if (vex::Image* fill = powerUpCooldownFilledImage.Get()) {
        SetShown(fill, true);
        fill->SetFillAmount(0);
        fill->SetFillClockwise(true);
        fill->SetColor(vex::Color::White());
    }
    SetShown(powerUpTimer.Get(), true);
}

// Leaves isActive and cooldownFlag alone; FixedUpdate clears the latter before calling.
void PowerUp::ResetPowerUpButton() {
    if (vex::Button* button = powerUpButton.Get()) button->SetInteractable(true);
    SetShown(powerUpBlackMask.Get(), false);
    if (vex::Image* fill = powerUpCooldownFilledImage.Get()) {
        SetShown(fill, true);
        fill->SetFillAmount(1);
        fill->SetColor(filledBarColor);
    }
    SetShown(powerUpTimer.Get(), false);
    cooldownTimer = cooldown;
    durationTimer = duration;
}

void PowerUp::SetPowerUpButtonState(bool active) {
    vex::Log::Info(active ? "True" : "False");
    vex::Button* button = powerUpButton.Get();
    vex::Transform* t = button ? button->transform() : nullptr;
    if (active) {
        if (!t) return;
        vex::Tweens::KillAll(t);
        vex::TransformTweens::Scale(t, vex::Vector3{1.1f, 1.1f, 1.0f}, 0.5f).SetEase(vex::Ease::OutBack);
        return;
    }
    // A second close during the shrink is dropped, so the half-second tween is not restarted.
    if (buttonCloseFlag) return;
    buttonCloseFlag = true;
    if (!t) {
        // No button means no tween to clear the flag later, and a flag left set would make
        // ToggleArmed refuse presses from then on.
        buttonCloseFlag = false;
        return;
    }
    vex::Tweens::KillAll(t);
    vex::Ref<PowerUp> self(this);
    vex::TransformTweens::Scale(t, vex::Vector3{1, 1, 1}, 0.5f).OnComplete([self] {
        if (PowerUp* p = self.Get()) p->buttonCloseFlag = false;
    });
}

void PowerUp::SetTimerText(float t) {
    // The ceiling decides when to write, and the truncated value is what is shown: 59.98 has
    // ceiling 60 and writes 00:59, which stays until the ceiling changes. Minutes wrap at the
    // hour, so 3725 s shows as 02:05.
    const int ceiling = static_cast<int>(std::ceil(t));
    if (ceiling == cachedTargetTime) return;
    const int s = static_cast<int>(t);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", (s / 60) % 60, s % 60);
    if (vex::Text* text = powerUpTimer.Get()) text->SetText(buffer);
    cachedTargetTime = ceiling;
}

void PowerUp::LockButtonForEffect() {
    if (vex::Button* button = powerUpButton.Get()) button->SetInteractable(false);
    SetPowerUpButtonState(false);
}

void PowerUp::FixedUpdate() {
    const float step = vex::Time::fixedDeltaTime();
    vex::Image* fill = powerUpCooldownFilledImage.Get();
    if (isActive) {
        // Keeps CooldownActivation from being called again if an override leaves isActive set
        // after the timer has gone below zero.
        if (durationTimer < 0) return;
        if (fill && duration > 0) fill->SetFillAmount(durationTimer / duration);
        durationTimer -= step;
        if (durationTimer <= 0) CooldownActivation();
        SetTimerText(durationTimer);
    } else if (cooldownFlag) {
        if (cooldownTimer < 0) return;
        // Grows as the time left shrinks: 15 s left of 60 gives 0.75.
        if (fill && cooldown > 0) fill->SetFillAmount(1 - cooldownTimer / cooldown);
        cooldownTimer -= step;
        if (cooldownTimer <= 0) {
            // Cleared before the reset, which refills cooldownTimer; with the flag still set the
            // next step would begin cooling again.
            cooldownFlag = false;
            ResetPowerUpButton();
        }
        SetTimerText(cooldownTimer);
    }
}

void AimedPowerUp::SetReadyToUseState(bool ready) {
    readyToUse = ready;
    vex::GameObject* effect = buttonEffect.Get();
    if (!effect) return;
    vex::Transform* t = effect->transform();
    if (ready) {
        if (!effect->activeSelf()) effect->SetActive(true);
        // Arming twice must not add a second endless rotation.
        if (!vex::Tweens::IsTweening(t)) {
            // Clockwise on screen: the z angle decreases, 450 degrees a second, endlessly.
            vex::TransformTweens::LocalRotate(t, vex::Vector3{0, 0, -450.0f}, 450.0f)
                .SetRelative()
                .SetSpeedBased()
                .SetEase(vex::Ease::Linear)
                .SetLoops(-1, vex::LoopType::Incremental);
        }
    } else {
        if (effect->activeSelf()) effect->SetActive(false);
        // The spin loops forever, so it has to be killed explicitly.
        vex::Tweens::KillAll(t);
    }
}

void AimedPowerUp::ToggleArmed(const std::string& figures) {
    vex::Haptics::Get().LightImpact();
    vex::Log::Info(figures);
    // Arming in mid-shrink would kill the tween whose OnComplete clears buttonCloseFlag.
    if (buttonCloseFlag) return;
    SetReadyToUseState(!readyToUse);
    SetPowerUpButtonState(readyToUse);
}

void AimedPowerUp::Update() {
    if (vex::Input::touchCount() <= 0) return;
    const vex::Touch touch = vex::Input::GetTouch(0);
    if (touch.phase != vex::TouchPhase::Began || isActive || !readyToUse) return;

    vex::EventSystem* events = vex::EventSystem::current();
    const bool overUi = events && events->IsPointerOverGameObject(touch.fingerId);

    vex::Camera* camera = vex::Camera::main();
    if (!camera) return;
    mousePos = camera->ScreenToWorldPoint(vex::Vector3{touch.position.x, touch.position.y, 0});
    // The zero direction makes this a test of the touched point itself, not of a line across the
    // field.
    const vex::RaycastHit2D hit = vex::Physics2D::Raycast(vex::Vector2{mousePos.x, mousePos.y}, vex::Vector2{0, 0},
                                                          kAimRayLength, layerMask);
    if (hit && !overUi && hit.collider->gameObject()->name() == "BGCollider") {
        Activate(vex::Vector3{hit.point.x, hit.point.y, 0});
    } else if (overUi) {
        // Shrinking sets buttonCloseFlag, so if the touch is on this power-up's own button, a
        // press handled within the next half second does not arm it again.
        SetReadyToUseState(false);
        SetPowerUpButtonState(false);
    }
}

}  // namespace vexgame
