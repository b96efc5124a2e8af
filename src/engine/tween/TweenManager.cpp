/*
 * Runs the tweens: it keeps their pooled records, advances them each frame and ends them. Update
 * steps the top-level records, and Step hands the new time to Goto, which works out loop and
 * position, writes the value through ApplyAt and fires callbacks in order; a sequence goes through
 * GotoSequence, which drives its children by calling Goto on them. A kill only marks a record, and
 * Compact recycles it later, when no step or guarded callback is running, so code further up the
 * call stack can still use it. The active list, the search keys and the target counts have to
 * change together with the records.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"

namespace vex {

float TweenValue::Magnitude() const {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
}

namespace {

TweenValue FromVector3(Vector3 p) { return {{p.x, p.y, p.z, 0.0f}}; }
Vector3 ToVector3(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }

// The vibration of a punch at time fraction u: a sine of `cycles` whole swings whose swings
// below the start are scaled by the elasticity, shrinking linearly to nothing at the end.
float PunchWave(float u, float cycles, float elasticity) {
    if (u <= 0.0f || u >= 1.0f) return 0.0f;
    float w = std::sin(2.0f * kPi * cycles * u);
    if (w < 0.0f) w *= elasticity;
    return w * (1.0f - u);
}

}  // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager instance;
    return instance;
}

TweenManager::TweenManager() : random_(Random::NextSeed()) {}

// The generation tells a reused slot from the one a handle was made for. The bounds check also
// covers a default handle, whose index is UINT32_MAX.
TweenCore* TweenManager::Resolve(uint32_t index, uint32_t generation) {
    if (index >= pool_.size()) return nullptr;
    TweenCore* c = pool_[index].get();
    if (!c->inUse || c->generation != generation) return nullptr;
    return c;
}

TweenCore* TweenManager::ResolveActive(uint32_t index, uint32_t generation) {
    TweenCore* c = Resolve(index, generation);
    return c && !c->killed ? c : nullptr;
}

// ---------------------------------------------------------------------------------------
// Pool

void TweenManager::ResetRecord(TweenCore& c, TweenKind kind, TweenValueType valueType) {
    // A killed record gave up its target's count when it was killed.
    if (c.target && !c.killed) --targetSlots_[TargetSlot(c.target)];
    // The count above needs the old target and killed flag, so both are cleared only after it. The
    // generation and inUse are left to Create and Recycle.
    c.target = nullptr;
    c.killed = false;
    c.parent = kNoTween;
    c.kind = kind;
    c.valueType = valueType;
    c.delay = 0;
    c.duration = 0;
    c.speed = 0;
    c.timeScale = 1;
    c.loops = 1;
    c.loopType = LoopType::Restart;
    c.ease = (kind == TweenKind::Punch || kind == TweenKind::Shake || kind == TweenKind::Sequence ||
              kind == TweenKind::Empty)
                 ? Ease::Linear
                 : Ease::OutQuad;
    c.easeParam = 0;
    c.easePeriod = 0;
    c.customEase = false;
    c.unscaled = false;
    c.relative = false;
    c.speedBased = false;
    c.snapping = false;
    c.playing = true;
    c.hasFrom = false;
    c.hasLink = false;
    // Drops the reference along with hasLink, so a free record holds on to nothing of its last
    // tween's object.
    c.link.Reset();
    c.elapsed = 0;
    c.started = false;
    c.startFired = false;
    c.completeFired = false;
    c.completedLoops = 0;
    c.busy = false;
    c.completeRequested = false;
    c.startValue = c.endValue = c.change = c.fromValue = TweenValue{};
    // Emptying the callables also releases whatever their captures own, which can run foreign
    // destructors; Compact guards against being re-entered from there.
    c.getFloat = nullptr;
    c.setFloat = nullptr;
    c.getVector2 = nullptr;
    c.setVector2 = nullptr;
    c.getVector3 = nullptr;
    c.setVector3 = nullptr;
    c.getColor = nullptr;
    c.setColor = nullptr;
    c.onStart = nullptr;
    c.onUpdate = nullptr;
    c.onStepComplete = nullptr;
    c.onComplete = nullptr;
    c.onKill = nullptr;
    c.onWaypoint = nullptr;
    c.pathInput.clear();
    c.pathType = PathType::CatmullRom;
    c.pathMode = PathMode::Full3D;
    c.pathResolution = 10;
    c.pathClosed = false;
    c.orient = false;
    c.lookAhead = 0;
    c.setRotation = nullptr;
    c.lastPathPercentage = -1;
    c.strength = Vector3{};
    c.vibrato = 10;
    c.elasticity = 1;
    c.randomness = 90;
    c.fadeOut = true;
    c.shakeSegments = 2;
    c.shakeAngle = 0;
    c.shakeHasAngle = false;
    c.shakeFromKey = c.shakeToKey = -1;
    c.shakeFrom = c.shakeTo = Vector3{};
    c.children.clear();
    c.sequenceLength = 0;
    c.lastPlacedStart = 0;
    c.lastEasedTime = 0;
}

// Reuses a free record if there is one, and tries a Compact before growing the pool. Records sit
// behind unique_ptr, so growing the pool moves the pointers and not the records; references held
// by a running step stay valid.
uint32_t TweenManager::Create(TweenKind kind, TweenValueType valueType) {
    if (free_.empty() && needsCompact_) Compact();
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        pool_.push_back(std::make_unique<TweenCore>());
        searchKeys_.emplace_back();
        index = static_cast<uint32_t>(pool_.size() - 1);
        // Room for every record to be free at once, so Recycle never has to allocate when it
        // returns an index.
        free_.reserve(pool_.size());
    }
    TweenCore& c = *pool_[index];
    ResetRecord(c, kind, valueType);
    searchKeys_[index] = SearchKey{};
    c.inUse = true;
    active_.push_back(index);
    return index;
}

void TweenManager::Recycle(uint32_t index) {
    TweenCore& c = *pool_[index];
    ResetRecord(c, TweenKind::Empty, TweenValueType::Float);
    searchKeys_[index] = SearchKey{};
    c.inUse = false;
    // Handles to the ended tween stop resolving from here on, even after the slot is reused.
    ++c.generation;
    free_.push_back(index);
}

// Recycles killed records and closes the gaps in the active list, keeping its order. It refuses to
// run during an update or a guarded callback, where loops still index active_ and callers still
// hold records; the flag stays set, so a later call does the work.
void TweenManager::Compact() {
    if (!needsCompact_ || updating_ || compacting_ || depth_ > 0) return;
    compacting_ = true;
    // Cleared before the loop, so a kill made while records are being recycled sets it again for
    // the next pass.
    needsCompact_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t index = active_[i];
        if (pool_[index]->killed) Recycle(index);
        else active_[kept++] = index;
    }
    active_.resize(kept);
    compacting_ = false;
}

// The step shared by every kind of kill, with no callbacks. The target's count drops here and not
// at recycling, so KillAll and IsTweening can take their quick exit at once; ResetRecord relies on
// this to avoid counting down twice.
void TweenManager::SetKilled(TweenCore& c) {
    c.killed = true;
    needsCompact_ = true;
    if (c.target) --targetSlots_[TargetSlot(c.target)];
}

// Children are killed with their sequence but without their own onKill; only the record passed in
// can fire it. The killed flag is set before the callback, so a Kill from inside onKill returns at
// once.
void TweenManager::MarkKilled(TweenCore& c, bool fireKill) {
    if (c.killed) return;
    SetKilled(c);
    for (const SequenceEntry& e : c.children) MarkKilled(*pool_[e.index], false);
    if (fireKill && c.onKill) {
        // The record must outlive its own callback, even if the callback starts new tweens.
        ++depth_;
        c.onKill();
        --depth_;
    }
}

// ---------------------------------------------------------------------------------------
// Frame step

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating_) {
        Log::Warning("Tweens::Update called from inside a tween callback; ignored");
        return;
    }
    // Clears out what was killed between frames; the call after the loop does the same for this
    // frame's kills.
    Compact();
    updating_ = true;
    // The count is taken up front, so tweens created by callbacks during this loop get their first
    // step in the next update.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& c = *pool_[active_[i]];
        // A child is moved by its sequence; stepping it here as well would advance it twice.
        if (c.killed || c.parent != kNoTween || !c.playing) continue;
        Step(c, c.unscaled ? unscaledDelta : scaledDelta);
    }
    updating_ = false;
    Compact();
}

// Advances one top-level tween and decides how it ends. With elapsed 1.0, dt 0.02 and time scale 2
// the new time is 1.04.
void TweenManager::Step(TweenCore& c, double dt) {
    if (LinkDead(c)) {
        MarkKilled(c, false);
        return;
    }
    // While busy is set, Complete only leaves a request, which is carried out below once Goto has
    // unwound; otherwise a callback could run the same record's loops from inside themselves.
    c.busy = true;
    bool done = Goto(c, c.elapsed + dt * std::max(0.0f, c.timeScale), true);
    c.busy = false;
    // Goto also returns true when a callback killed the tween, so this has to come before done is
    // looked at.
    if (c.killed) return;
    if (c.completeRequested) {
        c.completeRequested = false;
        CompleteNow(c);
        return;
    }
    if (done) MarkKilled(c, true);
}

void TweenManager::Kill(TweenCore& c, bool complete) {
    if (c.killed || c.parent != kNoTween) return;
    if (complete) {
        Complete(c);
        return;
    }
    MarkKilled(c, true);
}

void TweenManager::Complete(TweenCore& c) {
    if (c.killed || c.parent != kNoTween) return;
    if (c.busy) {
        c.completeRequested = true;
        return;
    }
    CompleteNow(c);
}

// Plays the remaining time in a single Goto, then ends the tween with onKill. depth_ keeps Compact
// away, as this can run outside Update where updating_ does not protect the record.
void TweenManager::CompleteNow(TweenCore& c) {
    if (LinkDead(c)) {
        MarkKilled(c, false);
        return;
    }
    c.busy = true;
    ++depth_;
    // Starting first matters for a speed-based tween: until Startup has run, its duration still
    // holds the speed and the end computed below would be wrong.
    if (!c.started) Goto(c, std::max<double>(c.elapsed, c.delay), true);
    if (!c.killed) {
        // An endless tween ends with the loop it is in.
        if (c.loops < 0) c.loops = static_cast<int>(std::min<int64_t>(c.completedLoops + 1, INT32_MAX));
        // With a delay of 1, a length of 2 and 3 loops completed on an endless tween, loops
        // becomes 4 and the end is 1 + 2 * 4 = 9.
        double end = c.delay + Length(c) * c.loops;
        Goto(c, std::max(end, c.elapsed), true);
    }
    c.busy = false;
    --depth_;
    c.completeRequested = false;
    if (!c.killed) MarkKilled(c, true);
}

double TweenManager::Length(const TweenCore& c) const {
    return c.kind == TweenKind::Sequence ? c.sequenceLength : static_cast<double>(c.duration);
}

float TweenManager::Eased(const TweenCore& c, float t) const {
    return c.customEase ? EaseValue(c.ease, t, c.easeParam, c.easePeriod) : EaseValue(c.ease, t);
}

// False means the tween was killed by the callback, and the caller must stop without touching
// further values or callbacks.
bool TweenManager::Fire(TweenCore& c, const std::function<void()>& fn) {
    if (fn) fn();
    return !c.killed;
}

// Puts a tween at time t, delay included. Top-level steps pass fire as true; a sequence passes
// false when it moves a child backwards or rewinds it. The result is true once the tween has
// finished or was killed on the way.
bool TweenManager::Goto(TweenCore& c, double t, bool fire) {
    if (c.kind == TweenKind::Sequence) return GotoSequence(c, t, fire);
    c.elapsed = t;
    if (!fire) {
        // Rewinding inside a sequence: only values move, and passing back over the start
        // makes the next forward pass fire everything again.
        if (!c.started) return false;
        if (t <= c.delay) {
            c.completedLoops = 0;
            c.startFired = false;
            c.completeFired = false;
            c.lastPathPercentage = -1;
            // Writes the start value back. started stays true, so the next pass runs from the
            // values captured the first time instead of reading new ones.
            ApplyAt(c, 0, 0.0, false);
            return false;
        }
    } else if (t < c.delay) {
        return false;
    }
    // Start values are read only when the delay has passed, so they reflect whatever moved the
    // object in the meantime.
    if (!c.started) {
        Startup(c);
        c.started = true;
    }
    if (fire && !c.startFired) {
        c.startFired = true;
        if (!Fire(c, c.onStart)) return true;
    }

    const double local = t - c.delay;
    const bool endless = c.loops < 0;
    const int64_t loops = endless ? 0 : std::max(1, c.loops);
    const double duration = c.duration;

    // Handled apart because the general case below divides by the duration.
    if (endless && duration <= 0.0) {
        // Nothing to play between loop ends: one loop per step.
        if (!fire) return false;
        int64_t loop = c.completedLoops;
        ApplyAt(c, loop, 1.0, true);
        if (c.killed || !Fire(c, c.onUpdate)) return true;
        c.completedLoops = loop + 1;
        if (!Fire(c, c.onStepComplete)) return true;
        BeginLoop(c);
        return false;
    }

    bool finished;
    int64_t loop;
    double pos;
    // With duration 2 and 3 loops, a local time of 6.5 is past 6 and gives loop 2 at position 1; a
    // local time of 5 gives loop 2 at 0.5. Testing for a zero duration first keeps it out of the
    // division.
    if (!endless && (duration <= 0.0 || local >= duration * static_cast<double>(loops))) {
        finished = true;
        loop = loops - 1;
        pos = 1.0;
    } else {
        finished = false;
        loop = static_cast<int64_t>(std::floor(local / duration));
        pos = std::clamp((local - static_cast<double>(loop) * duration) / duration, 0.0, 1.0);
    }

    if (fire) {
        // Loops that ended since the last step (all but the last one when finishing).
        const int64_t endedBefore = finished ? loops - 1 : loop;
        // With duration 0.1, a long frame that takes local time from 0.05 to 0.35 lands in loop 3,
        // so loops 0, 1 and 2 are closed here one by one.
        while (c.completedLoops < endedBefore) {
            const int64_t ended = c.completedLoops;
            // The end pose of a skipped loop is worth writing only if something can notice it: a
            // step callback, or a path that has waypoints to pass. Otherwise the ApplyAt below
            // overwrites it.
            if (c.onStepComplete || c.kind == TweenKind::Path) {
                ApplyAt(c, ended, 1.0, true);
                if (c.killed) return true;
            }
            c.completedLoops = ended + 1;
            if (!Fire(c, c.onStepComplete)) return true;
            BeginLoop(c);
        }
    } else {
        c.completedLoops = finished ? loops - 1 : loop;
        // Back before the end, so reaching it again on a forward pass may fire the completion once
        // more.
        if (!finished) c.completeFired = false;
    }

    ApplyAt(c, loop, pos, fire);
    if (c.killed || !Fire(c, c.onUpdate)) return true;
    // completeFired keeps a second visit to the end, such as a Complete requested during the last
    // step, from repeating onStepComplete and onComplete.
    if (finished && fire && !c.completeFired) {
        c.completedLoops = loops;
        if (!Fire(c, c.onStepComplete)) return true;
        c.completeFired = true;
        if (!Fire(c, c.onComplete)) return true;
    }
    return finished;
}

void TweenManager::BeginLoop(TweenCore& c) {
    // A restart (or incremental) loop travels its path from the start again; a yoyo loop
    // turns round where it is.
    if (c.loopType != LoopType::Yoyo) c.lastPathPercentage = -1;
}

// Runs once per tween, from Goto. It captures the start value and turns relative ends and speeds
// into the absolute numbers that ApplyAt works with.
void TweenManager::Startup(TweenCore& c) {
    switch (c.kind) {
    case TweenKind::Value: {
        TweenValue start = c.hasFrom ? c.fromValue : Read(c);
        c.startValue = start;
        // A start of 3 and an offset of 5 give an end of 8 and a change of 5.
        if (c.relative) c.endValue = start + c.endValue;
        c.change = c.endValue - c.startValue;
        if (c.speedBased) {
            // Until now duration held the speed. A change of (3, 4) has magnitude 5, so at speed 2
            // the tween lasts 2.5 seconds; a speed of 0 or less gives a zero length.
            c.speed = c.duration;
            c.duration = c.speed > 0 ? c.change.Magnitude() / c.speed : 0.0f;
        }
        break;
    }
    case TweenKind::Path: {
        const Vector3 start = ToVector3(Read(c));
        c.startValue = FromVector3(start);
        scratchPoints_.clear();
        scratchPoints_.push_back(start);
        for (size_t i = 0; i < c.pathInput.size(); ++i) {
            Vector3 p = c.relative ? start + c.pathInput[i] : c.pathInput[i];
            // A first point that coincides with the current position would add a segment of no
            // length, so it is dropped.
            if (i == 0 && Vector3::Distance(p, start) < 1e-4f) continue;
            scratchPoints_.push_back(p);
        }
        c.path.Build(scratchPoints_, c.pathType, c.pathClosed, c.pathResolution);
        const int last = c.path.PointCount() - 1;
        // The shift that incremental loops add each time round. A closed path ends where it began
        // and so has none.
        c.change = c.path.closed() ? TweenValue{} : FromVector3(c.path.Point(last) - start);
        if (c.speedBased) {
            c.speed = c.duration;
            c.duration = c.speed > 0 ? c.path.Length() / c.speed : 0.0f;
        }
        c.lastPathPercentage = -1;
        break;
    }
    case TweenKind::Punch:
    case TweenKind::Shake:
        c.startValue = Read(c);
        // Vibrato 10 over 0.5 seconds gives 5 segments. At least 2 are needed, because both ends
        // rest at the start value and only the points between them move.
        c.shakeSegments = std::max(2, static_cast<int>(std::lround(c.vibrato * c.duration)));
        c.shakeHasAngle = false;
        c.shakeFromKey = c.shakeToKey = -1;
        break;
    case TweenKind::Empty:
    case TweenKind::Sequence:
        break;
    }
}

// Turns a loop and a position into a written value. A yoyo's odd loops mirror the position before
// easing, which plays the ease itself backwards.
void TweenManager::ApplyAt(TweenCore& c, int64_t loop, double pos, bool fire) {
    if (c.kind == TweenKind::Empty) return;
    const bool back = c.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const float p = static_cast<float>(back ? 1.0 - pos : pos);
    const float e = Eased(c, p);
    const float steps = c.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;

    switch (c.kind) {
    case TweenKind::Value: {
        // Start 0, change 5, incremental loop 2 at an eased 0.5 gives 0 + 5 * 2.5 = 12.5. The
        // eased value is not clamped, so an ease that overshoots carries the value past its end.
        TweenValue v = c.startValue + c.change * (steps + e);
        Write(c, v);
        break;
    }
    case TweenKind::Path: {
        const float pct = std::clamp(e, 0.0f, 1.0f);
        Vector3 point = c.path.Evaluate(pct) + ToVector3(c.change) * steps;
        // The setter or a dead link may have ended the tween; rotation and waypoints must not
        // follow then.
        if (!Write(c, FromVector3(point))) return;
        if (c.orient && c.setRotation) {
            Vector3 euler;
            if (c.path.Orientation(pct, c.lookAhead, c.pathMode, euler)) c.setRotation(euler);
            if (c.killed) return;
        }
        FirePathWaypoints(c, pct, fire);
        break;
    }
    case TweenKind::Punch: {
        const float cycles = std::max(1.0f, c.vibrato * c.duration);
        const float w = PunchWave(e, cycles, c.elasticity);
        Write(c, c.startValue + FromVector3(c.strength * w));
        break;
    }
    case TweenKind::Shake: {
        const int n = c.shakeSegments;
        const float g = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(n);
        // With 5 segments and e = 0.5, g is 2.5: halfway between points 2 and 3. At e = 1 the cap
        // keeps seg at 4 with frac 1, which lands on the resting point 5.
        const int seg = std::min(static_cast<int>(g), n - 1);
        const float frac = g - static_cast<float>(seg);
        // The nearer point is asked for first, since each new point takes its angle from the one
        // made before it.
        const Vector3 a = ShakeOffset(c, loop, seg);
        const Vector3 b = ShakeOffset(c, loop, seg + 1);
        Write(c, c.startValue + FromVector3(Vector3::Lerp(a, b, frac)));
        break;
    }
    case TweenKind::Empty:
    case TweenKind::Sequence:
        break;
    }
}

// Fires the waypoints crossed since the last call, in travel order. Going from 0.2 to 0.6 fires
// those at 0.25 and 0.5, and coming back fires 0.5 and then 0.25. A last percentage of -1 marks a
// fresh pass, so a waypoint at 0 counts as reached.
void TweenManager::FirePathWaypoints(TweenCore& c, float pct, bool fire) {
    const float last = c.lastPathPercentage;
    // Stored before any callback runs and also when nothing fires, so the next call measures from
    // the right place.
    c.lastPathPercentage = pct;
    if (!fire || !c.onWaypoint || pct == last) return;
    const int count = c.path.WaypointCount();
    if (pct > last) {
        for (int i = 0; i < count; ++i) {
            const float w = c.path.WaypointPercentage(i);
            if (w > last && w <= pct) {
                c.onWaypoint(i);
                if (c.killed) return;
            }
        }
    } else {
        for (int i = count - 1; i >= 0; --i) {
            const float w = c.path.WaypointPercentage(i);
            if (w < last && w >= pct) {
                c.onWaypoint(i);
                if (c.killed) return;
            }
        }
    }
}

// Point `point` (0..segments) of a shake's loop: the ends are the start value itself, the
// points between are random offsets made on first use, each turned from the reverse of the
// one before by up to the randomness. The two most recent points are kept, which is all a
// forward-moving shake needs.
Vector3 TweenManager::ShakeOffset(TweenCore& c, int64_t loop, int point) {
    const int n = c.shakeSegments;
    if (point <= 0 || point >= n) return Vector3{};
    // Points run from 0 to n, so n + 1 keys per loop keep loops apart: with n = 5, point 3 of loop
    // 2 has key 15.
    const int64_t key = loop * (n + 1) + point;
    if (key == c.shakeToKey) return c.shakeTo;
    if (key == c.shakeFromKey) return c.shakeFrom;
    const float spread = static_cast<float>(random_.NextDouble() * 2.0 - 1.0) * std::clamp(c.randomness, 0.0f, 180.0f);
    // After an angle of 30, a spread of 20 gives 30 + 180 + 20 = 230 degrees, roughly the opposite
    // side. The first point has nothing to turn from and uses the spread alone.
    c.shakeAngle = c.shakeHasAngle ? c.shakeAngle + 180.0f + spread : spread;
    c.shakeAngle = std::fmod(c.shakeAngle, 360.0f);
    c.shakeHasAngle = true;
    // With 5 segments the sizes fall from 0.8 at point 1 to 0.2 at point 4.
    const float size = c.fadeOut ? 1.0f - static_cast<float>(point) / static_cast<float>(n) : 1.0f;
    const float rad = c.shakeAngle * kDeg2Rad;
    const Vector3 offset{c.strength.x * std::cos(rad) * size, c.strength.y * std::sin(rad) * size,
                         c.strength.z * std::cos(rad) * size};
    // The newest point moves down to make room, so the pair always holds the two made last.
    c.shakeFromKey = c.shakeToKey;
    c.shakeFrom = c.shakeTo;
    c.shakeToKey = key;
    c.shakeTo = offset;
    return offset;
}

// ---------------------------------------------------------------------------------------
// Sequences

bool TweenManager::GotoSequence(TweenCore& s, double t, bool fire) {
    s.elapsed = t;
    if (!fire) {
        if (!s.started) return false;
        if (t <= s.delay) {
            RewindChildren(s);
            s.completedLoops = 0;
            s.startFired = false;
            s.completeFired = false;
            return false;
        }
    } else if (t < s.delay) {
        return false;
    }
    // From here Place and PrependInterval refuse changes, so the child list cannot be reallocated
    // while PlaySequenceLoop holds a reference into it.
    s.started = true;
    if (fire && !s.startFired) {
        s.startFired = true;
        if (!Fire(s, s.onStart)) return true;
    }

    const double local = t - s.delay;
    const bool endless = s.loops < 0;
    const int64_t loops = endless ? 0 : std::max(1, s.loops);
    const double length = s.sequenceLength;

    if (endless && length <= 0.0) {
        if (!fire) return false;
        PlaySequenceLoop(s, s.completedLoops, 1.0, true);
        if (s.killed || !Fire(s, s.onUpdate)) return true;
        ++s.completedLoops;
        if (!Fire(s, s.onStepComplete)) return true;
        if (s.loopType != LoopType::Yoyo) RewindChildren(s);
        return false;
    }

    bool finished;
    int64_t loop;
    double pos;
    if (!endless && (length <= 0.0 || local >= length * static_cast<double>(loops))) {
        finished = true;
        loop = loops - 1;
        pos = 1.0;
    } else {
        finished = false;
        loop = static_cast<int64_t>(std::floor(local / length));
        pos = std::clamp((local - static_cast<double>(loop) * length) / length, 0.0, 1.0);
    }

    if (fire) {
        const int64_t endedBefore = finished ? loops - 1 : loop;
        while (s.completedLoops < endedBefore) {
            const int64_t ended = s.completedLoops;
            // Unlike a single tween, a skipped loop is always played to its end, because the
            // children have callbacks and start values of their own.
            PlaySequenceLoop(s, ended, 1.0, true);
            if (s.killed) return true;
            s.completedLoops = ended + 1;
            if (!Fire(s, s.onStepComplete)) return true;
            // Rewinding clears the children's fired flags, so they fire again in the next loop. A
            // yoyo instead plays back from where it stands.
            if (s.loopType != LoopType::Yoyo) RewindChildren(s);
        }
    } else {
        s.completedLoops = finished ? loops - 1 : loop;
        if (!finished) s.completeFired = false;
    }

    PlaySequenceLoop(s, loop, pos, fire);
    if (s.killed || !Fire(s, s.onUpdate)) return true;
    if (finished && fire && !s.completeFired) {
        s.completedLoops = loops;
        if (!Fire(s, s.onStepComplete)) return true;
        s.completeFired = true;
        if (!Fire(s, s.onComplete)) return true;
    }
    return finished;
}

// Plays the children at position `pos` (0..1) of loop `loop`: forwards in placing order,
// backwards in reverse order so that earlier children have the last word.
void TweenManager::PlaySequenceLoop(TweenCore& s, int64_t loop, double pos, bool fire) {
    const double length = s.sequenceLength;
    const bool back = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
    const double p = back ? 1.0 - pos : pos;
    // Length 4, linear ease, an odd yoyo loop at pos 0.25: p is 0.75 and the time is 3. The clamp
    // keeps an overshooting ease from leaving the timeline.
    const double time = length > 0.0 ? length * std::clamp<double>(Eased(s, static_cast<float>(p)), 0.0, 1.0) : 0.0;
    // Direction comes from the eased time and not from the loop, since an ease may run backwards
    // for a while within a forward loop.
    const bool forward = time >= s.lastEasedTime;
    s.lastEasedTime = time;
    const size_t count = s.children.size();
    for (size_t k = 0; k < count; ++k) {
        SequenceEntry& e = s.children[forward ? k : count - 1 - k];
        TweenCore& child = *pool_[e.index];
        const double childTime = time - e.start;
        if (forward) {
            if (childTime < 0.0) continue;
            // A child at start 1 with length 2 has child time 2.5 when the sequence is at 3.5;
            // capping it to 2 makes it land exactly on its end.
            const double clamped = std::min(childTime, e.length);
            // A child already at its end is left alone, so it does not keep overwriting a later
            // child that drives the same property.
            if (e.touched && clamped == e.lastTime) continue;
            e.touched = true;
            e.lastTime = clamped;
            Goto(child, clamped, fire);
        } else {
            if (!e.touched) continue;
            const double clamped = std::clamp(childTime, 0.0, e.length);
            const bool passedStart = childTime <= 0.0;
            // Passing the start always goes through Goto, even at an unchanged time, because that
            // is what resets the child's progress and fired flags.
            if (clamped != e.lastTime || passedStart) {
                e.lastTime = clamped;
                Goto(child, clamped, false);
            }
            if (passedStart) e.touched = false;
        }
        // A callback may have killed the sequence, or a child's write may have found a dead link
        // and killed the whole tree.
        if (s.killed) return;
    }
}

// Back to the timeline's start for a restart loop: every child played so far rewinds, the
// last placed first, so the first child's start value is what remains.
void TweenManager::RewindChildren(TweenCore& s) {
    for (size_t k = s.children.size(); k-- > 0;) {
        SequenceEntry& e = s.children[k];
        // Time 0 is never past the child's delay, so Goto takes its rewind branch and restores the
        // start value.
        if (e.touched) Goto(*pool_[e.index], 0.0, false);
        e.touched = false;
        e.lastTime = 0.0;
        if (s.killed) return;
    }
    s.lastEasedTime = 0.0;
}

// Hands a tween over to a sequence at time `at`. The checks keep each tween under a single parent
// and the tree free of cycles; Root and the recursive searches would not end on a cycle.
void TweenManager::Place(TweenCore& seq, uint32_t seqIndex, TweenCore& child, uint32_t childIndex, double at) {
    if (seq.started) {
        Log::Warning("Sequence: a tween cannot be added once the sequence has started");
        return;
    }
    if (child.killed || child.parent != kNoTween || child.started || childIndex == seqIndex) {
        Log::Warning("Sequence: only a fresh tween that is in no other sequence can be added");
        return;
    }
    for (uint32_t up = seq.parent; up != kNoTween; up = pool_[up]->parent) {
        if (up == childIndex) {
            Log::Warning("Sequence: a sequence cannot hold its own parent");
            return;
        }
    }
    child.parent = seqIndex;
    // An endless child has no length to place on a timeline, so it plays once.
    if (child.loops < 0) child.loops = 1;
    SequenceEntry e;
    e.index = childIndex;
    e.start = std::max(0.0, at);
    // Delay 0.5, length 1 and 3 loops take 3.5 seconds. A child may overlap others, so the
    // sequence grows only if this end lies beyond its current one.
    e.length = child.delay + Length(child) * std::max(1, child.loops);
    seq.children.push_back(e);
    // Lets searches by target look inside this sequence, whose own key says nothing of its
    // children's targets.
    searchKeys_[seqIndex].holdsTweens = true;
    seq.sequenceLength = std::max(seq.sequenceLength, e.start + e.length);
}

void TweenManager::PrependInterval(TweenCore& seq, double seconds) {
    if (seq.started || seconds <= 0.0) return;
    for (SequenceEntry& e : seq.children) e.start += seconds;
    seq.sequenceLength += seconds;
    // Moves along with the children, so it still matches the start of the one placed last.
    seq.lastPlacedStart += seconds;
}

// ---------------------------------------------------------------------------------------
// Values

TweenValue TweenManager::Read(const TweenCore& c) const {
    switch (c.valueType) {
    case TweenValueType::Float:
        if (c.getFloat) return {{c.getFloat(), 0, 0, 0}};
        break;
    case TweenValueType::Vector2:
        if (c.getVector2) {
            Vector2 v = c.getVector2();
            return {{v.x, v.y, 0, 0}};
        }
        break;
    case TweenValueType::Vector3:
        if (c.getVector3) return FromVector3(c.getVector3());
        break;
    case TweenValueType::Color:
        if (c.getColor) {
            Color v = c.getColor();
            return {{v.r, v.g, v.b, v.a}};
        }
        break;
    }
    // Without a getter the start value is zero.
    return TweenValue{};
}

// The one place that calls the value setters. The link is checked right before the write, as an
// earlier callback in the same step may have destroyed the object.
bool TweenManager::Write(TweenCore& c, const TweenValue& value) {
    if (LinkDead(c)) {
        // A child cannot end alone, so its dead link takes down the outermost sequence, silently.
        MarkKilled(Root(c), false);
        return false;
    }
    TweenValue v = value;
    if (c.snapping)
        for (float& x : v.v) x = std::round(x);
    switch (c.valueType) {
    case TweenValueType::Float:
        if (c.setFloat) c.setFloat(v.v[0]);
        break;
    case TweenValueType::Vector2:
        if (c.setVector2) c.setVector2({v.v[0], v.v[1]});
        break;
    case TweenValueType::Vector3:
        if (c.setVector3) c.setVector3({v.v[0], v.v[1], v.v[2]});
        break;
    case TweenValueType::Color:
        if (c.setColor) c.setColor({v.v[0], v.v[1], v.v[2], v.v[3]});
        break;
    }
    // The setter is foreign code and may itself have killed the tween.
    return !c.killed;
}

// Startup later takes this value instead of calling the getter. Writing it now makes it show
// during the delay as well.
void TweenManager::SetFrom(TweenCore& c, const TweenValue& value, TweenValueType type) {
    if (c.started || c.kind != TweenKind::Value) return;
    if (type != c.valueType) {
        Log::Error("Tween.SetFrom: the value's type does not match the tween's");
        return;
    }
    c.hasFrom = true;
    c.fromValue = value;
    Write(c, value);
}

Vector3 TweenManager::PathPoint(TweenCore& c, float percentage) {
    if (c.kind != TweenKind::Path) return Vector3{};
    if (!c.started) return ToVector3(Read(c));
    return c.path.Evaluate(percentage);
}

// A sequence counts as dead as soon as one tween inside it, at whatever depth, has lost its
// object.
bool TweenManager::LinkDead(const TweenCore& c) const {
    if (c.hasLink && !c.link) return true;
    for (const SequenceEntry& e : c.children)
        if (LinkDead(*pool_[e.index])) return true;
    return false;
}

TweenCore& TweenManager::Root(TweenCore& c) {
    TweenCore* r = &c;
    while (r->parent != kNoTween) r = pool_[r->parent].get();
    return *r;
}

// ---------------------------------------------------------------------------------------
// Queries

bool TweenManager::Matches(const TweenCore& c, const void* target) const {
    if (c.target == target) return true;
    for (const SequenceEntry& e : c.children)
        if (Matches(*pool_[e.index], target)) return true;
    return false;
}

// Several targets may share a slot, so a count above zero only means that a search is worthwhile;
// a count of zero proves there is no match.
size_t TweenManager::TargetSlot(const void* target) {
    uint64_t v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(target));
    v ^= v >> 29;
    v *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(v >> 52);  // the top 12 bits: 0 .. kTargetSlots - 1
}

void TweenManager::SetTarget(uint32_t index, const void* target) {
    TweenCore& c = *pool_[index];
    // The old target is counted out before the new one is counted in, which also holds when both
    // are the same or either is null.
    if (c.target) --targetSlots_[TargetSlot(c.target)];
    c.target = target;
    if (target) ++targetSlots_[TargetSlot(target)];
    searchKeys_[index].target = target;
}

// A cheap filter on the compact key array, so a search loads full records only where a match is
// possible.
bool TweenManager::MayMatch(uint32_t index, const void* target) const {
    const SearchKey& key = searchKeys_[index];
    return key.target == target || key.holdsTweens;
}

// Kills top-level tweens that match themselves or through a child, so one matching child ends its
// whole sequence. The result counts the sequence as one.
int TweenManager::KillAll(const void* target, bool complete) {
    if (!target || targetSlots_[TargetSlot(target)] == 0) return 0;
    int killed = 0;
    // Callbacks fired by Kill may append tweens, even for the same target; the fixed count leaves
    // those running.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!MayMatch(active_[i], target)) continue;
        TweenCore& c = *pool_[active_[i]];
        if (c.killed || c.parent != kNoTween || !Matches(c, target)) continue;
        ++killed;
        Kill(c, complete);
    }
    return killed;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target || targetSlots_[TargetSlot(target)] == 0) return false;
    for (uint32_t index : active_) {
        if (!MayMatch(index, target)) continue;
        const TweenCore& c = *pool_[index];
        if (!c.killed && c.parent == kNoTween && Matches(c, target)) return true;
    }
    return false;
}

// Ends all tweens without callbacks. Called during an update, it only marks them, and the Compact
// after the loop recycles them.
void TweenManager::KillEverything() {
    for (uint32_t index : active_) {
        TweenCore& c = *pool_[index];
        if (!c.killed) SetKilled(c);
    }
    Compact();
}

void TweenManager::KillUnlinked() {
    for (uint32_t index : active_) {
        TweenCore& c = *pool_[index];
        // Children are left to the loop below, where the fate of their sequence decides.
        if (c.killed || c.parent != kNoTween) continue;
        if (c.hasLink && c.link) continue;  // its object lives on (kept across scene loads)
        SetKilled(c);
    }
    // What a killed sequence holds goes with it, however deep.
    for (bool changed = true; changed;) {
        changed = false;
        for (uint32_t index : active_) {
            TweenCore& c = *pool_[index];
            if (!c.killed && c.parent != kNoTween && pool_[c.parent]->killed) {
                SetKilled(c);
                changed = true;
            }
        }
    }
    Compact();
}

// A sequence counts once whatever it holds, and a tween waiting out its delay counts as playing.
int TweenManager::PlayingCount() const {
    int n = 0;
    for (uint32_t index : active_) {
        const TweenCore& c = *pool_[index];
        if (!c.killed && c.parent == kNoTween && c.playing) ++n;
    }
    return n;
}

}  // namespace vex
