// Walking agents and repeated path queries allocate nothing once their buffers are warm.
// The whole test program's global operator new counts while a test asks it to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "NavTestScene.h"
#include "support/EngineFixture.h"
#include "support/HeapCounter.h"

using namespace vex;
using namespace navtest;
using vextest::CountAllocations;

namespace {

class NavAllocation : public vextest::EngineTest {};
std::vector<int>* volatile g_sink = nullptr;

TEST_F(NavAllocation, TheCounterSeesAllocations) {
    long n = CountAllocations([] {
        g_sink = new std::vector<int>(64);
        delete g_sink;
    });
    EXPECT_GE(n, 2);
}

TEST_F(NavAllocation, WalkingAgentsAllocateNothing) {
    NavScene s = BuildScene(Battlefield(), 0.25f);
    CountedAgent a(kEntry, 3.0f, 0.25f), b({-2.8f, -5.5f}, 2.0f, 0.25f);
    a.agent->SetDestination(kCastle);
    b.agent->SetDestination(kEntry);
    a.agent->Step(1.0f / 60);
    b.agent->Step(1.0f / 60);
    Vector2 start = a.position();
    long n = CountAllocations([&] {
        for (int i = 0; i < 240; ++i) {
            a.agent->Step(1.0f / 60);
            b.agent->Step(1.0f / 60);
        }
    });
    EXPECT_EQ(n, 0);
    EXPECT_GT(Vector2::Distance(a.position(), start), 5.0f) << "it did walk";
    EXPECT_EQ(a.started, 1);
}

TEST_F(NavAllocation, WarmPathQueriesAllocateNothing) {
    NavScene s = BuildScene(Battlefield(), 0.25f);
    std::vector<Vector2> out;
    const std::pair<Vector2, Vector2> queries[] = {
        {kEntry, kCastle}, {kCastle, kEntry}, {{-2.8f, -5.5f}, {1.6f, -2.5f}} /* into a rock */, {{0.3f, 1.4f}, kCastle} /* from inside a tree */};
    auto run = [&] {
        for (auto [from, to] : queries) s.map->FindPath(from, to, out);
    };
    run();
    EXPECT_EQ(CountAllocations(run), 0);
    EXPECT_FALSE(out.empty());
}

}  // namespace
