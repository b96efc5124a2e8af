#pragma once
// WebLoop: the game's frame loop in the browser. The page calls the game once per display
// frame (requestAnimationFrame) instead of the game looping and sleeping, so nothing here
// ever waits. It also carries the page's life to the game: the tab hidden or shown is the
// application's pause and resume, the page going away is a quit; and it copies the data
// folder to the browser's lasting storage after every save. Only the browser build has it.
#include <functional>

namespace vex {

class WebLoop {
public:
    // The drawing size the page chose for its canvas (the viewport's shape at the device's
    // pixel density, within the game's largest screen).
    static void ScreenSize(int& width, int& height);
    // Hands the frames to the browser and returns to it; `finish` runs once after the game
    // has closed (its saves are copied to lasting storage after it).
    static void Run(std::function<void()> finish);
};

}  // namespace vex
