// What the machine tells the support mail: the program's version, a language name from the
// locale, and a model and system that are never empty.
#include <gtest/gtest.h>

#include "engine/services/DeviceInfo.h"

namespace vex {
namespace {

TEST(DeviceInfoTest, LanguageNamesComeFromTheLocalesLanguageCode) {
    struct Case {
        const char* locale;
        const char* name;
    };
    const Case cases[] = {
        {"en_GB.UTF-8", "English"}, {"de_DE", "German"}, {"pt_BR.UTF-8", "Portuguese"}, {"tr", "Turkish"},
        {"ZH_cn", "Chinese"},       {"C", "Unknown"},    {"POSIX", "Unknown"},           {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceInfo::LanguageName(c.locale), c.name) << c.locale;
}

TEST(DeviceInfoTest, TheCurrentMachineIsDescribed) {
    const DeviceInfo info = DeviceInfo::Current();
    EXPECT_EQ(info.appVersion, VEXMOOR_VERSION);
    EXPECT_FALSE(info.systemLanguage.empty());
    EXPECT_FALSE(info.deviceModel.empty());
    EXPECT_FALSE(info.operatingSystem.empty());
}

}  // namespace
}  // namespace vex
