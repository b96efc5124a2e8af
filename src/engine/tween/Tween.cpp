/*
 * Turns the index and generation held by a Tween into reads and writes of the pooled record they
 * name. Each method looks the record up again through Live, because a callback or a frame step may
 * have ended the tween since the last call; when the lookup fails, setters change nothing and
 * readers return a neutral value. Plain settings are stored straight in the record, where the next
 * step finds them. Work that must keep the pool's own bookkeeping in step, such as kills,
 * completion, targets and start values, is handed to TweenManager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace vex {
namespace {

// ResolveActive also refuses a record that is killed but not yet recycled, so a handle goes dead
// at the kill itself. The pointer is meant for the current call only and should not be kept.
TweenCore* Live(uint32_t index, uint32_t generation) {
    return TweenManager::Instance().ResolveActive(index, generation);
}

}  // namespace

bool Tween::IsActive() const { return Live(index_, generation_) != nullptr; }

bool Tween::IsPlaying() const {
    TweenCore* c = Live(index_, generation_);
    return c && c->playing;
}

// The record's clock includes the delay: elapsed 2.0 with a delay of 0.5 reads 1.5, and 0.3 with
// the same delay is clamped to 0.
float Tween::Elapsed() const {
    TweenCore* c = Live(index_, generation_);
    return c ? static_cast<float>(std::max(0.0, c->elapsed - c->delay)) : 0.0f;
}

float Tween::Duration() const {
    TweenCore* c = Live(index_, generation_);
    if (!c) return 0.0f;
    return c->kind == TweenKind::Sequence ? static_cast<float>(c->sequenceLength) : c->duration;
}

// The counter is 64-bit because an endless tween keeps counting, so it is capped before narrowing.
int Tween::CompletedLoops() const {
    TweenCore* c = Live(index_, generation_);
    return c ? static_cast<int>(std::min<int64_t>(c->completedLoops, INT32_MAX)) : 0;
}

void Tween::Kill(bool complete) {
    if (TweenCore* c = Live(index_, generation_)) TweenManager::Instance().Kill(*c, complete);
}

void Tween::Complete() {
    if (TweenCore* c = Live(index_, generation_)) TweenManager::Instance().Complete(*c);
}

// Update skips a record that is not playing, so its elapsed time stands still until Play.
void Tween::Pause() {
    TweenCore* c = Live(index_, generation_);
    if (c && c->parent == kNoTween) c->playing = false;
}

void Tween::Play() {
    TweenCore* c = Live(index_, generation_);
    if (c && c->parent == kNoTween) c->playing = true;
}

// Clearing customEase drops the parameters left by an earlier call of the other overload.
Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Live(index_, generation_)) {
        c->ease = ease;
        c->customEase = false;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenCore* c = Live(index_, generation_)) {
        c->ease = ease;
        c->customEase = true;
        c->easeParam = overshootOrAmplitude;
        c->easePeriod = period;
    }
    return *this;
}

// 0 loops becomes 1 and -5 becomes -1. Locked once the tween is in a sequence, since Place has
// already worked out the child's length from its loops and delay.
Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenCore* c = Live(index_, generation_);
    if (c && !c->started && c->parent == kNoTween) {
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenCore* c = Live(index_, generation_);
    if (c && !c->started && c->parent == kNoTween) c->delay = std::max(0.0f, seconds);
    return *this;
}

// Still allowed for a child of a sequence: it moves the end value but not the length.
Tween& Tween::SetRelative(bool relative) {
    TweenCore* c = Live(index_, generation_);
    if (c && !c->started) c->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    TweenCore* c = Live(index_, generation_);
    if (c && !c->started && c->parent == kNoTween) c->speedBased = speedBased;
    return *this;
}

// Only the top-level tween's flag picks a clock; a child follows its sequence's time.
Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenCore* c = Live(index_, generation_)) c->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenCore* c = Live(index_, generation_)) c->snapping = snapping;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (TweenCore* c = Live(index_, generation_)) c->timeScale = std::max(0.0f, scale);
    return *this;
}

float Tween::TimeScale() const {
    TweenCore* c = Live(index_, generation_);
    return c ? c->timeScale : 1.0f;
}

// Goes through the manager, which also keeps a count per target slot and a search key that must
// agree with the record.
Tween& Tween::SetTarget(const void* target) {
    if (Live(index_, generation_)) TweenManager::Instance().SetTarget(index_, target);
    return *this;
}

const void* Tween::Target() const {
    TweenCore* c = Live(index_, generation_);
    return c ? c->target : nullptr;
}

// hasLink is kept apart from the reference so that a tween never linked is not mistaken for one
// whose object is gone.
Tween& Tween::SetLink(Ref<Object> object) {
    if (TweenCore* c = Live(index_, generation_)) {
        c->hasLink = true;
        c->link = std::move(object);
    }
    return *this;
}

Tween& Tween::SetFrom(float value) {
    if (TweenCore* c = Live(index_, generation_))
        TweenManager::Instance().SetFrom(*c, TweenValue{{value, 0, 0, 0}}, TweenValueType::Float);
    return *this;
}

Tween& Tween::SetFrom(Vector2 value) {
    if (TweenCore* c = Live(index_, generation_))
        TweenManager::Instance().SetFrom(*c, TweenValue{{value.x, value.y, 0, 0}}, TweenValueType::Vector2);
    return *this;
}

Tween& Tween::SetFrom(Vector3 value) {
    if (TweenCore* c = Live(index_, generation_))
        TweenManager::Instance().SetFrom(*c, TweenValue{{value.x, value.y, value.z, 0}}, TweenValueType::Vector3);
    return *this;
}

Tween& Tween::SetFrom(Color value) {
    if (TweenCore* c = Live(index_, generation_))
        TweenManager::Instance().SetFrom(*c, TweenValue{{value.r, value.g, value.b, value.a}}, TweenValueType::Color);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (TweenCore* c = Live(index_, generation_)) c->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenCore* c = Live(index_, generation_)) c->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenCore* c = Live(index_, generation_)) c->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenCore* c = Live(index_, generation_)) c->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenCore* c = Live(index_, generation_)) c->onKill = std::move(fn);
    return *this;
}

Tween& Tween::OnWaypoint(std::function<void(int)> fn) {
    if (TweenCore* c = Live(index_, generation_)) c->onWaypoint = std::move(fn);
    return *this;
}

Vector3 Tween::PathPoint(float percentage) const {
    TweenCore* c = Live(index_, generation_);
    return c ? TweenManager::Instance().PathPoint(*c, percentage) : Vector3{};
}

// A recycled record keeps its old path until Startup builds a new one, so started must be checked
// before the length means anything.
float Tween::PathLength() const {
    TweenCore* c = Live(index_, generation_);
    return c && c->kind == TweenKind::Path && c->started ? c->path.Length() : 0.0f;
}

}  // namespace vex
