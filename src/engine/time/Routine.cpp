/*
 * Keeps started coroutines in one list, resumes each when the wait stored in its promise is over,
 * and keeps a second list of delayed calls with the same bookkeeping. Start registers a routine
 * and runs it to its first wait; afterwards AfterFixedStep resumes those waiting for a fixed step
 * and AfterUpdate the others. Stopping or finishing only marks an entry, and Compact later
 * destroys the frame and erases the entry. Both lists are shared static state, so the calls must
 * come from one thread.
 */
#include "engine/time/Routine.h"

#include <deque>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/time/Time.h"

namespace vex {
namespace {

struct Entry {
    uint64_t id;
    // Serves for address comparison and tells a routine started without an owner from one whose
    // owner is gone.
    const Component* owner;
    Ref<Component> ownerRef;
    Routine::Handle h;
    bool stopped = false;
    bool done = false;
};

struct RoutineState {
    std::deque<Entry> entries;  // a deque keeps references valid while routines start routines
    uint64_t nextId = 0;
    // Counts nested resumes: a routine that starts another raises it to 2. Compact waits for 0,
    // because a coroutine frame must not be destroyed while its body is running.
    int depth = 0;
    bool dirty = false;
};
RoutineState& R() {
    static RoutineState s;
    return s;
}

Entry* FindEntry(uint64_t id) {
    for (auto& e : R().entries)
        if (e.id == id) return &e;
    return nullptr;
}

void Compact() {
    auto& s = R();
    if (s.depth > 0 || !s.dirty) return;
    // A finished coroutine stays suspended at its final_suspend, so its frame has to be destroyed
    // here. The emptied handle then marks the entry for erasing.
    for (auto& e : s.entries)
        if ((e.stopped || e.done) && e.h) { e.h.destroy(); e.h = {}; }
    std::erase_if(s.entries, [](const Entry& e) { return !e.h; });
    s.dirty = false;
}

// Runs one routine until its next wait.
void Step(Entry& e) {
    auto& s = R();
    Routine::Handle h = e.h;
    uint64_t id = e.id;
    ++s.depth;
    h.resume();
    --s.depth;
    if (h.done()) {
        if (Entry* again = FindEntry(id)) again->done = true;
        s.dirty = true;
    }
}

bool OwnerGone(const Entry& e) { return e.owner != nullptr && !e.ownerRef; }

// Timed waits need a later frame as well as their deadline, so WaitForSeconds(0) made in frame 10
// resumes in frame 11 at the earliest. Until and While have no frame test and can pass in the
// frame that made them. With an empty predicate Until never ends, while While ends at its first
// check.
bool Ready(const Entry& e) {
    const RoutineWait& w = e.h.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return Time::frameCount() > w.frame;
        case RoutineWait::Kind::Seconds: return Time::frameCount() > w.frame && Time::time() >= w.deadline;
        case RoutineWait::Kind::Realtime: return Time::frameCount() > w.frame && Time::unscaledTime() >= w.deadline;
        case RoutineWait::Kind::Until: return w.predicate && w.predicate();
        case RoutineWait::Kind::While: return !w.predicate || !w.predicate();
        case RoutineWait::Kind::FixedStep: return false;
        // True for a child that finished, was stopped or is not in the list; id 0 is never in it,
        // since ids start at 1.
        case RoutineWait::Kind::Child: return !Routines::IsRunning(RoutineHandle{w.child});
    }
    return false;
}

uint64_t Register(const Component* owner, Routine::Handle h) {
    auto& s = R();
    uint64_t id = ++s.nextId;
    Entry e{id, owner, Ref<Component>(const_cast<Component*>(owner)), h};
    s.entries.push_back(std::move(e));
    // The entry has to be listed first, because the body runs inside this call and may start or
    // stop routines itself.
    Step(s.entries.back());
    return id;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    // Ending the process here means no exception leaves h.resume(), so the depth count in Step
    // stays balanced.
    Log::Error("A routine threw an exception; stopping the game.");
    std::terminate();
}

// The list takes over the child's frame. The child sits behind its parent there, so when it ends
// during an AfterUpdate pass, the parent resumes in the next pass.
bool Routine::await_suspend(Handle parent) {
    Handle child = Release();
    child.promise().owner = parent.promise().owner;
    uint64_t id = Register(parent.promise().owner, child);
    if (!Routines::IsRunning(RoutineHandle{id})) return false;  // finished at once: carry on
    RoutineWait w;
    w.kind = RoutineWait::Kind::Child;
    w.child = id;
    parent.promise().wait = std::move(w);
    return true;
}

namespace {
detail::WaitAwaiter Make(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    w.frame = Time::frameCount();
    return detail::WaitAwaiter{std::move(w)};
}
}  // namespace

detail::WaitAwaiter NextFrame() { return Make(RoutineWait::Kind::NextFrame); }
detail::WaitAwaiter WaitForSeconds(float seconds) {
    auto a = Make(RoutineWait::Kind::Seconds);
    a.wait.deadline = Time::time() + seconds;
    return a;
}
detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    auto a = Make(RoutineWait::Kind::Realtime);
    a.wait.deadline = Time::unscaledTime() + seconds;
    return a;
}
detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    auto a = Make(RoutineWait::Kind::Until);
    a.wait.predicate = std::move(condition);
    return a;
}
detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    auto a = Make(RoutineWait::Kind::While);
    a.wait.predicate = std::move(condition);
    return a;
}
detail::WaitAwaiter WaitForFixedUpdate() { return Make(RoutineWait::Kind::FixedStep); }
detail::WaitAwaiter WaitFor(RoutineHandle handle) {
    auto a = Make(RoutineWait::Kind::Child);
    a.wait.child = handle.id;
    return a;
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Must precede Register, which runs the body: a child awaited there copies its owner from this
    // promise.
    h.promise().owner = owner;
    uint64_t id = Register(owner, h);
    Compact();
    return RoutineHandle{id};
}

void Routines::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id)) {
        e->stopped = true;
        R().dirty = true;
        // A parent waiting on it as a child is stopped too, as if the chain were one routine.
        Compact();
    }
}

void Routines::StopAllFor(const Component* owner) {
    if (!owner) return;
    bool any = false;
    for (auto& e : R().entries)
        if (e.owner == owner && !e.stopped) { e.stopped = true; any = true; }
    if (any) { R().dirty = true; Compact(); }
}

bool Routines::IsRunning(RoutineHandle handle) {
    const Entry* e = FindEntry(handle.id);
    return e && !e->stopped && !e->done;
}

int Routines::RunningCount() {
    int n = 0;
    for (auto& e : R().entries) n += !e.stopped && !e.done;
    return n;
}

void Routines::AfterFixedStep() {
    auto& s = R();
    // Routines started during the pass land beyond n and wait for the next one.
    size_t n = s.entries.size();
    for (size_t i = 0; i < n && i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (e.stopped || e.done) continue;
        if (OwnerGone(e)) { e.stopped = true; s.dirty = true; continue; }
        if (e.h.promise().wait.kind == RoutineWait::Kind::FixedStep) Step(e);
    }
    Compact();
}

void Routines::AfterUpdate() {
    auto& s = R();
    size_t n = s.entries.size();
    for (size_t i = 0; i < n && i < s.entries.size(); ++i) {
        Entry& e = s.entries[i];
        if (e.stopped || e.done) continue;
        if (OwnerGone(e)) { e.stopped = true; s.dirty = true; continue; }
        if (Ready(e)) Step(e);
    }
    Compact();
}

void Routines::Clear() {
    auto& s = R();
    // nextId keeps counting, so a handle from before the clear cannot match a later routine.
    for (auto& e : s.entries) e.stopped = true;
    s.dirty = true;
    Compact();
}

// --- delayed calls ---------------------------------------------------------------------
namespace {
struct Call {
    Ref<Component> owner;
    const Component* key;
    std::function<void()> fn;
    float next;
    float repeat;
    std::string tag;
    bool cancelled = false;
};
struct InvokeState {
    std::deque<Call> calls;
    int depth = 0;
    bool dirty = false;
};
InvokeState& I() {
    static InvokeState s;
    return s;
}
void CompactCalls() {
    auto& s = I();
    if (s.depth > 0 || !s.dirty) return;
    std::erase_if(s.calls, [](const Call& c) { return c.cancelled; });
    s.dirty = false;
}
}  // namespace

void Invoker::Add(Component* owner, std::function<void()> fn, float delay, float repeatRate, std::string tag) {
    I().calls.push_back(Call{Ref<Component>(owner), owner, std::move(fn), Time::time() + delay, repeatRate, std::move(tag)});
}

void Invoker::Cancel(const Component* owner, const std::string* tag) {
    auto& s = I();
    for (auto& c : s.calls)
        if (c.key == owner && (!tag || c.tag == *tag)) { c.cancelled = true; s.dirty = true; }
    CompactCalls();
}

bool Invoker::IsInvoking(const Component* owner, const std::string* tag) {
    for (auto& c : I().calls)
        if (!c.cancelled && c.key == owner && (!tag || c.tag == *tag)) return true;
    return false;
}

void Invoker::Run() {
    auto& s = I();
    size_t n = s.calls.size();
    // Held for the whole pass, so a callback that cancels calls only marks them and c stays valid.
    ++s.depth;
    for (size_t i = 0; i < n && i < s.calls.size(); ++i) {
        Call& c = s.calls[i];
        if (c.cancelled) continue;
        if (!c.owner) { c.cancelled = true; s.dirty = true; continue; }
        if (Time::time() < c.next) continue;
        // Steps from the due time, not from now: due at 1.0 with a repeat of 0.5 and run at 1.7,
        // the call is next due at 1.5 and fires again in the next Run, once per pass.
        if (c.repeat > 0) c.next += c.repeat;
        else { c.cancelled = true; s.dirty = true; }
        c.fn();
    }
    --s.depth;
    CompactCalls();
}

void Invoker::Clear() {
    auto& s = I();
    for (auto& c : s.calls) c.cancelled = true;
    s.dirty = true;
    CompactCalls();
}

}  // namespace vex
