// The per-step work of towers (a 10-slot circle query) and the fixed-step transform sync
// must not touch the heap once warmed up. Counts every operator new in this test program,
// and, in the sanitizer build, every malloc as well (Box2D allocates with malloc).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_countMallocs{false};

void OnMalloc(const volatile void*, std::size_t) {
    if (g_countMallocs) ++g_allocations;
}
void OnFree(const volatile void*) {}
}  // namespace

// Provided by the address sanitizer's runtime; absent (null) in a plain build.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

// GCC pairs the replaced operator new with its malloc when inlining and flags the matching
// free as a mismatch; the pair is consistent by construction.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (!g_countMallocs) ++g_allocations;  // the malloc below is counted by the hook otherwise
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace vex {
namespace {

TEST(AllocationFreeTest, CircleQueryAndSyncDoNotAllocate) {
    if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree))
        g_countMallocs = true;
    std::vector<CircleCollider2D*> enemies;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("enemy" + std::to_string(i));
        go->SetLayer(8);
        go->transform()->SetPosition({0.1f * (i % 20), 0.1f * (i / 20)});
        enemies.push_back(go->AddComponent<CircleCollider2D>(0.3f));
    }
    Collider2D* buffer[10];
    auto step = [&](int frame) {
        for (size_t i = 0; i < enemies.size(); ++i) {
            Vector2 p{0.1f * (i % 20) + 0.5f * static_cast<float>(frame % 7), 0.1f * (i / 20)};
            enemies[i]->transform()->SetPosition(p);
        }
        Physics2D::SyncTransforms();
        int found = 0;
        for (int q = 0; q < 20; ++q) found += Physics2D::OverlapCircleNonAlloc({0.2f * q, 0.7f}, 1.5f, buffer, 10, 256);
        found += Physics2D::OverlapPoint({1, 1}, 256) ? 1 : 0;
        found += Physics2D::Raycast({1, 1}, {0, 0}, 100, 256) ? 1 : 0;
        return found;
    };
    for (int frame = 0; frame < 20; ++frame) step(frame);  // warm-up: buffers reach their size

    long before = g_allocations.load();
    int found = 0;
    for (int frame = 0; frame < 50; ++frame) found += step(frame);
    long during = g_allocations.load() - before;

    EXPECT_GT(found, 0);
    EXPECT_EQ(during, 0) << "heap allocations during steady-state queries and syncs";
    g_countMallocs = false;
    SceneManager::Reset();
}

}  // namespace
}  // namespace vex
