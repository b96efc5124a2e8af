#include "engine/app/Engine.h"

#include <SDL.h>

#include "engine/app/App.h"
#include "engine/app/Automation.h"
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

void InstallAutomation() {
    Automation& a = Automation::Get();
    a.touch = [](int x, int y, bool down) {
        Input::InjectTouch(0, Vector2{static_cast<float>(x), static_cast<float>(y)}, down);  // tap: down, then up next frame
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
        if (!Renderer::InitWindow(config.title, config.width, config.height)) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            WindowWatch::Stop();
            return false;
        }
        WindowWatch::Start(static_cast<SdlRenderBackend*>(Renderer::backend())->window());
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
    g_unloadConnection.Disconnect();
    Tweens::KillAll();
    App::Get().Reset();
    Automation::Get() = Automation{};
    UiSystem::Reset();
    Audio::Shutdown();
    Renderer::Shutdown();
    WindowWatch::Stop();  // after the window is gone: errors about it are expected until then
}

bool Engine::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_SYSWMEVENT:
                if (WindowWatch::IsDestroyed(e)) return false;  // destroyed from outside: a close
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    Input::FeedMouse(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                     e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::FeedMouse(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                     (e.motion.state & SDL_BUTTON_LMASK) != 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Touch screens report 0..1; finger 0 stays the mouse, so real fingers start at 1.
                Vector2 p{e.tfinger.x * static_cast<float>(Renderer::screenWidth()),
                          e.tfinger.y * static_cast<float>(Renderer::screenHeight())};
                int id = 1 + static_cast<int>(e.tfinger.fingerId % (Input::kMaxFingers - 1));
                Input::InjectTouch(id, p, e.type != SDL_FINGERUP);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) App::Get().Pause(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) App::Get().Pause(false);
                break;
            default: break;
        }
    }
    return !WindowWatch::Gone();
}

void Engine::Present() { Renderer::Present(); }
const EngineConfig& Engine::config() { return g_config; }

}  // namespace vex
