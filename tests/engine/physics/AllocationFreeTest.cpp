// The per-step work of towers (a 10-slot circle query) and the fixed-step transform sync
// must not touch the heap once warmed up. Counted with the shared
// heap counter, which in the sanitizer build sees every malloc (Box2D allocates with malloc).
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
#include "support/HeapCounter.h"


namespace vex {
namespace {

TEST(AllocationFreeTest, CircleQueryAndSyncDoNotAllocate) {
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

    int found = 0;
    long during = vextest::CountAllocations([&] {
        for (int frame = 0; frame < 50; ++frame) found += step(frame);
    });

    EXPECT_GT(found, 0);
    EXPECT_EQ(during, 0) << "heap allocations during steady-state queries and syncs";
    SceneManager::Reset();
}

}  // namespace
}  // namespace vex
