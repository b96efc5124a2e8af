#pragma once
// Tweens: the tween manager, a documented singleton. The app advances it once per frame,
// after the routines (Update); everything else creates tweens through it and stops or asks
// about them by target. Tweens are pooled: once the pool has grown to the game's need,
// creating a tween reuses a finished one and a frame's Update allocates nothing.
//
// Values are reached through getter and setter callables, so any module can animate its
// own properties: engine/tween/TransformTweens.h holds the shortcuts for transforms, and
// that is the pattern for others (see there).
//
// Tweens created during an Update (from a callback) take their first step on the next one.
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace vex {

// How a path tween builds and follows its path.
struct PathOptions {
    PathType type = PathType::CatmullRom;
    PathMode mode = PathMode::Full3D;
    int resolution = 10;  // samples per segment, for an even speed along a curve
    bool closed = false;  // return to the start point at the end
    // Turn the object along the path (needs a rotation setter), looking this fraction of
    // the path ahead (0: the direction right where the object is).
    bool orient = false;
    float lookAhead = 0.0f;
};

class Tweens {
public:
    // Advances every playing tween: by scaledDelta, or by unscaledDelta for unscaled ones.
    static void Update(float scaledDelta, float unscaledDelta);

    // Tweens a value from its current value to `end` over `duration` seconds.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

    // Moves a point through `points`, starting from the current value (a first point equal
    // to the current value is not repeated). Waypoint 0 is the start, then the points in
    // order; a closed path also reports the return to the start as the last index. With
    // options.orient, setRotation receives the Euler angles that face along the path.
    static Tween Path(std::function<Vector3()> get, std::function<void(Vector3)> set, const std::vector<Vector3>& points,
                      float duration, const PathOptions& options = {}, std::function<void(Vector3)> setRotation = {});

    // A vibration around the start value that dies out: first toward `strength`, then back
    // and forth `vibrato` times a second (at least once); elasticity (0..1) scales the swings
    // to the far side of the start. Ends exactly at the start value. Linear ease unless set.
    static Tween Punch(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 strength, float duration,
                       float vibrato = 10.0f, float elasticity = 1.0f);
    // Random offsets around the start value, `vibrato` new offsets a second (at least two
    // stretches), each turned from the reverse of the last by up to `randomness` degrees
    // (0..180); x and z follow the cosine of the offset's angle, y its sine, each scaled by
    // its strength. fadeOut shrinks the offsets to nothing toward the end; the shake always
    // ends exactly at the start value. Linear ease unless set.
    static Tween Shake(std::function<Vector3()> get, std::function<void(Vector3)> set, float duration, Vector3 strength,
                       float vibrato = 10.0f, float randomness = 90.0f, bool fadeOut = true);

    // An empty sequence to fill (see Sequence).
    static Sequence NewSequence();
    // Calls fn after `delay` seconds of game time (of real time when unscaled).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);

    // Kills every tween with this target (and every sequence holding one); returns how many.
    static int KillAll(const void* target, bool complete = false);
    // Whether any active tween (playing, paused or waiting) has this target.
    static bool IsTweening(const void* target);
    // Kills every tween at once, firing nothing: the scene they animate is going away.
    static void KillAll();
    // Kills every tween that is not linked to a living object, silently (a scene load: the
    // tweens of objects kept across loads, such as the music's fades, carry on).
    static void KillUnlinked();
    // Active tweens and sequences that are not paused (children of sequences not counted).
    static int PlayingCount();
    // Pool slots ever made (tests and benchmarks watch it stay put).
    static int PoolSize();
    // Reseeds the shakes' random source (it starts from the run's seed).
    static void SetRandomSeed(uint64_t seed);
};

}  // namespace vex
