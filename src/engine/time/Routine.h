#pragma once
// Routines: waiting sequences written as C++20 coroutines and stepped by the frame loop
// ("wait one second, then arm the wave"). A routine is a function returning Routine that
// co_awaits one of the waits below. Started through Component::StartCoroutine, its body
// runs at once up to its first wait; afterwards it resumes after the fixed steps
// (WaitForFixedUpdate) or after Update (every other wait). Waiting on another Routine
// starts it as a child and resumes when the child ends.
//
// Also here: Invoker, the component's delayed calls on scaled time.
//
// Compiler caution (g++ 12): a lambda written inside a co_await expression that captures an
// object with a destructor (a shared_ptr, a string) may have that capture destroyed twice.
// Capture only `this` or plain pointers and values there, or build the condition in a
// local variable first and pass the local.
#include "engine/time/Coroutine.h"
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace vex {

class Component;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Realtime, Until, While, FixedStep, Child };
    Kind kind = Kind::None;
    float deadline = 0;
    int frame = 0;
    std::function<bool()> predicate;
    uint64_t child = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Component* owner = nullptr;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Destroy(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // co_await on a Routine: run it as a child and continue when it ends.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Destroy() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the next frame's pass.
detail::WaitAwaiter NextFrame();
// Resumes once `seconds` of scaled time have passed (never while the time scale is 0).
detail::WaitAwaiter WaitForSeconds(float seconds);
// Resumes once `seconds` of unscaled time have passed.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// Resumes in the first pass where the condition holds (checked once per frame).
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);
// Resumes after the next fixed step.
detail::WaitAwaiter WaitForFixedUpdate();
// Waits for a routine started elsewhere to end.
detail::WaitAwaiter WaitFor(RoutineHandle handle);

class Routines {
public:
    // Registers and runs the routine up to its first wait; owner may be null (never auto-stopped).
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);
    static void StopAllFor(const Component* owner);
    static bool IsRunning(RoutineHandle handle);
    static int RunningCount();
    // Frame loop side.
    static void AfterFixedStep();
    static void AfterUpdate();
    // Drops every routine (scene reset in tests).
    static void Clear();
};

class Invoker {
public:
    static void Add(Component* owner, std::function<void()> fn, float delay, float repeatRate, std::string tag);
    // tag null: all of the owner's calls.
    static void Cancel(const Component* owner, const std::string* tag);
    static bool IsInvoking(const Component* owner, const std::string* tag);
    static void Run();
    static void Clear();
};

}  // namespace vex
