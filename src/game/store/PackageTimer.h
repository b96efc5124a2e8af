#pragma once
// PackageTimer: a free package whose countdown runs on game time only (it stands still at a
// pause and while the program is closed). What is left is kept under its preference key as
// remaining seconds, 0 once the countdown has ended; collecting pays the prize and starts a
// full period again, stored as one.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class Text;
}  // namespace vex

namespace vexgame {

class DailyGiftController;
class StoreController;

class PackageTimer : public vex::Component {
public:
    vex::Ref<StoreController> storeController;
    // The period in seconds of game time.
    float seconds = 1800;
    std::string timerPrefsKey;
    // The timer sets its button itself.
    bool selfControl = true;
    bool isCoin = true;
    int value = 0;
    vex::Ref<vex::Button> collectButton;
    // The collect button's caption, recoloured as the button changes (optional).
    vex::Ref<vex::Text> collectText;
    vex::Ref<DailyGiftController> dailyGiftController;
    // The text on the timer's own object.
    vex::Ref<vex::Text> timerText;
    // Seconds left.
    float packageTimer = 0;
    // The countdown has ended.
    bool isPassive = false;
    // Game time since the scene loaded when packageTimer was last taken from the preferences.
    float activationTime = 0;
    int cachedSeconds = -1;

    // The collect button: pays the prize and starts the period again.
    void Collect();
    // Ready to collect.
    bool GetPackageState();
    // The same, asked without touching the countdown.
    bool ReadyNow() const;
    void SetTimer();
    void CheckButtonState();
    nlohmann::ordered_json Dump() const;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float Stored() const;
    bool cachedButtonState_ = false;
};

}  // namespace vexgame
