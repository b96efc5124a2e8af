#pragma once
// SettingsBuilder: the contents of the settings panel (the music and sound switches, the
// privacy page and support mail buttons) and the GameSettings that runs it, opened and
// closed by the panel's buttons.
namespace vex {
class Button;
class GameObject;
class Transform;
}  // namespace vex

namespace vexgame {

class GameSettings;

// Fills `body` (the panel window's parchment) and wires the open and close buttons.
GameSettings* BuildSettingsContents(vex::GameObject* settingsPanel, vex::Transform* body, vex::Button* openButton,
                                    vex::Button* closeButton);

}  // namespace vexgame
