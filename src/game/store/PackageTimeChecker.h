#pragma once
// PackageTimeChecker: a free package on the store's pages that can be collected once per
// period (a coin package, a gem package, the daily gift). It keeps the moment of its last
// collection under its own preference key, as UTC text to the second ("2026-12-25T21:20:11Z"),
// and compares it with the trusted time the TimeChecker reports, so moving the computer's
// clock opens nothing early. While it waits it counts down HH:MM:SS on real time; when the
// period has passed it shows "FREE", lights its badge and counts for the store's badges.
//
// The time it stores is the trusted time of the last report plus the seconds the trusted
// clock counted since, never the computer's clock. A collection and its prize are stored as
// one; the daily gift's prize is dealt by its DailyGiftController.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class GameObject;
class Text;
}  // namespace vex

namespace vexgame {

class DailyGiftController;
class StoreController;

class PackageTimeChecker : public vex::Component {
public:
    vex::Ref<StoreController> storeController;
    // The preference key of the last collection time; distinct per package.
    std::string packagePrefsKey;
    // The period in seconds.
    int maxSeconds = 86400;
    // The last collection (or, once ready, the trusted time at which it became ready);
    // nothing: never collected. Seconds since 1970, UTC.
    std::optional<std::int64_t> lastRewardTime;
    // The trusted time of the last report, advanced on collection.
    std::int64_t currentTime = 0;
    bool rewardCanBeEarned = false;
    // Seconds left while waiting.
    double remaningSeconds = 0;
    // Shown until the trusted time has arrived.
    vex::Ref<vex::GameObject> noConnectionObject;
    vex::Ref<vex::Button> collectButton;
    // The countdown HH:MM:SS, or "FREE".
    vex::Ref<vex::Text> timeText;
    // The collect button's caption, recoloured by the shared sprite map.
    vex::Ref<vex::Text> collectText;
    // The countdown's frame (optional) and the package's own badge.
    vex::Ref<vex::GameObject> timerObject;
    vex::Ref<vex::GameObject> notifyObject;
    // Set for the daily gift package only.
    vex::Ref<DailyGiftController> dailyGiftController;
    // The prize: coins (else gems); for a coin package 0 means the store's coin gift.
    bool isCoin = true;
    int value = 0;
    // The saved time has been read.
    bool startFlag = false;
    // The trusted clock's reading when currentTime was last set or advanced.
    float lastSaveLastRewardTime = 0;
    // Trusted now minus lastRewardTime at the last check, in seconds.
    std::int64_t timeDifference = 0;
    bool cachedButtonState = false;
    bool timerIsActive = false;
    int cachedSeconds = -1;
    // The trusted clock's reading when the countdown last ran or the package was switched off.
    float activationTime = 0;
    // A trusted time has arrived at least once.
    bool connected = false;

    // A trusted time has arrived.
    void Connected(std::int64_t now);
    // Ready to collect, counting a countdown that ran out while the package was switched off.
    bool GetPackageState();
    // The same readiness, asked quietly (the store's recount and the dump).
    bool ReadyNow() const;
    // The collect button: restarts the period and pays the prize, stored as one.
    void CollectReward();

    void GetSavedLastRewardTime();
    void SaveLastRewardTime();
    void CheckRewardEarnAble();
    void SetRewardState(bool active);

    // Whole seconds as HH:MM:SS (hours above 99 in full).
    static std::string FormatCountdown(std::int64_t seconds);
    // What the dump shows of this package.
    nlohmann::ordered_json Dump() const;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static float Clock();
    // The prize of a package that is not the daily gift.
    void PayPrize();
    // The countdown rewritten when its seconds digit moved.
    void ShowRemaining();
    bool enabledOnce_ = false;
};

}  // namespace vexgame
