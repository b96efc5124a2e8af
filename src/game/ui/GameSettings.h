#pragma once
// GameSettings: the settings panel behind the HUD's gear button. It pauses the game while
// open (and gives back the speed it had, double speed included), switches music and sound
// on and off (the "Music" and "Sound" keys: 1 is on, anything else off), opens the privacy
// page, and opens a support mail pre-filled with the program, device and progress details.
// The page and mail addresses are deployment settings (assets/settings.json). When the
// desktop has no browser or mail program for them, a short note in the panel says so and
// shows the address instead, for a few seconds.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/DeviceInfo.h"

namespace vex {
class Button;
class GameObject;
class Sprite;
class Text;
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
    // The note shown when an address could not be opened, and the keyboard's help that it
    // stands in for meanwhile.
    vex::Ref<vex::Text> linkNote;
    vex::Ref<vex::GameObject> keysHelp;
    static constexpr float kLinkNoteSeconds = 5.0f;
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
    static constexpr std::string_view kNoBrowserNote = "No web browser to open the page. It is at:";
    static constexpr std::string_view kNoMailNote = "No mail program to write with. Write to:";

protected:
    void Start() override;
    void Update() override;

private:
    enum class Link { None, Privacy, Mail };
    void ShowSwitch(vex::Button* button, bool on);
    // The note for an address of `link` that could not be opened.
    void ShowLinkNote(Link link);
    void HideLinkNote();
    bool open_ = false;
    Link lastLink_ = Link::None;
    float linkNoteHideAt_ = -1;
};

}  // namespace vexgame
