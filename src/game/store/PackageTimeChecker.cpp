/*
 * Decides from a stored collection time and a reported time whether a package is ready, and
 * otherwise counts down to it. Connected brings the reported time and runs CheckRewardEarnAble,
 * which either marks the package ready or fills remaningSeconds for Update to run down.
 * CollectReward stamps a new collection time and goes through the same check, which then starts
 * the next period. Between reports, elapsed time comes from Clock, with activationTime marking the
 * reading up to which the countdown has been brought.
 */
#include "game/store/PackageTimeChecker.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/services/Haptics.h"
#include "engine/services/TimeService.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Storage.h"
#include "game/store/DailyGiftController.h"
#include "game/store/StoreController.h"
#include "game/store/TimeChecker.h"
#include "game/ui/SpriteMap.h"

namespace vexgame {
namespace {

void SetActive(const vex::Ref<vex::GameObject>& ref, bool on) {
    if (vex::GameObject* go = ref.Get()) go->SetActive(on);
}

}  // namespace

// Without a TimeChecker the reading is 0. Callers use differences between readings, not the value
// itself.
float PackageTimeChecker::Clock() { return TimeChecker::instance ? TimeChecker::instance->timeSinceLevelLoad : 0.0f; }

std::string PackageTimeChecker::FormatCountdown(std::int64_t s) {
    // Negative input shows as 00:00:00. For 3661 the parts are 1, 61 % 60 = 1 and 1, giving
    // 01:01:01; 360000 gives 100:00:00, since hours are not wrapped.
    if (s < 0) s = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

void PackageTimeChecker::Start() {
    if (!startFlag) GetSavedLastRewardTime();
}

void PackageTimeChecker::GetSavedLastRewardTime() {
    // Start and Connected both test this flag, so whichever runs first reads the preference and
    // the other does not overwrite lastRewardTime.
    startFlag = true;
    if (!vex::Prefs::HasKey(packagePrefsKey)) return;
    const std::string text = vex::Prefs::GetString(packagePrefsKey);
    if (std::optional<std::int64_t> saved = vex::ParseUtcIso(text)) {
        lastRewardTime = saved;
        return;
    }
    // With no collection time, the next CheckRewardEarnAble makes the package ready.
    lastRewardTime.reset();
    vex::Log::Warning("Store: the last collection of " + packagePrefsKey + " (\"" + text +
                      "\") is not a time; the package counts as never collected");
}

void PackageTimeChecker::Connected(std::int64_t now) {
    currentTime = now;
    if (!startFlag) GetSavedLastRewardTime();
    CheckRewardEarnAble();
    // Pairs the clock reading with currentTime; SaveLastRewardTime later adds the seconds counted
    // since this point.
    lastSaveLastRewardTime = Clock();
    connected = true;
    // Runs after CheckRewardEarnAble because it passes on the readiness decided there.
    if (DailyGiftController* daily = dailyGiftController.Get()) daily->StartEvents(rewardCanBeEarned);
    SetActive(noConnectionObject, false);
}

void PackageTimeChecker::CheckRewardEarnAble() {
    // A stored time ahead of the trusted one counts as just collected: it never waits more
    // than one period.
    timeDifference = lastRewardTime ? std::max<std::int64_t>(0, currentTime - *lastRewardTime) : maxSeconds;
    // With a period of 86400, a collection 90000 seconds ago is ready, while one 3600 seconds ago
    // leaves 82800 to wait. The moment of becoming ready is kept in memory here and not written to
    // the preferences.
    if (!lastRewardTime || timeDifference >= maxSeconds) {
        lastRewardTime = currentTime;
        rewardCanBeEarned = true;
        timerIsActive = false;
        SetActive(timerObject, false);
    } else {
        remaningSeconds = static_cast<double>(maxSeconds - timeDifference);
        SetActive(timerObject, true);
        SetActive(notifyObject, false);
        rewardCanBeEarned = false;
        timerIsActive = true;
        // No seconds digit equals -1, so the next ShowRemaining is sure to write the text.
        cachedSeconds = -1;
        activationTime = Clock();
    }
    SetRewardState(rewardCanBeEarned);
}

// Brings button, text, badge and caption in line with the given state. The countdown text is left
// to ShowRemaining when the state is inactive.
void PackageTimeChecker::SetRewardState(bool active) {
    if (vex::Button* button = collectButton.Get()) button->SetInteractable(active);
    if (active) {
        if (vex::Text* text = timeText.Get()) text->SetText("FREE");
        SetActive(timerObject, false);
    }
    SetActive(notifyObject, active);
    // The caption is recoloured on a change only; the cached state starts as false, so a first
    // inactive call leaves it alone.
    if (active != cachedButtonState) {
        if (SpriteMap::instance && collectText) SpriteMap::instance->UpgradeTextOperation(collectText.Get(), active);
        cachedButtonState = active;
    }
}

void PackageTimeChecker::ShowRemaining() {
    // The fraction is cut off, so 59.9 seconds left shows as 00:00:59, and an overshoot below zero
    // shows as zero.
    const std::int64_t s = std::max<std::int64_t>(0, static_cast<std::int64_t>(remaningSeconds));
    const int digit = static_cast<int>(s % 60);
    if (digit == cachedSeconds) return;
    cachedSeconds = digit;
    if (vex::Text* text = timeText.Get()) text->SetText(FormatCountdown(s));
}

void PackageTimeChecker::Update() {
    // Before the first report this falls through, but remaningSeconds is 0 and timerIsActive is
    // false, so neither block below acts.
    if (rewardCanBeEarned) return;
    activationTime = Clock();
    if (remaningSeconds > 0) {
        remaningSeconds -= vex::Time::unscaledDeltaTime();
        ShowRemaining();
    }
    // timerIsActive lets the end of a countdown be handled once. It also catches a countdown that
    // OnEnable has already taken to zero or below.
    if (remaningSeconds <= 0 && timerIsActive) {
        vex::Log::Info("Timer Passive");
        timerIsActive = false;
        // The state is set before the store and the daily gift are told, so both find the package
        // ready if they ask.
        rewardCanBeEarned = true;
        SetRewardState(true);
        if (StoreController* store = storeController.Get()) store->CheckPackageTimers();
        if (DailyGiftController* daily = dailyGiftController.Get()) daily->PackageRefresh();
    }
}

void PackageTimeChecker::OnDisable() { activationTime = Clock(); }

void PackageTimeChecker::OnEnable() {
    // The countdown also covers the time the page was closed.
    if (timerIsActive) remaningSeconds -= Clock() - activationTime;
    activationTime = Clock();
}

bool PackageTimeChecker::GetPackageState() {
    if (rewardCanBeEarned) return true;
    // Covers a package that has had no report yet: nothing is counting, so it is not ready.
    if (remaningSeconds <= 0) return false;
    const float clock = Clock();
    // Works out the remainder without storing it; rewardCanBeEarned changes later, when Update
    // runs.
    const double left = remaningSeconds - (clock - activationTime);
    if (left > 0) return false;
    vex::Log::Info("<color=white>Remaning Seconds: " + std::to_string(static_cast<int>(remaningSeconds)) +
                   " TimeChecker.instance.timeSinceLevelLoad : " + std::to_string(static_cast<int>(clock)) +
                   "  activationTime : " + std::to_string(static_cast<int>(activationTime)) + "</color>");
    return true;
}

void PackageTimeChecker::SaveLastRewardTime() {
    // Whole seconds only: readings of 20.0 and 95.7 add 75.
    const int added = static_cast<int>(Clock() - lastSaveLastRewardTime);
    vex::Log::Info("<color=white> Add: " + std::to_string(added) + " seconds...</color>");
    currentTime += added;
    vex::Prefs::SetString(packagePrefsKey, vex::FormatUtcIso(currentTime));
    lastRewardTime = currentTime;
    // Moved along with currentTime, or the next collection would add the same seconds again.
    lastSaveLastRewardTime = Clock();
}

void PackageTimeChecker::CollectReward() {
    if (!rewardCanBeEarned) return;
    activationTime = Clock();
    vex::Log::Info("Collect Reward...");
    DailyGiftController* daily = dailyGiftController.Get();
    {
        // The restarted period and the prize are stored as one.
        Storage::Transaction collection;
        // Must come before the check: with lastRewardTime equal to currentTime the difference is
        // 0, so CheckRewardEarnAble starts a full period and closes the button.
        SaveLastRewardTime();
        CheckRewardEarnAble();
        if (StoreController* store = storeController.Get()) store->CheckPackageTimers();
        if (!daily) PayPrize();
        collection.Commit();
    }
    if (!daily) vex::Haptics::Get().LightImpact();
}

void PackageTimeChecker::PayPrize() {
    CurrencyController* wallet = CurrencyController::instance;
    // A coin package with value 0 takes its amount from the store and needs no wallet here; other
    // prizes are skipped when there is no wallet.
    if (isCoin && value == 0) {
        if (StoreController* store = storeController.Get()) store->GetCoinGift();
    } else if (wallet) {
        if (isCoin) wallet->AddCoin(value);
        else wallet->AddGem(value);
    }
}

bool PackageTimeChecker::ReadyNow() const {
    if (rewardCanBeEarned) return true;
    return remaningSeconds > 0 && remaningSeconds - (Clock() - activationTime) <= 0;
}

nlohmann::ordered_json PackageTimeChecker::Dump() const {
    nlohmann::ordered_json out;
    out["key"] = packagePrefsKey;
    out["connected"] = connected;
    double left = 0;
    // The fraction is dropped on output, so 0.4 seconds left is listed as 0 while "ready" is still
    // false.
    if (!rewardCanBeEarned && remaningSeconds > 0) left = std::max(0.0, remaningSeconds - (Clock() - activationTime));
    out["ready"] = ReadyNow();
    out["remainingSeconds"] = static_cast<std::int64_t>(left);
    const vex::Text* text = timeText.Get();
    out["text"] = text ? nlohmann::ordered_json(text->text()) : nullptr;
    return out;
}

}  // namespace vexgame
