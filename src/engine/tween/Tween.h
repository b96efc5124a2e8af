#pragma once
// Tween: a handle to one running animation (a value tween, a path, a punch, a shake, a
// delayed call or a sequence) kept by the tween manager (Tweens). Game code keeps handles to
// stop or steer what it started; a handle is an index and a generation into the manager's
// pool, so it stays safe after its tween ended: it then reads as inactive and every call on
// it does nothing.
//
// Configuration (loops, delay, relative, speed-based, from) is read when the tween starts
// (after its delay, on its first step) and is ignored once it has started; the ease, the
// time scale, scaled or unscaled time, snapping, the callbacks, the target and the link may
// change at any time. Never replace a callback from inside that same callback.
//
// Choices this library makes where tweening behaviour leaves one open:
// - Order on one step: onStart (first step after the delay), the value is written,
//   waypoint changes (paths), onUpdate, then onStepComplete at the end of every loop, and
//   on the last loop onComplete, then onKill. A loop that ended earlier within the same
//   step (a long frame) fires its onStepComplete before that step's onUpdate.
// - The default ease is OutQuad; punches, shakes and sequences default to Linear.
// - Complete() runs the rest of the tween in one step, firing what it passes (onStart if
//   not yet started, waypoints, one onStepComplete per remaining loop, onUpdate, onComplete,
//   onKill). On an endless tween it finishes the current loop instead and then completes.
// - Kill(false) stops the tween where it stands and fires only onKill; Kill(true) is
//   Complete(). A tween whose linked object was destroyed is killed silently: no callback.
// - Yoyo loops play the ease backwards on the way back, so the return mirrors the outward
//   motion; incremental loops add the whole change again at each loop.
// - A zero-length endless tween completes one loop per frame.
// - Rotations (Euler angles) interpolate as plain numbers: a tween from 0 to 370 degrees
//   turns more than a full circle; there is no shortest-way rule.
// - An oriented path keeps facing the path's forward direction on the way back of a yoyo
//   loop.
// - A tween placed in a sequence is played by its sequence: Kill, Complete, Pause and Play
//   on the child itself are ignored (steer the sequence instead).
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace vex {

// What a loop does at its end. Restart jumps back to the start; Yoyo plays back to the
// start; Incremental continues from the end by the same change again.
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    Tween() = default;

    // Still running (possibly paused or waiting out its delay).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Seconds played since the delay ended, over all loops (0 while in its delay).
    float Elapsed() const;
    // The length of one loop; for a speed-based tween known once it has started.
    float Duration() const;
    int CompletedLoops() const;

    // Stops the tween; with complete, it first jumps to its end (see Complete).
    void Kill(bool complete = false);
    // Runs the rest at once, firing its callbacks, then ends it.
    void Complete();
    void Pause();
    void Play();

    Tween& SetEase(Ease ease);
    // Back eases: the overshoot; elastic eases: the amplitude and the period.
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // loops: a count (1 = play once) or -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // The end value (or every path point) is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // The duration given at creation is a speed in units per second; the duration becomes
    // the distance to cover divided by that speed, computed when the tween starts.
    Tween& SetSpeedBased(bool speedBased = true);
    // Counts real (unscaled) time instead of game time, so it plays while the game is paused.
    Tween& SetUnscaled(bool unscaled = true);
    // Rounds every written value to whole numbers.
    Tween& SetSnapping(bool snapping = true);
    // Playback speed of this tween alone (1 = normal); may itself be tweened.
    Tween& SetTimeScale(float scale);
    float TimeScale() const;
    // The key that KillAll(target) and IsTweening(target) look for.
    Tween& SetTarget(const void* target);
    const void* Target() const;
    // Ties the tween to a scene object: once the object is destroyed the tween is killed
    // silently, before it would write to it again.
    Tween& SetLink(Ref<Object> object);

    // Start from this value instead of the current one; it is written at once. With
    // SetRelative the end is then this value plus the end offset.
    Tween& SetFrom(float value);
    Tween& SetFrom(Vector2 value);
    Tween& SetFrom(Vector3 value);
    Tween& SetFrom(Color value);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);
    // Paths: the index of each waypoint reached (0 is the start).
    Tween& OnWaypoint(std::function<void(int)> fn);

    // Paths: the point at `percentage` of the path's length, once the tween has started
    // (the path begins at the value the tween started from); the start value before that.
    Vector3 PathPoint(float percentage) const;
    // Paths: the length once started, else 0.
    float PathLength() const;

    bool operator==(const Tween& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    explicit operator bool() const { return IsActive(); }

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    uint32_t index_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

}  // namespace vex
