#pragma once
// GameSettings: the settings panel behind the HUD's gear button. It pauses the game while
// open (and gives back the speed it had, double speed included), switches music and sound
// on and off (the "Music" and "Sound" keys: 1 is on, anything else off), opens the privacy
// page, and opens a support mail pre-filled with the program, device and progress details.
// The page and mail addresses are deployment settings (assets/settings.json).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/DeviceInfo.h"

namespace vex {
class Button;
class GameObject;
class Sprite;
}  // namespace vex

namespace vexgame {

class GameSettings : public vex::Component {
public:
    vex::Ref<vex::GameObject> settingsPanel;
    // Switches: the image on each shows switchSpriteON or switchSpriteOFF.
    vex::Ref<vex::Button> musicButton, soundButton;
    vex::Sprite* switchSpriteON = nullptr;
    vex::Sprite* switchSpriteOFF = nullptr;
    // Hidden at start-up.
    vex::Ref<vex::GameObject> restoreButton;
    // The game's speed before the panel paused it.
    float cachedTimeScale = 1.0f;
    // Deployment settings.
    std::string privacyPolicyUrl;
    std::string supportMail;
    // What the support mail tells about the machine.
    vex::DeviceInfo device = vex::DeviceInfo::Current();

    // Opens (pausing the game) or closes (resuming it) the panel.
    void SetSettingsPanelState(bool open);
    void ChangeMusicSetting();
    void ChangeSoundSetting();
    // Shows the stored switch and lets the audio apply it.
    void CheckMusic();
    void CheckSound();
    void PrivacyPolicy();
    void ContactUs();
    // "mailto:" + support address + "?subject=" + subject + "&body=" + body, escaped.
    std::string SupportMailAddress() const;
    // The mail's body: one "Name : value" line per detail, ended by CR LF but the last.
    std::string SupportMailBody() const;
    // Form-URL encoding in UTF-8 with every space written as "%20", never "+".
    static std::string MyEscapeURL(std::string_view text);

    // Reads "privacyPolicyUrl" and "supportMail" from assets/settings.json ("" when absent).
    void ReadDeploymentSettings();

    static constexpr std::string_view kMailSubject = "Vexmoor";

protected:
    void Start() override;

private:
    void ShowSwitch(vex::Button* button, bool on);
    bool open_ = false;
};

}  // namespace vexgame
