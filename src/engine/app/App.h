#pragma once
// App: the frame loop. One call to Frame runs, in order:
//   1. input hooks (touches polled and routed: interface first, then world colliders);
//   2. pending Starts, then fixed steps: FixedUpdate once per fixed step of scaled time
//      (at most maxFixedStepsPerFrame; none at time scale 0), after each step the
//      after-fixed-step hooks (physics sync) and the routines waiting for a fixed step;
//   3. Update, then the routines and the delayed calls;
//   4. the tween hooks (scaled and unscaled deltas);
//   5. LateUpdate, the draw hooks when this frame is drawn, then end of frame: deferred
//      destroys, end-of-frame hooks, and a requested scene load.
// Window and headless runs drive the same loop; headless runs feed it a virtual clock.
#include <functional>
#include <vector>

namespace vex {

class App {
public:
    using Hook = std::function<void()>;
    using DeltaHook = std::function<void(float scaled, float unscaled)>;

    static App& Get();

    // Runs one frame of `realDelta` seconds of the real (or virtual) clock.
    void Frame(float realDelta, bool draw);
    // Application pause and resume (OnApplicationPause on every awoken component). While
    // paused the frames go on for real time only: game time stands still, as it does on a
    // phone that switched away or plays a full-screen video over the game. What the
    // components store in their handlers is committed as one preference batch.
    void Pause(bool paused);
    bool paused() const { return paused_; }
    // The player closed the game: OnApplicationQuit everywhere (what they store committed as
    // one batch), every waiting preference change written, then the loop stops.
    void Quit();
    // From now on SIGTERM, SIGHUP and SIGINT close the game as the player would: the frame
    // that is running ends, then Quit. A second signal during the quit ends the process.
    static void QuitOnSignals();
    // Asks the loop to stop after this frame without quit handling.
    void RequestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

    void AddInputHook(Hook h) { input_.push_back(std::move(h)); }
    void AddAfterFixedStepHook(Hook h) { afterFixed_.push_back(std::move(h)); }
    void AddTweenHook(DeltaHook h) { tween_.push_back(std::move(h)); }
    void AddDrawHook(Hook h) { draw_.push_back(std::move(h)); }
    void AddEndOfFrameHook(Hook h) { endOfFrame_.push_back(std::move(h)); }
    void AddQuitHook(Hook h) { quit_.push_back(std::move(h)); }
    // Forgets every hook and loop state (tests).
    void Reset();

    int maxFixedStepsPerFrame = 8;

private:
    std::vector<Hook> input_, afterFixed_, draw_, endOfFrame_, quit_;
    std::vector<DeltaHook> tween_;
    double fixedAccumulator_ = 0;
    bool paused_ = false;
    bool stopRequested_ = false;
    bool quitting_ = false;
};

}  // namespace vex
