#pragma once
// Time: the game clock read by every component. Scaled time (deltaTime, time) follows the
// time scale, so it runs twice as fast at double speed and stops while the game is paused
// (time scale 0) or the application is; unscaled time follows the real (or, headless, the
// virtual) clock. Inside FixedUpdate, deltaTime reads the fixed step. The frame loop is the
// only writer.
namespace vex {

class Time {
public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float v) { fixedDeltaTime_ = v > 0 ? v : fixedDeltaTime_; }
    // Scaled time since start; inside FixedUpdate the time of the current fixed step.
    static float time() { return inFixedStep_ ? fixedTime_ : time_; }
    static float fixedTime() { return fixedTime_; }
    static float unscaledTime() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float v) { timeScale_ = v < 0 ? 0 : v; }
    static int frameCount() { return frameCount_; }
    static float timeSinceLevelLoad() { return time_ - levelLoadTime_; }
    static float realtimeSinceStartup() { return unscaledTime_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Whether the screen may dim while playing; kept for the game to set, ignored on desktop.
    static int sleepTimeout() { return sleepTimeout_; }
    static void SetSleepTimeout(int v) { sleepTimeout_ = v; }
    static bool inFixedStep() { return inFixedStep_; }
    // The longest scaled step one frame may take, so a stall does not jump the game.
    static float maximumDeltaTime() { return maximumDeltaTime_; }

    // Frame-loop side. While the application is paused (`gameStill`: the phone switched
    // away, or a full-screen video plays over the game) real time passes and game time does not.
    static void BeginFrame(float realDelta, bool gameStill = false);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void OnSceneLoaded() { levelLoadTime_ = time_; }
    // Back to the state of a fresh start (tests and new runs).
    static void Reset();

    static constexpr int kSleepNever = -1;

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float time_ = 0;
    static inline float fixedTime_ = 0;
    static inline float unscaledTime_ = 0;
    static inline float timeScale_ = 1;
    static inline float levelLoadTime_ = 0;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline int frameCount_ = 0;
    static inline int targetFrameRate_ = -1;
    static inline int sleepTimeout_ = -2;
    static inline bool inFixedStep_ = false;
};

}  // namespace vex
