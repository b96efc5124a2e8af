#pragma once
// Automation: what the headless runner needs from the interface, input and drawing modules,
// filled in when those modules start (so the runner itself knows none of them).
#include <functional>
#include <string>
#include <vector>

namespace vex {

class GameObject;

struct Automation {
    enum class Press { NotAButton, Ready, Blocked };
    // Touch 0 at screen pixel (x, y), down or up.
    std::function<void(int x, int y, bool down)> touch;
    // A key press (a Key's number), as the window's keyboard would give it.
    std::function<void(int key)> key;
    // The pointer moves to screen pixel (x, y) and the wheel turns by `notches` there.
    std::function<void(int x, int y, float notches)> wheel;
    // Whether the object is a button that can be pressed now; `why` says what stops it.
    std::function<Press(GameObject*, std::string& why)> pressState;
    // Presses the button as a tap on it would.
    std::function<void(GameObject*)> press;
    // Draws the current frame and writes it as a PNG; false with a reason on failure.
    std::function<bool(const std::string& path, std::string& why)> screenshot;
    // Names of the active top-level interface panels.
    std::function<std::vector<std::string>()> activePanels;

    static Automation& Get();
};

}  // namespace vex
