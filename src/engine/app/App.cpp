#include "engine/app/App.h"

#include <csignal>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace vex {

App& App::Get() {
    static App app;
    return app;
}

namespace {
volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int signal) { g_quitSignal = signal; }

// The loaded scenes, active first; no allocation.
template <class F>
void EachScene(F&& f) {
    Scene* active = SceneManager::GetActiveScene();
    f(*active);
    if (Scene* p = SceneManager::PersistentIfAny()) f(*p);
}
}  // namespace

void App::Frame(float realDelta, bool draw) {
    Time::BeginFrame(realDelta, paused_);
    for (auto& h : input_) h();

    EachScene([](Scene& s) { s.RunStarts(); });
    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= step && steps < maxFixedStepsPerFrame) {
        Time::BeginFixedStep();
        EachScene([](Scene& s) { s.RunFixedUpdate(); });
        Time::EndFixedStep();
        for (auto& h : afterFixed_) h();
        Routines::AfterFixedStep();
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (steps == maxFixedStepsPerFrame && fixedAccumulator_ > step) fixedAccumulator_ = step;  // a stall drops time
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    EachScene([](Scene& s) { s.RunStarts(); });
    EachScene([](Scene& s) { s.RunUpdate(); });
    Routines::AfterUpdate();
    Invoker::Run();

    for (auto& h : tween_) h(Time::deltaTime(), Time::unscaledDeltaTime());

    EachScene([](Scene& s) { s.RunLateUpdate(); });
    if (draw)
        for (auto& h : draw_) h();

    EachScene([](Scene& s) { s.FlushDestroys(); });
    for (auto& h : endOfFrame_) h();
    SceneManager::ProcessPendingLoad();
    // The frame's log lines reach the file now, so a crash loses at most the next frame's.
    Log::Flush();
    if (g_quitSignal != 0) Quit();
}

void App::QuitOnSignals() {
    g_quitSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the default action again for a second signal
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

void App::Pause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // What every component stores on the way away (balances, records, timers) is one commit.
    Prefs::Batch together;
    EachScene([paused](Scene& s) { s.BroadcastPause(paused); });
    together.Commit();
}

void App::Quit() {
    if (quitting_) return;
    quitting_ = true;
    {
        // What every component stores on the way out is one commit.
        Prefs::Batch together;
        EachScene([](Scene& s) { s.BroadcastQuit(); });
        together.Commit();
    }
    // Whatever waits for the next write (keys of records already in their files) goes too.
    Prefs::Flush();
    for (auto& h : quit_) h();
    stopRequested_ = true;
}

void App::Reset() {
    input_.clear();
    afterFixed_.clear();
    tween_.clear();
    draw_.clear();
    endOfFrame_.clear();
    quit_.clear();
    fixedAccumulator_ = 0;
    paused_ = false;
    stopRequested_ = false;
    quitting_ = false;
}

}  // namespace vex
