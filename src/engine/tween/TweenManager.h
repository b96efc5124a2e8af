#pragma once
// TweenManager: the pool and the stepping rules behind Tweens, Tween and Sequence (internal
// to the tween module). One instance for the process (the documented tween singleton); it
// holds the pooled records, the list of live ones in creation order and the shakes' random
// source. Records live in stable heap cells, so a reference stays good while callbacks
// create more tweens; killed records are recycled only between steps.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenCore.h"

namespace vex {

class TweenManager {
public:
    static TweenManager& Instance();

    // The record a handle names, or nullptr once it was recycled.
    TweenCore* Resolve(uint32_t index, uint32_t generation);
    // Same, and only while not killed.
    TweenCore* ResolveActive(uint32_t index, uint32_t generation);
    TweenCore& At(uint32_t index) { return *pool_[index]; }

    // Takes a record from the pool (growing it if none is free) and makes it live.
    uint32_t Create(TweenKind kind, TweenValueType valueType);
    Tween HandleOf(uint32_t index) const { return Tween(index, pool_[index]->generation); }
    Sequence SequenceHandleOf(uint32_t index) const { return Sequence(index, pool_[index]->generation); }

    void Update(float scaledDelta, float unscaledDelta);

    // Handle operations (children of sequences are left alone by these).
    void Kill(TweenCore& c, bool complete);
    void Complete(TweenCore& c);
    // Writes a from-value at once and remembers it as the start.
    void SetFrom(TweenCore& c, const TweenValue& value, TweenValueType type);
    Vector3 PathPoint(TweenCore& c, float percentage);

    // Sequence building.
    void Place(TweenCore& seq, uint32_t seqIndex, TweenCore& child, uint32_t childIndex, double at);
    void PrependInterval(TweenCore& seq, double seconds);

    // Gives the live record at `index` the target that kill-by-target and is-tweening look for.
    void SetTarget(uint32_t index, const void* target);
    int KillAll(const void* target, bool complete);
    bool IsTweening(const void* target) const;
    void KillUnlinked();
    void KillEverything();
    int PlayingCount() const;
    int PoolSize() const { return static_cast<int>(pool_.size()); }
    void SetRandomSeed(uint64_t seed) { random_.Seed(seed); }

private:
    TweenManager();

    void Step(TweenCore& c, double dt);
    void CompleteNow(TweenCore& c);
    // Plays c to time t of its own clock (delay included). With fire, callbacks fire as the
    // time passes through them; without, values are only rewound. True once at its end.
    bool Goto(TweenCore& c, double t, bool fire);
    bool GotoSequence(TweenCore& s, double t, bool fire);
    void PlaySequenceLoop(TweenCore& s, int64_t loop, double pos, bool fire);
    void RewindChildren(TweenCore& s);
    void Startup(TweenCore& c);
    void ApplyAt(TweenCore& c, int64_t loop, double pos, bool fire);
    void FirePathWaypoints(TweenCore& c, float percentage, bool fire);
    Vector3 ShakeOffset(TweenCore& c, int64_t loop, int point);
    void BeginLoop(TweenCore& c);
    float Eased(const TweenCore& c, float t) const;
    double Length(const TweenCore& c) const;  // one loop

    TweenValue Read(const TweenCore& c) const;
    // Writes unless the linked object is gone (then kills the whole tween silently).
    bool Write(TweenCore& c, const TweenValue& v);
    bool LinkDead(const TweenCore& c) const;
    bool Matches(const TweenCore& c, const void* target) const;
    TweenCore& Root(TweenCore& c);
    // Calls a callback of c; false if c was killed by it.
    bool Fire(TweenCore& c, const std::function<void()>& fn);

    void MarkKilled(TweenCore& c, bool fireKill);
    // Marks c killed and takes its target off the count (no callbacks).
    void SetKilled(TweenCore& c);
    void Compact();
    void Recycle(uint32_t index);
    void ResetRecord(TweenCore& c, TweenKind kind, TweenValueType valueType);

    // How many live (not killed) records hold a target of each of a fixed number of hash
    // slots: a target whose slot holds none is on no running tween, and kill-by-target is
    // answered without a search, also for a target whose tweens ended earlier in this step.
    static constexpr size_t kTargetSlots = 4096;
    static size_t TargetSlot(const void* target);
    std::array<uint32_t, kTargetSlots> targetSlots_{};

    // Beside each record, in one dense array, what a search by target needs to pass it by:
    // its own target and whether it holds other tweens (a sequence), whose targets count too.
    struct SearchKey {
        const void* target = nullptr;
        bool holdsTweens = false;
    };
    std::vector<SearchKey> searchKeys_;
    bool MayMatch(uint32_t index, const void* target) const;

    std::vector<std::unique_ptr<TweenCore>> pool_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
    std::vector<Vector3> scratchPoints_;
    SeededRandom random_;
    bool updating_ = false;
    bool compacting_ = false;
    bool needsCompact_ = false;
    int depth_ = 0;  // callbacks running outside Update: their records must not be recycled yet
};

}  // namespace vex
