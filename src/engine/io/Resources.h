#pragma once
// The authored content folder assets/ (sprites, fonts, XML level tables, content records).
// Found once, on first use: $VEXMOOR_ASSETS_DIR when set (and then only there), else next
// to the running program (<exe dir>/assets, <exe dir>/../assets,
// <exe dir>/../share/vexmoor/assets), else the source tree's assets folder. Asset names are
// relative paths with "/" between folders and never climb out of the folder.
// Used from the main thread.
#include <optional>
#include <string>
#include <string_view>

namespace vex {

class Resources {
public:
    // The assets folder; empty when none was found.
    static const std::string& Root();
    // False when no assets folder exists: the command line reports it and exits with 2.
    static bool Found();
    // One line for the player saying where the assets folder was looked for.
    static std::string NotFoundMessage();
    // Forgets the folder found, so the next call looks again (after the environment changed).
    static void Reset();

    // A text asset by name without extension ("XML/PowerUps/Meteor"): tries name.xml,
    // name.json, name.txt, then the name as given. Nothing (logged) when absent or refused.
    static std::optional<std::string> LoadText(std::string_view name);
    // The full path of an asset ("sprites/tower.svg") for other loaders; empty (logged) when
    // the name is refused or no assets folder was found.
    static std::string PathOf(std::string_view relative);

    // True for a relative name with no ".." segment, no leading "/" and no NUL.
    static bool IsValidName(std::string_view name);
};

}  // namespace vex
