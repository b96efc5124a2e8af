#include "engine/app/web/WebLoop.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/io/SaveWatch.h"

// Brings in the page-side helpers that SDL's browser audio calls (see library-audio.js).
extern "C" void vexmoor_web_audio_helpers();

namespace vex {
namespace {

struct LoopState {
    std::function<void()> finish;
    double lastMs = 0;
    bool saved = false;
    bool closed = false;
};

LoopState& State() {
    static LoopState s;
    return s;
}

// Copies the data folder to the browser's storage (the page coalesces overlapping copies).
void Persist() {
    State().saved = false;
    EM_ASM({
        if (Module["vexmoorPersist"]) Module["vexmoorPersist"]();
    });
}

void Close() {
    LoopState& s = State();
    if (s.closed) return;
    s.closed = true;
    emscripten_cancel_main_loop();
    if (s.finish) s.finish();
    Persist();
    EM_ASM({
        if (Module["vexmoorClosed"]) Module["vexmoorClosed"]();
    });
}

void Frame() {
    LoopState& s = State();
    App& app = App::Get();
    const double now = emscripten_get_now();
    // The first frame, and the first after the tab was hidden, count as one display frame.
    const float delta = s.lastMs > 0 ? static_cast<float>((now - s.lastMs) / 1000.0) : 1.0f / 60.0f;
    s.lastMs = now;
    if (!app.stopRequested()) {
        if (!Engine::PumpEvents()) {
            app.Quit();
        } else {
            app.Frame(std::min(delta, 0.1f), true);
            Engine::Present();
            // The work of the frame, for the page's frame-time figures.
            const double workMs = emscripten_get_now() - now;
            EM_ASM({
                var work = Module["vexmoorFrameMs"] = Module["vexmoorFrameMs"] || [];
                var gaps = Module["vexmoorFrameGapMs"] = Module["vexmoorFrameGapMs"] || [];
                work.push($0);
                gaps.push($1);
                if (work.length > 600) work.shift();
                if (gaps.length > 600) gaps.shift();
                if (!Module["vexmoorFrames"]++ && Module["vexmoorFirstFrame"]) Module["vexmoorFirstFrame"]();
            }, workMs, delta * 1000.0);
        }
    }
    if (s.saved) Persist();
    if (app.stopRequested()) Close();
}

}  // namespace

void WebLoop::ScreenSize(int& width, int& height) {
    width = EM_ASM_INT({ return Module["vexmoorScreenWidth"] | 0; });
    height = EM_ASM_INT({ return Module["vexmoorScreenHeight"] | 0; });
    if (width < 64 || height < 64) {
        width = 540;
        height = 960;
    }
}

void WebLoop::Run(std::function<void()> finish) {
    vexmoor_web_audio_helpers();
    LoopState& s = State();
    s.finish = std::move(finish);
    SaveWatch::SetListener([] { State().saved = true; });
    // Saves made before the first frame (the first start's preferences) are copied too.
    Persist();
    emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace vex

// The page's life, called from the page's script.
extern "C" {

// The tab was hidden (1) or shown again (0). While hidden the browser runs no frames, so the
// pause's saves are copied to lasting storage now rather than at the next frame.
EMSCRIPTEN_KEEPALIVE void vexmoor_web_pause(int paused) {
    vex::LoopState& s = vex::State();
    if (s.closed) return;
    vex::App::Get().Pause(paused != 0);
    s.lastMs = 0;
    if (s.saved) vex::Persist();
}

// The page is going away: the game closes as the player would, with its saves.
EMSCRIPTEN_KEEPALIVE void vexmoor_web_quit() {
    if (vex::State().closed) return;
    vex::App::Get().Quit();
    vex::Close();
}

}
