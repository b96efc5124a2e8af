#include "engine/app/WindowWatch.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include <SDL_syswm.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace vex {
namespace {

bool g_gone = false;
bool g_watching = false;

#if defined(SDL_VIDEO_DRIVER_X11)
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using IoErrorHandler = int (*)(Display*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

Window g_xWindow = 0;
ErrorHandler g_previous = nullptr;
SetErrorHandler g_setHandler = nullptr;
IoErrorHandler g_previousIo = nullptr;
SetIoErrorHandler g_setIoHandler = nullptr;

// An X error about the game's window (or any window or drawable: the game has one) means
// the window was destroyed under it; everything else goes to the handler that was there.
int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable ||
        (g_xWindow != 0 && error->resourceid == g_xWindow)) {
        g_gone = true;
        return 0;
    }
    return g_previous ? g_previous(display, error) : 0;
}

// The connection to the desktop is gone (the window's program was killed from the
// desktop) and the X library cannot go on, so the game closes as the player would (the quit
// handlers save) and ends here, without the shutdown that would talk to the lost display.
// The preference keys are already on disk: every change is written when it is made.
[[noreturn]] int OnXConnectionLost(Display*) {
    Log::Warning("The connection to the display was lost: closing the game.");
    App::Get().Quit();
    Log::CloseFile();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

// SDL opens the X library at run time; the game opens the same library the same way (so
// a build without X still links), before SDL does: SDL then keeps the game's handlers as
// the ones to put back when it closes the display.
void* g_x11 = nullptr;

void* FindX11(const char* symbol) {
    if (!g_x11) {
        for (const char* name : {"libX11.so.6", "libX11.so"})
            if ((g_x11 = dlopen(name, RTLD_LAZY)) != nullptr) break;
    }
    return g_x11 ? dlsym(g_x11, symbol) : nullptr;
}
#endif

}  // namespace

void WindowWatch::Prepare() {
    g_gone = false;
    g_watching = true;
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && *driver && SDL_strcasecmp(driver, "x11") != 0) return;
    g_setHandler = reinterpret_cast<SetErrorHandler>(FindX11("XSetErrorHandler"));
    if (g_setHandler) g_previous = g_setHandler(OnXError);
    g_setIoHandler = reinterpret_cast<SetIoErrorHandler>(FindX11("XSetIOErrorHandler"));
    if (g_setIoHandler) g_previousIo = g_setIoHandler(OnXConnectionLost);
#endif
}

void WindowWatch::Start(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_xWindow = info.info.x11.window;
    // The desktop's own notes about the window (its destruction among them) come as events.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

void WindowWatch::Stop() {
    if (!g_watching) return;
    g_watching = false;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (g_setHandler) g_setHandler(g_previous);
    if (g_setIoHandler) g_setIoHandler(g_previousIo);
    g_setHandler = nullptr;
    g_previous = nullptr;
    g_setIoHandler = nullptr;
    g_previousIo = nullptr;
    if (g_x11) dlclose(g_x11);
    g_x11 = nullptr;
    g_xWindow = 0;
#endif
}

bool WindowWatch::Gone() { return g_gone; }

bool WindowWatch::IsDestroyed(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == g_xWindow) g_gone = true;
    return g_gone;
#else
    (void)event;
    return false;
#endif
}

}  // namespace vex
