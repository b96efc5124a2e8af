#pragma once
// Engine: starts and stops the platform modules (drawing, sound, input, interface, tweens,
// physics) around the frame loop, for a window or for a headless run, and pumps the
// window's events. The command line calls it; tests start only what they need.
#include <string>

namespace vex {

struct EngineConfig {
    bool headless = true;
    int width = 1080;
    int height = 1920;
    std::string title = "Vexmoor";
};

class Engine {
public:
    // False with a reason when a module cannot start.
    static bool Start(const EngineConfig& config, std::string& error);
    static void Stop();
    // Window runs: reads pending window events into the input module; false once the
    // player closed the window.
    static bool PumpEvents();
    // Window runs: shows the frame that was just drawn.
    static void Present();
    static const EngineConfig& config();
};

}  // namespace vex
