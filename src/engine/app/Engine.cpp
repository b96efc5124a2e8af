#include "engine/app/Engine.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/app/App.h"
#include "engine/app/Automation.h"
#include "engine/app/FrameLimiter.h"
#include "engine/app/WindowState.h"
#include "engine/app/WindowWatch.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/services/AddressOpener.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiSystem.h"

namespace vex {
namespace {
EngineConfig g_config;
bool g_started = false;
Connection g_unloadConnection;

// The window: what is kept for next time, whether that still waits to be written (and
// since when), the pace of its frames, and why the application is paused.
WindowState g_window;
bool g_windowDirty = false;
Uint64 g_windowChangedAt = 0;
FrameLimiter g_limiter;
bool g_minimised = false;
bool g_unfocused = false;
// A resize is written once the player has let go of the window's edge for this long.
constexpr Uint64 kWindowSaveDelayMs = 500;

SdlRenderBackend* WindowBackend() {
    auto* b = static_cast<SdlRenderBackend*>(Renderer::backend());
    return b && !g_config.headless && b->window() ? b : nullptr;
}

void SaveWindowNow() {
    if (g_config.rememberWindow && g_windowDirty) g_window.Save();
    g_windowDirty = false;
}

void WindowChanged() {
    g_windowDirty = true;
    g_windowChangedAt = SDL_GetTicks64();
}

// The application is paused while the window is minimised or another window has the focus.
void UpdateFocusPause() {
    const bool away = g_minimised || g_unfocused;
    if (away) Input::CancelTouch(0);  // a press held while switching away is taken back
    App::Get().Pause(away);
}

void ChooseFrameRate(const SdlRenderBackend& b) {
    // With vsync the display paces the frames and the limit never holds a frame back for
    // more than the display's own jitter; it matters where a present does not wait (a
    // minimised window, a renderer that only says it has vsync).
    const int display = b.DisplayRefreshRate() > 0 ? b.DisplayRefreshRate() : 60;
    g_limiter.SetRate(g_config.fps > 0 ? g_config.fps : display);
}

// The keys of the game, from the keyboard's key codes.
bool GameKey(SDL_Keycode code, Key& out) {
    switch (code) {
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_p: out = Key::P; return true;
        case SDLK_f: out = Key::F; return true;
        case SDLK_1: case SDLK_KP_1: out = Key::Digit1; return true;
        case SDLK_2: case SDLK_KP_2: out = Key::Digit2; return true;
        case SDLK_3: case SDLK_KP_3: out = Key::Digit3; return true;
        case SDLK_4: case SDLK_KP_4: out = Key::Digit4; return true;
        default: return false;
    }
}

// A window position in the game's pixels (the letterboxed rectangle); headless runs pass it on.
Vector2 ToGame(float x, float y) {
    if (SdlRenderBackend* b = WindowBackend()) return b->WindowToView(x, y);
    return {x, y};
}

void InstallAutomation() {
    Automation& a = Automation::Get();
    a.touch = [](int x, int y, bool down) {
        Input::InjectTouch(0, Vector2{static_cast<float>(x), static_cast<float>(y)}, down);  // tap: down, then up next frame
    };
    a.key = [](int key) {
        if (key >= 0 && key < static_cast<int>(Key::Count)) Input::FeedKey(static_cast<Key>(key));
    };
    a.wheel = [](int x, int y, float notches) {
        Input::FeedMouse(static_cast<float>(x), static_cast<float>(y), Input::GetMouseButton(0));
        Input::FeedScroll(notches);
    };
    // A script's press is a tap at the button's visible centre: refused, with what is in the
    // way, when a person's finger there would not press it.
    a.pressState = [](GameObject* go, std::string& why) {
        const UiAutomation::Check c = UiAutomation::Inspect(go);
        if (c.verdict == UiAutomation::Verdict::NotAButton) return Automation::Press::NotAButton;
        if (c.ready()) return Automation::Press::Ready;
        why = c.why;
        return Automation::Press::Blocked;
    };
    a.press = [](GameObject* go) { UiAutomation::Press(go); };
    a.screenshot = [](const std::string& path, std::string& why) {
        if (!Renderer::SaveScreenshot(path)) {
            why = "cannot write '" + path + "'";
            return false;
        }
        return true;
    };
    a.activePanels = [] {
        std::vector<std::string> names;
        UiAutomation::ActivePanels(names);
        return names;
    };
}
}  // namespace

bool Engine::Start(const EngineConfig& config, std::string& error) {
    g_config = config;
    if (config.headless) {
        if (!Renderer::InitOffscreen(config.width, config.height)) {
            error = "cannot set up off-screen drawing";
            return false;
        }
    } else {
        WindowWatch::Prepare();
        if (!Renderer::InitWindow(config.title, config.width, config.height, config.fullscreen)) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            WindowWatch::Stop();
            return false;
        }
        auto* b = static_cast<SdlRenderBackend*>(Renderer::backend());
        WindowWatch::Start(b->window());
        g_window = WindowState{config.width, config.height, config.fullscreen};
        g_windowDirty = false;
        g_minimised = g_unfocused = false;
        ChooseFrameRate(*b);
        Log::Info("Window: " + std::to_string(config.width) + "x" + std::to_string(config.height) +
                  (config.fullscreen ? " fullscreen" : "") + ", drawn by " + b->rendererName() +
                  (b->vsync() ? " with vsync" : " without vsync") + ", at most " + std::to_string(g_limiter.rate()) +
                  " frames a second");
    }
    Audio::Init(config.headless);
    // A headless run never hands an address to the desktop (a script pressing the support
    // mail button must not open a mail program on the machine).
    if (config.headless) AddressOpener::Set(std::make_unique<RecordingAddressOpener>());
    // With a sound device every clip is synthesised now, not mid-battle; without one a
    // clip is made only if something asks about it.
    if (Audio::recorder() == nullptr) AudioLibrary::Shared().SynthesiseAll();

    App& app = App::Get();
    // Colliders follow their objects before touches are matched against them...
    app.AddInputHook([] { Physics2D::SyncTransforms(); });
    // ...then touches are advanced and routed (interface first, then world), and the
    // interface draws over the world.
    UiSystem::Install();
    app.AddAfterFixedStepHook([] { Physics2D::SyncTransforms(); });
    app.AddTweenHook([](float scaled, float unscaled) { Tweens::Update(scaled, unscaled); });
    app.AddDrawHook([] { Renderer::DrawFrame(); });
    // Keys that wait for their moment are stored at most a second after they changed.
    app.AddEndOfFrameHook([] { Prefs::FlushIfDue(); });
    // Tweens of the unloaded scene die with their objects; unlinked ones are dropped too.
    g_unloadConnection = SceneManager::sceneUnloaded().Connect([] { Tweens::KillUnlinked(); });
    InstallAutomation();
    g_started = true;
    return true;
}

void Engine::Stop() {
    if (!g_started) return;
    g_started = false;
    SaveWindowNow();
    g_unloadConnection.Disconnect();
    Tweens::KillAll();
    App::Get().Reset();
    Automation::Get() = Automation{};
    UiSystem::Reset();
    Audio::Shutdown();
    Renderer::Shutdown();
    WindowWatch::Stop();  // after the window is gone: errors about it are expected until then
}

void Engine::ToggleFullscreen() {
    SdlRenderBackend* b = WindowBackend();
    const bool on = b && !b->fullscreen();
    if (!b || !b->SetFullscreen(on)) return;
    // Back in the window, the size it had before; a desktop without a window manager would
    // otherwise keep the whole screen's size.
    if (!on) {
        SDL_SetWindowSize(b->window(), g_window.width, g_window.height);
        b->RefreshWindowSize();
    }
    g_window.fullscreen = b->fullscreen();
    WindowChanged();
    SaveWindowNow();  // a choice, not a drag: kept at once
}

int Engine::frameRate() { return g_limiter.rate(); }

void Engine::WaitForNextFrame() {
    using Clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    const double wait = g_limiter.SleepAfterFrame(now);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

bool Engine::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;  // a held key counts once
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (e.key.keysym.sym == SDLK_F11 ||
                    (alt && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))) {
                    ToggleFullscreen();
                    break;
                }
                Key key{};
                if (!alt && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) == 0 && GameKey(e.key.keysym.sym, key))
                    Input::FeedKey(key);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    float notches = e.wheel.preciseY;
                    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                    Input::FeedScroll(notches);
                }
                break;
            case SDL_SYSWMEVENT:
                if (WindowWatch::IsDestroyed(e)) return false;  // destroyed from outside: a close
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    const Vector2 p = ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    Input::FeedMouse(p.x, p.y, e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    const Vector2 p = ToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    Input::FeedMouse(p.x, p.y, (e.motion.state & SDL_BUTTON_LMASK) != 0);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Touch screens report 0..1 of the window; finger 0 stays the mouse, so real
                // fingers start at 1.
                Vector2 p{e.tfinger.x, e.tfinger.y};
                if (SdlRenderBackend* b = WindowBackend()) {
                    int w = 0, h = 0;
                    b->WindowSize(w, h);
                    p = ToGame(p.x * static_cast<float>(w), p.y * static_cast<float>(h));
                } else {
                    p = {p.x * static_cast<float>(Renderer::screenWidth()), p.y * static_cast<float>(Renderer::screenHeight())};
                }
                int id = 1 + static_cast<int>(e.tfinger.fingerId % (Input::kMaxFingers - 1));
                Input::InjectTouch(id, p, e.type != SDL_FINGERUP);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: return false;
                    case SDL_WINDOWEVENT_MINIMIZED: g_minimised = true; UpdateFocusPause(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: g_minimised = false; UpdateFocusPause(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: g_unfocused = true; UpdateFocusPause(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: g_unfocused = false; UpdateFocusPause(); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (SdlRenderBackend* b = WindowBackend()) {
                            b->RefreshWindowSize();
                            if (!b->fullscreen()) {
                                b->WindowSize(g_window.width, g_window.height);
                                WindowChanged();
                            }
                        }
                        break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    if (g_windowDirty && SDL_GetTicks64() - g_windowChangedAt >= kWindowSaveDelayMs) SaveWindowNow();
    return !WindowWatch::Gone();
}

void Engine::Present() { Renderer::Present(); }
const EngineConfig& Engine::config() { return g_config; }

}  // namespace vex
