/*
 * Runs a package countdown on game time and keeps the remainder in a float preference. Update
 * lowers packageTimer frame by frame, while GetPackageState and ReadyNow work from the stored
 * value less the game time since activationTime. Collect pays, then SetTimer writes a full period
 * and calls OnEnable to load it. The stored value and activationTime belong together, so code that
 * writes one has to consider the other.
 */
#include "game/store/PackageTimer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Storage.h"
#include "game/store/DailyGiftController.h"
#include "game/store/PackageTimeChecker.h"
#include "game/store/StoreController.h"
#include "game/ui/SpriteMap.h"

namespace vexgame {
namespace {

float LevelTime() { return vex::Time::timeSinceLevelLoad(); }

}  // namespace

float PackageTimer::Stored() const {
    // A stored value is held to one period.
    return std::clamp(vex::Prefs::GetFloat(timerPrefsKey), 0.0f, seconds);
}

void PackageTimer::Start() {
    if (!timerText) timerText = GetComponent<vex::Text>();
}

void PackageTimer::OnEnable() {
    // CheckButtonState measures against the old activationTime, so it has to run before that is
    // moved below.
    if (selfControl) CheckButtonState();
    packageTimer = Stored();
    vex::Log::Info("Package Timer: " + std::to_string(packageTimer));
    packageTimer -= LevelTime() - activationTime;
    activationTime = LevelTime();
    // Re-arms the end-of-countdown block in Update; with nothing left, isPassive keeps its value.
    if (packageTimer > 0) isPassive = false;
    cachedSeconds = -1;
}

void PackageTimer::Update() {
    if (packageTimer > 0) {
        packageTimer -= vex::Time::deltaTime();
        // The last step can take packageTimer below zero, and the text is then held at 00:00:00.
        const long long s = std::max(0LL, static_cast<long long>(packageTimer));
        if (static_cast<int>(s % 60) != cachedSeconds) {
            cachedSeconds = static_cast<int>(s % 60);
            if (vex::Text* text = timerText.Get()) text->SetText(PackageTimeChecker::FormatCountdown(s));
        }
    }
    // isPassive makes this run once per countdown. A timer that begins at 0 also passes through
    // here on its first Update, since the flag starts as false.
    if (packageTimer <= 0 && !isPassive) {
        vex::Log::Info("Timer Passive");
        isPassive = true;
        if (StoreController* store = storeController.Get()) store->CheckPackageTimers();
        // Written before CheckButtonState, which reads the preference again and finds 0, so it
        // shows the package as ready.
        vex::Prefs::SetFloat(timerPrefsKey, 0.0f);
        if (DailyGiftController* daily = dailyGiftController.Get()) daily->PackageRefresh();
        if (selfControl) CheckButtonState();
    }
}

bool PackageTimer::GetPackageState() {
    // Overwrites packageTimer as well as answering. With 1800 stored by SetTimer at game time 10,
    // a call at 70 leaves 1740 and returns false.
    packageTimer = Stored() - (LevelTime() - activationTime);
    return packageTimer <= 0;
}

bool PackageTimer::ReadyNow() const { return Stored() - (LevelTime() - activationTime) <= 0; }

void PackageTimer::CheckButtonState() {
    if (!selfControl) return;
    const bool ready = GetPackageState();
    if (vex::Button* button = collectButton.Get()) button->SetInteractable(ready);
    if (ready)
        if (vex::Text* text = timerText.Get()) text->SetText("FREE");
    // The caption is recoloured on a change only, whereas the button and the "FREE" text are set
    // on each call.
    if (ready != cachedButtonState_) {
        cachedButtonState_ = ready;
        if (SpriteMap::instance && collectText) SpriteMap::instance->UpgradeTextOperation(collectText.Get(), ready);
    }
}

void PackageTimer::Collect() {
    if (!GetPackageState()) return;
    {
        // The prize and the new period are stored as one.
        Storage::Transaction collection;
        if (CurrencyController* wallet = CurrencyController::instance) {
            if (isCoin) wallet->AddCoin(value);
            else wallet->AddGem(value);
        }
        // CheckButtonState leaves the button alone when selfControl is off, so it is disabled here
        // directly.
        if (vex::Button* button = collectButton.Get()) button->SetInteractable(false);
        // Inside the transaction, so the new period is committed together with the prize.
        SetTimer();
        collection.Commit();
    }
    if (StoreController* store = storeController.Get()) store->CheckPackageTimers();
    vex::Haptics::Get().LightImpact();
}

void PackageTimer::SetTimer() {
    // The preference and activationTime are both set before OnEnable reads them; the elapsed time
    // is then 0 and packageTimer becomes the full period.
    vex::Prefs::SetFloat(timerPrefsKey, seconds);
    activationTime = LevelTime();
    OnEnable();
}

void PackageTimer::OnDisable() {
    // An overshoot is stored as 0, so the preference does not receive a negative remainder.
    vex::Prefs::SetFloat(timerPrefsKey, std::max(0.0f, packageTimer));
    activationTime = LevelTime();
}

void PackageTimer::OnDestroy() { vex::Prefs::SetFloat(timerPrefsKey, std::max(0.0f, packageTimer)); }

nlohmann::ordered_json PackageTimer::Dump() const {
    nlohmann::ordered_json out;
    out["key"] = timerPrefsKey;
    // Constant, because this countdown waits for no reported time.
    out["connected"] = true;
    const float left = std::max(0.0f, Stored() - (LevelTime() - activationTime));
    out["ready"] = ReadyNow();
    out["remainingSeconds"] = static_cast<long long>(left);
    const vex::Text* text = timerText.Get();
    out["text"] = text ? nlohmann::ordered_json(text->text()) : nullptr;
    return out;
}

}  // namespace vexgame
