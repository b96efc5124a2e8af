#pragma once
// Sequence: a tween made of other tweens laid out on one timeline (panels that slide, then
// fade; a badge that pops, waits and shrinks; a ring that sways one way, then the other).
// Children are placed one after another (Append), alongside the last placed one (Join) or
// at a given time (Insert); intervals and plain callbacks fill in the gaps. The sequence
// has its own loops, one ease over the whole timeline (Linear unless set) and its own
// choice of scaled or unscaled time; its children's own choices of time are ignored.
//
// Choices made here:
// - A child joins as it is (its delay and loops count in its length); endless loops count
//   as one loop, and speed-based children are not supported (their speed is taken as their
//   duration).
// - A child captures its start value when the timeline first reaches it, so children one
//   after another on the same property chain from each other's ends.
// - Child callbacks fire when the timeline passes through them forwards (again on every
//   loop); on the way back of a yoyo loop the children only rewind their values.
// - Incremental loops of a sequence play like restart loops.
// - Killing a sequence fires its own onKill; its children end silently.
// - KillAll(target) and IsTweening(target) also find a sequence through any of its children.
#include "engine/tween/Tween.h"

namespace vex {

class Sequence : public Tween {
public:
    Sequence() = default;

    // Places `tween` at the end of the timeline.
    Sequence& Append(Tween tween);
    // Places `tween` at the start time of the last placed child (or at 0).
    Sequence& Join(Tween tween);
    // Places `tween` at `time` seconds; the timeline grows to hold it.
    Sequence& Insert(float time, Tween tween);
    // Lengthens the timeline by a pause.
    Sequence& AppendInterval(float seconds);
    // Pushes everything placed so far later by a pause at the start.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);

    // The fluent setters of Tween, returning the sequence.
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) {
        Tween::SetEase(ease, overshootOrAmplitude, period);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetUnscaled(bool unscaled = true) { Tween::SetUnscaled(unscaled); return *this; }
    Sequence& SetTimeScale(float scale) { Tween::SetTimeScale(scale); return *this; }
    Sequence& SetTarget(const void* target) { Tween::SetTarget(target); return *this; }
    Sequence& SetLink(Ref<Object> object) { Tween::SetLink(std::move(object)); return *this; }
    Sequence& OnStart(std::function<void()> fn) { Tween::OnStart(std::move(fn)); return *this; }
    Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence& OnStepComplete(std::function<void()> fn) { Tween::OnStepComplete(std::move(fn)); return *this; }
    Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }

private:
    friend class TweenManager;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace vex
