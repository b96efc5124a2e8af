/*
 * Creates every kind of tween by one routine: take a slot from the manager, fill in its TweenCore
 * through the reference At gives, and return a handle made from the slot's index. No getter or
 * setter is called while a tween is being set up; they are only stored, so creation neither reads
 * nor changes the animated value. The remaining functions pass straight through to the manager,
 * which holds all the state.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/tween/TweenManager.h"

namespace vex {
namespace {

TweenManager& M() { return TweenManager::Instance(); }

// Shared first half of the To overloads. It gives back both the index and the reference, because
// the caller still has to store its accessors and end value through the reference, and HandleOf
// wants the index.
TweenCore& NewValueTween(uint32_t& index, TweenValueType type, float duration) {
    index = M().Create(TweenKind::Value, type);
    TweenCore& c = M().At(index);
    c.duration = duration;
    return c;
}

}  // namespace

void Tweens::Update(float scaledDelta, float unscaledDelta) { M().Update(scaledDelta, unscaledDelta); }

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    uint32_t index;
    TweenCore& c = NewValueTween(index, TweenValueType::Float, duration);
    // The callables arrive by value and are moved into the slot, so whatever they captured is not
    // copied a second time.
    c.getFloat = std::move(get);
    c.setFloat = std::move(set);
    // Every value type shares one four-number end value, with unused places set to 0: an end of 5
    // is stored as {5, 0, 0, 0}. The type given at creation must match the accessor pair that is
    // filled in.
    c.endValue = TweenValue{{end, 0, 0, 0}};
    return M().HandleOf(index);
}

Tween Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    uint32_t index;
    TweenCore& c = NewValueTween(index, TweenValueType::Vector2, duration);
    c.getVector2 = std::move(get);
    c.setVector2 = std::move(set);
    c.endValue = TweenValue{{end.x, end.y, 0, 0}};
    return M().HandleOf(index);
}

Tween Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    uint32_t index;
    TweenCore& c = NewValueTween(index, TweenValueType::Vector3, duration);
    c.getVector3 = std::move(get);
    c.setVector3 = std::move(set);
    c.endValue = TweenValue{{end.x, end.y, end.z, 0}};
    return M().HandleOf(index);
}

Tween Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    uint32_t index;
    TweenCore& c = NewValueTween(index, TweenValueType::Color, duration);
    c.getColor = std::move(get);
    c.setColor = std::move(set);
    c.endValue = TweenValue{{end.r, end.g, end.b, end.a}};
    return M().HandleOf(index);
}

Tween Tweens::Path(std::function<Vector3()> get, std::function<void(Vector3)> set, const std::vector<Vector3>& points,
                   float duration, const PathOptions& options, std::function<void(Vector3)> setRotation) {
    const uint32_t index = M().Create(TweenKind::Path, TweenValueType::Vector3);
    TweenCore& c = M().At(index);
    c.duration = duration;
    c.getVector3 = std::move(get);
    c.setVector3 = std::move(set);
    // The points are copied into the slot, so the caller's vector may be changed or destroyed as
    // soon as this returns. The path is not built here; only its inputs and options are recorded.
    c.pathInput.assign(points.begin(), points.end());
    c.pathType = options.type;
    c.pathMode = options.mode;
    c.pathResolution = options.resolution;
    c.pathClosed = options.closed;
    c.orient = options.orient;
    c.lookAhead = options.lookAhead;
    c.setRotation = std::move(setRotation);
    return M().HandleOf(index);
}

Tween Tweens::Punch(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 strength, float duration,
                    float vibrato, float elasticity) {
    const uint32_t index = M().Create(TweenKind::Punch, TweenValueType::Vector3);
    TweenCore& c = M().At(index);
    c.duration = duration;
    c.getVector3 = std::move(get);
    c.setVector3 = std::move(set);
    c.strength = strength;
    c.vibrato = vibrato;
    // Held to 0..1 on entry: 1.5 is stored as 1 and -0.2 as 0. The vibrato above is stored as
    // given.
    c.elasticity = elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
    return M().HandleOf(index);
}

// Takes duration before strength, the reverse of Punch.
Tween Tweens::Shake(std::function<Vector3()> get, std::function<void(Vector3)> set, float duration, Vector3 strength,
                    float vibrato, float randomness, bool fadeOut) {
    const uint32_t index = M().Create(TweenKind::Shake, TweenValueType::Vector3);
    TweenCore& c = M().At(index);
    c.duration = duration;
    c.getVector3 = std::move(get);
    c.setVector3 = std::move(set);
    c.strength = strength;
    c.vibrato = vibrato;
    c.randomness = randomness;
    c.fadeOut = fadeOut;
    return M().HandleOf(index);
}

Sequence Tweens::NewSequence() {
    return M().SequenceHandleOf(M().Create(TweenKind::Sequence, TweenValueType::Float));
}

// A tween that animates nothing: its duration is the delay and its completion callback is fn. Even
// with a delay of 0, fn is not called from inside this function.
Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    const uint32_t index = M().Create(TweenKind::Empty, TweenValueType::Float);
    TweenCore& c = M().At(index);
    // A negative delay counts as 0, and so does NaN, since it fails the comparison.
    c.duration = delay > 0.0f ? delay : 0.0f;
    c.unscaled = unscaled;
    c.onComplete = std::move(fn);
    return M().HandleOf(index);
}

int Tweens::KillAll(const void* target, bool complete) { return M().KillAll(target, complete); }

bool Tweens::IsTweening(const void* target) { return M().IsTweening(target); }

// Chosen only by a call with no arguments; KillAll(nullptr) picks the overload that takes a
// target.
void Tweens::KillAll() { M().KillEverything(); }

void Tweens::KillUnlinked() { M().KillUnlinked(); }

int Tweens::PlayingCount() { return M().PlayingCount(); }

int Tweens::PoolSize() { return M().PoolSize(); }

void Tweens::SetRandomSeed(uint64_t seed) { M().SetRandomSeed(seed); }

}  // namespace vex
