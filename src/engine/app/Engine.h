#pragma once
// Engine: starts and stops the platform modules (drawing, sound, input, interface, tweens,
// physics) around the frame loop, for a window or for a headless run, and pumps the
// window's events. The command line calls it; tests start only what they need.
#include <string>

namespace vex {

struct EngineConfig {
    bool headless = true;
    // Headless: the frame's size. Window: the window's size outside fullscreen.
    int width = 1080;
    int height = 1920;
    std::string title = "Vexmoor";
    // Window runs: open on the whole desktop.
    bool fullscreen = false;
    // Window runs: keep the size and the fullscreen choice in the data folder for next time.
    bool rememberWindow = false;
    // Window runs: frames per second to hold to; 0 follows the display.
    int fps = 0;
};

class Engine {
public:
    // False with a reason when a module cannot start.
    static bool Start(const EngineConfig& config, std::string& error);
    static void Stop();
    // Window runs: reads pending window events into the input module; false once the
    // player closed the window. F11 and Alt+Enter switch fullscreen; losing the focus or
    // being minimised pauses the application as a phone switching away does, and coming
    // back resumes it.
    static bool PumpEvents();
    // Window runs: shows the frame that was just drawn.
    static void Present();
    // Window runs: waits until the next frame is due (the display's pace, or the set rate).
    static void WaitForNextFrame();
    // Window runs: switches between the window and fullscreen, and remembers the choice.
    static void ToggleFullscreen();
    // Window runs: the frame rate the loop holds to (0 before the window opens).
    static int frameRate();
    static const EngineConfig& config();
};

}  // namespace vex
