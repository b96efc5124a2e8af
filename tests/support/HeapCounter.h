#pragma once
// Counts heap allocations for the "steady frames allocate nothing" tests. Include this header
// in exactly one file of a test program: it replaces the program's global operator new.
// While a count runs, every operator new is counted; in sanitizer builds every malloc is
// counted instead (through the sanitizer's hook), which also catches C libraries.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

// Provided by the sanitizers' runtime; absent (null) in a plain build.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));
namespace vextest {
namespace heapcount {
inline std::atomic<long> allocations{0};
inline std::atomic<bool> counting{false};
inline std::atomic<bool> viaMallocHook{false};
inline void OnMalloc(const volatile void*, std::size_t) {
    if (!viaMallocHook || !counting) return;
    // The first allocation's stack shows where a steady frame started to allocate.
    if (++allocations == 1 && __sanitizer_print_stack_trace) {
        counting = false;
        __sanitizer_print_stack_trace();
        counting = true;
    }
}
inline void OnFree(const volatile void*) {}
}  // namespace heapcount
}  // namespace vextest

// Provided by the address sanitizer's runtime; absent (null) in a plain build.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

// The replacements pair malloc with free on purpose; the compiler cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    using namespace vextest::heapcount;
    if (counting && !viaMallocHook) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    using namespace vextest::heapcount;
    if (counting && !viaMallocHook) ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace vextest {

// How many heap allocations `fn` made.
inline long CountAllocations(const std::function<void()>& fn) {
    using namespace heapcount;
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks &&
                               __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    viaMallocHook = hooked;
    allocations = 0;
    counting = true;
    fn();
    counting = false;
    return allocations.load();
}

}  // namespace vextest
