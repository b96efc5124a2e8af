#pragma once
// TweenCore: the pooled record behind a Tween handle (internal to the tween module; only its
// .cpp files include this). One record type serves every kind of tween so the pool is one
// array; a record's vectors and callables keep their storage when it is reused.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace vex {

enum class TweenKind : uint8_t { Value, Path, Punch, Shake, Empty, Sequence };
enum class TweenValueType : uint8_t { Float, Vector2, Vector3, Color };

// Up to four channels: x, y, z, w hold a float, a vector or a colour's r, g, b, a.
struct TweenValue {
    float v[4] = {0, 0, 0, 0};
    TweenValue operator+(const TweenValue& o) const {
        return {{v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2], v[3] + o.v[3]}};
    }
    TweenValue operator-(const TweenValue& o) const {
        return {{v[0] - o.v[0], v[1] - o.v[1], v[2] - o.v[2], v[3] - o.v[3]}};
    }
    TweenValue operator*(float s) const { return {{v[0] * s, v[1] * s, v[2] * s, v[3] * s}}; }
    float Magnitude() const;
};

constexpr uint32_t kNoTween = UINT32_MAX;

// One placed child of a sequence.
struct SequenceEntry {
    uint32_t index = kNoTween;
    double start = 0;     // on the sequence's timeline
    double length = 0;    // the child's delay plus all its loops
    double lastTime = 0;  // the child time last played (clamped to 0..length)
    bool touched = false; // played at least once in the current pass
};

struct TweenCore {
    // Identity and life.
    uint32_t generation = 1;
    bool inUse = false;
    bool killed = false;
    uint32_t parent = kNoTween;  // the sequence holding it

    TweenKind kind = TweenKind::Empty;
    TweenValueType valueType = TweenValueType::Float;

    // Settings.
    float delay = 0;
    float duration = 0;
    float speed = 0;  // speed-based: the speed given at creation
    float timeScale = 1;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeParam = 0;
    float easePeriod = 0;
    bool customEase = false;
    bool unscaled = false;
    bool relative = false;
    bool speedBased = false;
    bool snapping = false;
    bool playing = true;
    bool hasFrom = false;
    const void* target = nullptr;
    bool hasLink = false;
    Ref<Object> link;

    // Progress.
    double elapsed = 0;  // including the delay
    bool started = false;        // start values captured
    bool startFired = false;     // onStart called in this pass
    bool completeFired = false;  // onComplete called in this pass (children of sequences)
    int64_t completedLoops = 0;
    bool busy = false;               // inside its own step (callbacks running)
    bool completeRequested = false;  // Complete() asked for from inside a callback

    // Values.
    TweenValue startValue, endValue, change, fromValue;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vector2()> getVector2;
    std::function<void(Vector2)> setVector2;
    std::function<Vector3()> getVector3;
    std::function<void(Vector3)> setVector3;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;

    // Callbacks.
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::function<void(int)> onWaypoint;

    // Paths.
    std::vector<Vector3> pathInput;
    TweenPath path;
    PathType pathType = PathType::CatmullRom;
    PathMode pathMode = PathMode::Full3D;
    int pathResolution = 10;
    bool pathClosed = false;
    bool orient = false;
    float lookAhead = 0;
    std::function<void(Vector3)> setRotation;
    float lastPathPercentage = -1;

    // Punch and shake.
    Vector3 strength;
    float vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    int shakeSegments = 2;
    float shakeAngle = 0;
    bool shakeHasAngle = false;
    int64_t shakeFromKey = -1, shakeToKey = -1;
    Vector3 shakeFrom, shakeTo;

    // Sequences.
    std::vector<SequenceEntry> children;
    double sequenceLength = 0;
    double lastPlacedStart = 0;
    double lastEasedTime = 0;
};

}  // namespace vex
