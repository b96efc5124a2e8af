// Navigation costs on a battlefield-sized map (6.4 x 12 units of winding walkable ground,
// ten obstacles): path queries of the kinds enemies make, and rebuilding the map after a
// barrier breaks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavMap.h"
#include "engine/nav/NavObstacle.h"

using namespace vex;

namespace {

using Polygon = std::vector<Vector2>;

Polygon Box(Vector2 c, Vector2 size, float degrees = 0) {
    float a = degrees * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    Polygon out;
    for (Vector2 k : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{1, 1}, Vector2{-1, 1}}) {
        Vector2 p{k.x * size.x * 0.5f, k.y * size.y * 0.5f};
        out.push_back({c.x + p.x * cs - p.y * sn, c.y + p.x * sn + p.y * cs});
    }
    return out;
}

Polygon Circle(Vector2 c, float r, int n = 12) {
    Polygon out;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * i / n;
        out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return out;
}

// Two walls from the sides make the way wind; a row of three rocks; seven trees and stones.
const Polygon kOutline = {{-3.2f, -6}, {3.2f, -6}, {3.2f, 2.7f}, {-1.0f, 2.7f}, {-1.0f, 3.3f}, {3.2f, 3.3f},
                          {3.2f, 6},   {-3.2f, 6}, {-3.2f, 0.3f}, {1.0f, 0.3f}, {1.0f, -0.3f}, {-3.2f, -0.3f}};
const std::vector<Polygon> kObstacles = {
    Box({-1.6f, -2.5f}, {1.4f, 0.5f}), Box({0.0f, -2.5f}, {1.4f, 0.5f}), Box({1.6f, -2.5f}, {1.4f, 0.5f}),
    Circle({2.2f, 4.8f}, 0.4f),        Box({-2.0f, -1.2f}, {0.6f, 0.6f}, 30), Circle({2.5f, -4.0f}, 0.35f),
    Circle({-2.5f, -4.5f}, 0.3f),      Circle({0.3f, 1.4f}, 0.4f),          Box({-0.5f, 4.2f}, {0.8f, 0.4f}),
    {{1.5f, -1.6f}, {2.4f, -1.6f}, {2.4f, -1.3f}, {1.8f, -1.3f}, {1.8f, -0.9f}, {1.5f, -0.9f}},
};
const Vector2 kEntry{0, 5.5f}, kCastle{0, -5.5f};

void Load(NavGraph& g, int skip = -1) {
    g.Clear();
    g.SetOutline(kOutline.data(), static_cast<int>(kOutline.size()));
    for (int i = 0; i < static_cast<int>(kObstacles.size()); ++i)
        if (i != skip) g.AddObstacle(kObstacles[i].data(), static_cast<int>(kObstacles[i].size()));
    g.Build(0.25f);
}

void BM_PathEntryToCastle(benchmark::State& state) {
    NavGraph g;
    Load(g);
    std::vector<Vector2> out;
    for (auto _ : state) {
        g.FindPath(kEntry, kCastle, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["corners"] = static_cast<double>(out.size());
}
BENCHMARK(BM_PathEntryToCastle);

// Random walkable starts and ends across the whole field.
void BM_PathRandomPairs(benchmark::State& state) {
    NavGraph g;
    Load(g);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-3.2f, 3.2f), uy(-6, 6);
    std::vector<std::pair<Vector2, Vector2>> trips;
    while (trips.size() < 64) {
        Vector2 a{ux(rng), uy(rng)}, b{ux(rng), uy(rng)};
        if (g.IsWalkable(a) && g.IsWalkable(b)) trips.push_back({a, b});
    }
    std::vector<Vector2> out;
    size_t i = 0;
    for (auto _ : state) {
        auto [a, b] = trips[i++ % trips.size()];
        g.FindPath(a, b, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PathRandomPairs);

// An aggressive minion heading for the centre of a rock: the end is moved to its nearest reachable point.
void BM_PathIntoARock(benchmark::State& state) {
    NavGraph g;
    Load(g);
    std::vector<Vector2> out;
    for (auto _ : state) {
        g.FindPath(kEntry, {0.0f, -2.5f}, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PathIntoARock);

void BM_GraphRebuild(benchmark::State& state) {
    NavGraph g;
    for (auto _ : state) {
        Load(g, static_cast<int>(state.iterations() % 2));  // alternate which rock is broken
        benchmark::DoNotOptimize(g.nodeCount());
    }
    state.counters["nodes"] = g.nodeCount();
    state.counters["links"] = g.linkCount();
}
BENCHMARK(BM_GraphRebuild)->Unit(benchmark::kMicrosecond);

// The scene-level rebuild: collecting the obstacles from their objects, then building.
void BM_MapRebuild(benchmark::State& state) {
    auto* map = GameObject::Create("Map")->AddComponent<NavMap>();
    map->outline = kOutline;
    std::vector<GameObject*> rocks;
    for (size_t i = 0; i < kObstacles.size(); ++i) {
        auto* go = GameObject::Create("Obstacle" + std::to_string(i));
        auto* o = go->AddComponent<NavObstacle>();
        o->shape = NavObstacleShape::Polygon;
        o->points = kObstacles[i];
        rocks.push_back(go);
    }
    bool open = false;
    for (auto _ : state) {
        rocks[1]->SetActive(open);
        open = !open;
        map->Rebuild();
        benchmark::DoNotOptimize(map->version());
    }
    SceneManager::Reset();
}
BENCHMARK(BM_MapRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
