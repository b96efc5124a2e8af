/*
 * Keeps the power-up menu in step with the saved record and with what the player can unlock. Awake
 * loads the level tables first and the record second, because a restored level is capped by its
 * table. After that, gem and record events trigger a fresh count of unlockable entries, and that
 * count decides which mark shows and whether FixedUpdate pulses it. Saving rebuilds the record
 * from the live entries, so between saves the entries hold the current state and powerUpDatas may
 * lag behind them.
 */
#include "game/powerups/PowerUpController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/currency/CurrencyController.h"
#include "game/powerups/PowerUp.h"
#include "game/powerups/UpgradablePowerUp.h"
#include "game/run/GameController.h"
#include "game/towers/XmlParser.h"

namespace vexgame {

namespace {

// Seconds between two pulses of the unlock mark.
constexpr float kPulsePeriodMin = 5.0f;
constexpr float kPulsePeriodMax = 10.0f;

void SetShown(vex::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Killing the tween can leave the mark at some scale between 1 and 1.4, so the scale is put back
// to 1 by hand.
void StopPulse(vex::GameObject* mark) {
    if (!mark) return;
    vex::Tweens::KillAll(mark->transform());
    mark->transform()->SetLocalScale({1, 1, 1});
}

}  // namespace

void PowerUpController::Awake() {
    // The tables must come first: SetLevel clamps to maxLevel + 1, and with maxLevel still 0 a
    // saved level 3 would come back as 1.
    GetPowerUpUpgradeDatas();
    GetPowerUpDatas();
}

// Awake has restored the levels by now, so entries that are already unlocked are not counted.
void PowerUpController::Start() { PowerUpUnlockCheck(); }

void PowerUpController::OnEnable() {
    // The handler holds a Ref rather than the bare pointer and checks it on each call, so an event
    // that finds no controller does nothing.
    vex::Ref<PowerUpController> self(this);
    auto check = [self] {
        if (PowerUpController* c = self.Get()) c->PowerUpUnlockCheck();
    };
    recordConnection_ = GameController::NewRecord.Connect(check);
    gemConnection_ = CurrencyController::GemOperation.Connect(check);
}

void PowerUpController::OnDisable() {
    recordConnection_.Disconnect();
    gemConnection_.Disconnect();
}

void PowerUpController::GetPowerUpUpgradeDatas() {
    XmlParser parser;
    for (const vex::Ref<UpgradablePowerUp>& panel : powerUps)
        if (UpgradablePowerUp* p = panel.Get()) p->SetUpgradeValues(parser);
}

void PowerUpController::GetPowerUpDatas() {
    std::optional<PowerUpDatas> saved = Storage::GetData(powerUpDatas, kRecordName);
    // Without a record the entries stay as the scene set them up: SetLevel(0) changes nothing in
    // the base entry, so they remain locked.
    if (!saved) {
        powerUpDatas = PowerUpDatas{};
        vex::Log::Info("Create New PowerUpDatas");
        for (const vex::Ref<UpgradablePowerUp>& panel : powerUps)
            if (UpgradablePowerUp* p = panel.Get()) p->SetLevel(0);
        return;
    }
    powerUpDatas = std::move(*saved);
    for (const vex::Ref<UpgradablePowerUp>& panel : powerUps) {
        UpgradablePowerUp* p = panel.Get();
        if (!p) continue;
        bool matched = false;
        // Entries are matched by ID, not by position, so reordering the menu does not mix up saved
        // levels.
        for (const PowerUpData& entry : powerUpDatas.allPowerUpDatas) {
            if (entry.ID != p->ID) continue;
            matched = true;
            p->SetLevel(entry.powerUpLevel);
            PowerUp* power = p->powerUp.Get();
            // Time left beyond the full cooldown is a tampered file: read as the full cooldown.
            if (power && entry.powerUpCooldown > 0 && std::isfinite(entry.powerUpCooldown)) {
                // Cool down from the time that was left; the full cooldown comes back at once,
                // so the fill continues from 1 - left / full.
                const float full = power->cooldown;
                // With a full cooldown of 45, a saved 12 runs as 12 and a saved 90 is cut to 45. A
                // full cooldown of 0 or less gives no limit to cut to, so the saved time is taken
                // as it is.
                power->cooldown = full > 0 ? std::min(entry.powerUpCooldown, full) : entry.powerUpCooldown;
                power->CooldownActivation();
                power->cooldown = full;
                if (vex::Button* button = power->powerUpButton.Get()) button->SetInteractable(false);
            }
        }
        if (!matched) p->SetLevel(0);
    }
    vex::Log::Info("Read PowerUpDatas from Local");
}

// Called on pause, on quit and from inside a purchase. Locked entries are left out, which is why a
// missing ID is read as locked on load.
void PowerUpController::SavePowerUpDatas() {
    bool anyUnlocked = false;
    for (const vex::Ref<UpgradablePowerUp>& panel : powerUps)
        if (UpgradablePowerUp* p = panel.Get(); p && p->isUnlocked) anyUnlocked = true;
    if (!anyUnlocked) return;

    vex::Log::Info("Save PowerUpDatas to Local");
    powerUpDatas.allPowerUpDatas.clear();
    for (const vex::Ref<UpgradablePowerUp>& panel : powerUps) {
        UpgradablePowerUp* p = panel.Get();
        if (!p || !p->isUnlocked) continue;
        // An entry without a power-up is saved as ready. With a cooldown of 45, a timer at 12
        // saves 12; a timer at 45 or above saves 45 while the effect runs and 0 otherwise.
        float left = 0;
        if (PowerUp* power = p->powerUp.Get()) {
            // A running effect is not saved: it comes back as a full cooldown.
            if (power->cooldownTimer < power->cooldown)
                left = power->cooldownTimer;
            else
                left = power->isActive ? power->cooldown : 0.0f;
        }
        powerUpDatas.AddPowerUpData(p->ID, p->level, left);
    }
    Storage::SaveData(powerUpDatas, kRecordName);
}

void PowerUpController::ResetPowerUpCooldowns() {
    for (const vex::Ref<UpgradablePowerUp>& panel : powerUps)
        if (UpgradablePowerUp* p = panel.Get())
            if (PowerUp* power = p->powerUp.Get()) power->cooldownTimer = 0;
}

void PowerUpController::PowerUpUnlockCheck() {
    int count = 0;
    for (const vex::Ref<UpgradablePowerUp>& panel : powerUps)
        if (UpgradablePowerUp* p = panel.Get(); p && p->CheckUnlockState()) ++count;

    vex::GameObject* single = notifyObject.Get();
    vex::GameObject* multiple = notifyObjectWithCount.Get();
    if (count == 0) {
        SetShown(single, false);
        SetShown(multiple, false);
        StopPulse(single);
        StopPulse(multiple);
        // With no time left to wait, the next mark that appears pulses on the first fixed step
        // instead of up to 10 seconds later.
        notifyIconTimePeriod = 0;
        notifyAnimationIsActive = false;
        return;
    }
    if (count == 1) {
        SetShown(single, true);
        SetShown(multiple, false);
    } else {
        SetShown(single, false);
        SetShown(multiple, true);
        // The number is written to the text on the mark's first child, so that child has to stay
        // first in the scene.
        if (multiple && multiple->transform()->childCount() > 0)
            if (auto* text = multiple->transform()->GetChild(0)->gameObject()->GetComponent<vex::Text>())
                text->SetText(std::to_string(count));
    }
    notifyAnimationIsActive = true;
}

void PowerUpController::Pulse(vex::GameObject* mark) {
    // FixedUpdate passes both marks; the hidden one drops out here.
    if (!mark || !mark->activeInHierarchy()) return;
    vex::Transform* t = mark->transform();
    // A second scale tween on top of a running one would take a half-grown size as its starting
    // point.
    if (vex::Tweens::IsTweening(t)) return;
    // Four yoyo legs of 0.1 seconds grow and shrink the mark twice. The number of legs must stay
    // even, or the mark would end at 1.4 instead of its starting size.
    vex::TransformTweens::Scale(t, 1.4f, 0.1f).SetLoops(4, vex::LoopType::Yoyo).SetUnscaled();
}

void PowerUpController::FixedUpdate() {
    if (!notifyAnimationIsActive) return;
    if (notifyIconTimePeriod > 0) {
        notifyIconTimePeriod -= vex::Time::fixedDeltaTime();
        return;
    }
    // The new wait is drawn before the pulse and counts down from here whether or not a mark could
    // pulse.
    notifyIconTimePeriod = vex::Random::Range(kPulsePeriodMin, kPulsePeriodMax);
    Pulse(notifyObject.Get());
    Pulse(notifyObjectWithCount.Get());
}

void PowerUpController::OnApplicationPause(bool paused) {
    if (paused) SavePowerUpDatas();
}

void PowerUpController::OnApplicationQuit() { SavePowerUpDatas(); }

}  // namespace vexgame
