/*
 * Gathers a snapshot of the program and the machine as display strings, with fallback texts for
 * the language, model and operating system. Current takes a locale from the environment, turns it
 * into an English language name through a fixed table, and reads the model and system from Linux's
 * sysfs and uname. Nothing is cached, so each call reads them again.
 */
#include "engine/services/DeviceInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace vex {
namespace {

struct LanguageEntry {
    std::string_view code;
    std::string_view name;
};
constexpr LanguageEntry kLanguages[] = {
    {"ar", "Arabic"},  {"cs", "Czech"},     {"da", "Danish"},    {"de", "German"},     {"el", "Greek"},
    {"en", "English"}, {"es", "Spanish"},   {"fi", "Finnish"},   {"fr", "French"},     {"he", "Hebrew"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},  {"ko", "Korean"},
    {"nb", "Norwegian"}, {"nl", "Dutch"},   {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"}, {"ru", "Russian"},  {"sk", "Slovak"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"}, {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

std::string_view LocaleFromEnvironment() {
    // The order follows POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A
    // variable set to nothing counts as unset and the next one is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

std::string DeviceInfo::LanguageName(std::string_view locale) {
    size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    // Only the leading letters count, in lower case: "PT_br" gives "pt" and finds Portuguese,
    // while "C" gives "c", which no entry has.
    std::string code;
    for (size_t i = 0; i < end; ++i) code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i]))));
    for (const LanguageEntry& entry : kLanguages)
        if (entry.code == code) return std::string(entry.name);
    return "Unknown";
}

DeviceInfo DeviceInfo::Current() {
    DeviceInfo info;
#ifdef VEXMOOR_VERSION
    info.appVersion = VEXMOOR_VERSION;
#endif
    info.systemLanguage = LanguageName(LocaleFromEnvironment());
    std::string model;
    // When the file cannot be opened, or its first line is blank, model ends up empty and
    // "Desktop" is used.
    if (std::ifstream product("/sys/devices/virtual/dmi/id/product_name"); product) std::getline(product, model);
    model = Trimmed(model);
    info.deviceModel = model.empty() ? "Desktop" : model;
    utsname names{};
    if (uname(&names) == 0) info.operatingSystem = std::string(names.sysname) + " " + names.release;
    else info.operatingSystem = "Unknown";
    return info;
}

}  // namespace vex
