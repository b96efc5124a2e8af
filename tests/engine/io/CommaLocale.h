#pragma once
// Puts the C library's numbers under a locale whose decimal mark is "," while it lives, and
// puts the earlier one back afterwards. When the machine has no such locale installed, one is
// compiled into a temporary folder with localedef.
#include "engine/io/ScopedEnv.h"
#include "engine/io/TempDir.h"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace vex::test {

class ScopedCommaLocale {
public:
    ScopedCommaLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        if (!active_ &&
            std::system(("localedef -i de_DE -f UTF-8 " + (dir_ / "de_DE.UTF-8") + " >/dev/null 2>&1").c_str()) == 0) {
            locPath_.emplace("LOCPATH", dir_.path().c_str());
            active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        }
    }
    ~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // Whether the comma locale is in force.
    bool active() const { return active_; }

private:
    std::string before_;
    TempDir dir_;
    std::optional<ScopedEnv> locPath_;
    bool active_ = false;
};

}  // namespace vex::test
