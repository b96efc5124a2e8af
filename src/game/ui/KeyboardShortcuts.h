#pragma once
// KeyboardShortcuts: the desktop keyboard's habits, for players at a computer. Every key
// presses a button of the interface exactly as a tap on it would, and only when a finger
// could press it now (nothing covering it, not locked by the tutorial):
//   Escape     the close button of the top-most panel, menu or prompt (the rating prompt's
//              and the tower menu's tap-beside catcher included); with nothing open, the
//              settings button;
//   Space, P   the settings panel's pause: the settings button, or its close button when open;
//   1 to 4     the bottom bar's tabs;
//   F          the double-speed button.
// The game scene puts one on its own object.
#include <string_view>

#include "engine/core/Component.h"

namespace vex {
class GameObject;
}

namespace vexgame {

class KeyboardShortcuts : public vex::Component {
public:
    // What the settings panel lists for the keyboard.
    static constexpr std::string_view kKeysHelp =
        "ESC back   SPACE / P pause   F double speed\n1-4 tabs   WHEEL scroll   F11 fullscreen";

    // The button Escape presses now, or nullptr when none can be pressed.
    static vex::GameObject* EscapeTarget();

protected:
    void Update() override;
};

}  // namespace vexgame
