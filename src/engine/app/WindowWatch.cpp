#include "engine/app/WindowWatch.h"

#include <dlfcn.h>

#include <SDL_syswm.h>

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

Window g_xWindow = 0;
ErrorHandler g_previous = nullptr;
SetErrorHandler g_setHandler = nullptr;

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

// SDL opens the X library at run time; the game reaches it the same way, so a build
// without X still links.
SetErrorHandler FindSetErrorHandler() {
    for (const char* name : {"libX11.so.6", "libX11.so"}) {
        if (void* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {
            void* symbol = dlsym(library, "XSetErrorHandler");
            dlclose(library);
            if (symbol) return reinterpret_cast<SetErrorHandler>(symbol);
        }
    }
    return nullptr;
}
#endif

}  // namespace

void WindowWatch::Start(SDL_Window* window) {
    g_gone = false;
    g_watching = true;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    g_xWindow = info.info.x11.window;
    g_setHandler = FindSetErrorHandler();
    if (g_setHandler) g_previous = g_setHandler(OnXError);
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
    g_setHandler = nullptr;
    g_previous = nullptr;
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
