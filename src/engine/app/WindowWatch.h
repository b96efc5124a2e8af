#pragma once
// WindowWatch: notices when the game's window is taken away from outside (another program
// destroys it, or the desktop's connection goes) rather than closed with its close button,
// so the frame loop can end the game as a close: the quit handlers run and the records are
// saved. The engine starts it with the window and asks it every frame.
#include <SDL.h>

namespace vex {

class WindowWatch {
public:
    // Before the window opens: takes over the X library's error handlers (X11 desktops;
    // elsewhere only the close events count).
    static void Prepare();
    // Watches the window once it is open.
    static void Start(SDL_Window* window);
    // Stops watching, after the window and the display have been closed.
    static void Stop();
    // True once the window is gone: destroyed, or the desktop refused it as a bad window.
    static bool Gone();
    // Looks at one event: true when it tells that the window was destroyed.
    static bool IsDestroyed(const SDL_Event& event);
};

}  // namespace vex
