/*
 * Runs the settings panel: the pause, the two audio switches, and the privacy page and support
 * mail links. A switch press stores the flipped preference first, then a check method reads it
 * back for both the button's picture and the audio, so the stored key decides both. Opening a link
 * can fail at once or in a later frame; either way the same note appears, and Update takes it away
 * again. The links need ReadDeploymentSettings to have filled their addresses, which Start does
 * not do.
 */
#include "game/ui/GameSettings.h"

#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundAndMusic.h"
#include "game/run/Constants.h"

namespace vexgame {
namespace {

bool IsOn(std::string_view key) { return vex::Prefs::GetInt(key) == 1; }

// Flips a switch key: 1 becomes 0, anything else (0, or a value a damaged save left) 1.
int Toggled(std::string_view key) {
    const int value = IsOn(key) ? 0 : 1;
    vex::Prefs::SetInt(key, value);
    return value;
}

// A missing or non-string value gives an empty string, which PrivacyPolicy and ContactUs take as
// nothing to open.
std::string SettingText(const nlohmann::ordered_json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) {
        vex::Log::Warning(std::string("Settings panel: no \"") + key + "\" in the settings file.");
        return {};
    }
    return it->get<std::string>();
}

}  // namespace

void GameSettings::Start() {
    CheckSound();
    CheckMusic();
    if (vex::GameObject* restore = restoreButton.Get()) restore->SetActive(false);
}

// When the settings cannot be read, both addresses keep the values they had.
void GameSettings::ReadDeploymentSettings() {
    std::optional<nlohmann::ordered_json> json = vex::Json::ReadSettings("Settings panel");
    if (!json) return;
    privacyPolicyUrl = SettingText(*json, "privacyPolicyUrl");
    supportMail = SettingText(*json, "supportMail");
}

void GameSettings::SetSettingsPanelState(bool open) {
    vex::Haptics::Get().LightImpact();
    if (vex::GameObject* panel = settingsPanel.Get()) panel->SetActive(open);
    // Only a real change touches the speed: a second "open" must not take the paused speed
    // for the one to give back.
    if (open == open_) return;
    // Starts false, so a close without an earlier open returns above and leaves the running speed
    // alone.
    open_ = open;
    if (open) {
        // Saved before the zero is written, or closing would give back 0 and the game would stay
        // paused. At double speed: 2 is saved, 0 set, and closing sets 2 again.
        cachedTimeScale = vex::Time::timeScale();
        vex::Time::SetTimeScale(0);
    } else {
        vex::Time::SetTimeScale(cachedTimeScale);
    }
}

void GameSettings::ShowSwitch(vex::Button* button, bool on) {
    if (!button) return;
    vex::Image* image = button->gameObject()->GetComponent<vex::Image>();
    if (!image) return;
    // A sprite that was not assigned leaves the button's present picture in place.
    if (vex::Sprite* sprite = on ? switchSpriteON : switchSpriteOFF) image->SetSprite(sprite);
}

void GameSettings::CheckMusic() {
    ShowSwitch(musicButton.Get(), IsOn(Constants::music));
    if (SoundAndMusic::instance) SoundAndMusic::instance->CheckMusicSettings();
}

void GameSettings::CheckSound() {
    ShowSwitch(soundButton.Get(), IsOn(Constants::sound));
    if (SoundAndMusic::instance) SoundAndMusic::instance->CheckSoundSettings();
}

void GameSettings::ChangeMusicSetting() {
    Toggled(Constants::music);
    CheckMusic();
}

void GameSettings::ChangeSoundSetting() {
    const int value = Toggled(Constants::sound);
    vex::Log::Info("Sound : " + std::to_string(value));
    CheckSound();
}

void GameSettings::PrivacyPolicy() {
    if (privacyPolicyUrl.empty()) {
        vex::Log::Warning("Settings panel: no privacy page address to open.");
        return;
    }
    // Remembered before opening, because a late failure does not say which address it was for;
    // Update uses this to choose the note.
    lastLink_ = Link::Privacy;
    if (!vex::AddressOpener::Get().Open(privacyPolicyUrl)) ShowLinkNote(Link::Privacy);
}

void GameSettings::ShowLinkNote(Link link) {
    vex::Text* note = linkNote.Get();
    if (!note) return;
    const bool page = link == Link::Privacy;
    vex::Log::Warning(page ? "Settings panel: no program opened the privacy page."
                           : "Settings panel: no program opened the support mail.");
    note->SetText(std::string(page ? kNoBrowserNote : kNoMailNote) + "\n" + (page ? privacyPolicyUrl : supportMail));
    note->gameObject()->SetActive(true);
    if (vex::GameObject* help = keysHelp.Get()) help->SetActive(false);
    // Counted in unscaled time, as the open panel holds the game's speed at 0. A note shown at
    // 12.0 goes at the first Update from 17.0 on; showing it again starts the five seconds over.
    linkNoteHideAt_ = vex::Time::unscaledTime() + kLinkNoteSeconds;
}

void GameSettings::HideLinkNote() {
    // Negative means no note is waiting to be hidden, so Update skips the check.
    linkNoteHideAt_ = -1;
    if (vex::Text* note = linkNote.Get()) note->gameObject()->SetActive(false);
    if (vex::GameObject* help = keysHelp.Get()) help->SetActive(true);
}

void GameSettings::Update() {
    // The desktop may give up on an address a moment after taking it.
    if (lastLink_ != Link::None && vex::AddressOpener::Get().TakeLateFailure()) ShowLinkNote(lastLink_);
    if (linkNoteHideAt_ >= 0 && vex::Time::unscaledTime() >= linkNoteHideAt_) HideLinkNote();
}

std::string GameSettings::SupportMailBody() const {
    const std::string end = "\r\n";
    std::string body;
    body += "Description : " + end;
    body += "Version : " + device.appVersion + end;
    body += "System Language : " + device.systemLanguage + end;
    body += "Device Type : " + device.deviceModel + end;
    body += "OS_Version : " + device.operatingSystem + end;
    body += "Record : " + std::to_string(vex::Prefs::GetInt(Constants::lastReachedWave)) + end;
    body += "Current Wave : " + std::to_string(vex::Prefs::GetInt(Constants::waveIndex));
    return body;
}

std::string GameSettings::SupportMailAddress() const {
    // Subject and body are escaped so that a "&" or a line break in a device detail cannot cut the
    // address short; the support address itself goes in as configured.
    return "mailto:" + supportMail + "?subject=" + MyEscapeURL(kMailSubject) + "&body=" + MyEscapeURL(SupportMailBody());
}

void GameSettings::ContactUs() {
    if (supportMail.empty()) {
        vex::Log::Warning("Settings panel: no support mail address to write to.");
        return;
    }
    lastLink_ = Link::Mail;
    if (!vex::AddressOpener::Get().Open(SupportMailAddress())) ShowLinkNote(Link::Mail);
    vex::Log::Info("ContactUs");
}

std::string GameSettings::MyEscapeURL(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // A byte becomes at most three characters, so the string never has to grow in the loop.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // A plain char may be negative for bytes from 0x80 up, which isalnum does not accept and
        // which would give a negative index into kDigits.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out.push_back(ch);
        } else if (c == ' ') {
            out += "%20";  // form encoding's "+" is read as a plus by mail programs
        } else {
            out.push_back('%');
            // High half first, then low: carriage return, 0x0D, gives "%0D", and a two-byte UTF-8
            // letter such as C3 A9 gives "%C3%A9".
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 15]);
        }
    }
    return out;
}

}  // namespace vexgame
