#pragma once
// The coroutine library under one name, vex::coro: the standard <coroutine> where the
// library has it, else the earlier <experimental/coroutine> of the same shape (the browser
// build's library). Routine is written against vex::coro only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace vex::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace vex::coro
#else
#include <experimental/coroutine>
namespace vex::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace vex::coro
#endif
