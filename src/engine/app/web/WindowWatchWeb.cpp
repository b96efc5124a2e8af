// WindowWatch in the browser: the canvas cannot be taken away from outside the way a desktop
// window can; the page's own closing reaches the game through WebLoop (pagehide).
#include "engine/app/WindowWatch.h"

namespace vex {

void WindowWatch::Prepare() {}
void WindowWatch::Start(SDL_Window*) {}
void WindowWatch::Stop() {}
bool WindowWatch::Gone() { return false; }
bool WindowWatch::IsDestroyed(const SDL_Event&) { return false; }

}  // namespace vex
