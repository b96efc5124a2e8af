#pragma once
// DeviceInfo: what the game may tell its support about the machine it runs on: the
// program's version, the system language's name, the device model and the operating
// system. On the desktop the model comes from the firmware's product name when the system
// shows it ("Desktop" otherwise) and the language from the locale variables. The settings
// panel's support mail carries these; tests fill the record themselves.
#include <string>
#include <string_view>

namespace vex {

struct DeviceInfo {
    std::string appVersion;
    std::string systemLanguage;
    std::string deviceModel;
    std::string operatingSystem;

    // The facts of this machine and program.
    static DeviceInfo Current();
    // The English name of a locale's language ("en_GB.UTF-8" -> "English"); "Unknown"
    // for an empty, "C" or unlisted locale.
    static std::string LanguageName(std::string_view locale);
};

}  // namespace vex
