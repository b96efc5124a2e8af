/*
 * Builds a sequence's timeline by resolving the handles to live records and passing each child
 * with a start time to TweenManager::Place. Two values in the sequence's record steer placement:
 * sequenceLength is where Append puts things, and lastPlacedStart is where Join does. Calls on a
 * handle that no longer resolves change nothing and still return the sequence, so chains keep
 * working.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace vex {
namespace {

TweenCore* LiveSequence(uint32_t index, uint32_t generation) {
    TweenCore* c = TweenManager::Instance().ResolveActive(index, generation);
    return c && c->kind == TweenKind::Sequence ? c : nullptr;
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    TweenManager& m = TweenManager::Instance();
    TweenCore* s = LiveSequence(index_, generation_);
    TweenCore* child = m.ResolveActive(tween.index_, tween.generation_);
    if (!s || !child) return *this;
    // Read before Place, since placing a child can lengthen the timeline.
    const double at = s->sequenceLength;
    const size_t before = s->children.size();
    m.Place(*s, index_, *child, tween.index_, at);
    // Moves the Join anchor only if the child list grew, so a tween that was not added leaves it
    // alone.
    if (s->children.size() != before) s->lastPlacedStart = at;
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    TweenManager& m = TweenManager::Instance();
    TweenCore* s = LiveSequence(index_, generation_);
    TweenCore* child = m.ResolveActive(tween.index_, tween.generation_);
    // The anchor stays put, so several Joins in a row share one start.
    if (s && child) m.Place(*s, index_, *child, tween.index_, s->lastPlacedStart);
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    TweenManager& m = TweenManager::Instance();
    TweenCore* s = LiveSequence(index_, generation_);
    TweenCore* child = m.ResolveActive(tween.index_, tween.generation_);
    if (!s || !child) return *this;
    const double at = std::max(0.0f, time);
    const size_t before = s->children.size();
    m.Place(*s, index_, *child, tween.index_, at);
    if (s->children.size() != before) s->lastPlacedStart = at;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenCore* s = LiveSequence(index_, generation_);
    // Leaves the Join anchor alone: after a one-second Append at 0 and an interval of 0.5, Join
    // still places at 0 and Append at 1.5.
    if (s && !s->started && seconds > 0.0f) s->sequenceLength += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenCore* s = LiveSequence(index_, generation_)) TweenManager::Instance().PrependInterval(*s, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    TweenCore* s = LiveSequence(index_, generation_);
    if (!s) return *this;
    return InsertCallback(static_cast<float>(s->sequenceLength), std::move(fn));
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    TweenManager& m = TweenManager::Instance();
    TweenCore* s = LiveSequence(index_, generation_);
    // Checked before Create, so no record is made for a sequence that has already started.
    if (!s || s->started) return *this;
    const uint32_t index = m.Create(TweenKind::Empty, TweenValueType::Float);
    // Records live in their own cells, so creating one leaves `s` where it was.
    TweenCore& call = m.At(index);
    call.onComplete = std::move(fn);
    m.Place(*s, index_, call, index, std::max(0.0f, time));
    return *this;
}

}  // namespace vex
