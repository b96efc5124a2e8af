// The physics queries at the scale of a crowded battlefield: a tower's 10-slot circle query
// through the broad phase against a brute-force distance scan of the same colliders, and the
// fixed-step transform sync with nothing, a tenth, or everything moved.
// Arguments: collider count, then how many times wider and taller than the portrait
// battlefield (10 x 18 units) the colliders are spread (1: packed, 10: sparse).
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace {

using namespace vex;

constexpr int kEnemyMask = 256;
constexpr float kFieldWidth = 10, kFieldHeight = 18;
constexpr float kTowerRange = 1.5f;
constexpr int kQueryCentres = 256;

// 2000 (or the asked number of) enemy circles spread over a portrait battlefield, half of
// them on the enemies' layer, plus the tower positions the queries are made from.
struct Field {
    int count = 0;
    int spread = 0;
    std::vector<CircleCollider2D*> colliders;
    std::vector<Vector2> homes;
    std::vector<Vector2> centres;

    static Field& Get(int count, int spread = 1) {
        static std::unique_ptr<Field> field;
        if (!field || field->count != count || field->spread != spread) {
            field.reset();
            SceneManager::Reset();
            field = std::make_unique<Field>();
            field->Build(count, spread);
        }
        return *field;
    }

    void Build(int n, int s) {
        count = n;
        spread = s;
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> x(0, kFieldWidth * s), y(0, kFieldHeight * s), r(0.15f, 0.35f);
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("enemy" + std::to_string(i));
            go->SetLayer(i % 2 == 0 ? 8 : 0);
            Vector2 p{x(rng), y(rng)};
            go->transform()->SetPosition(p);
            colliders.push_back(go->AddComponent<CircleCollider2D>(r(rng)));
            homes.push_back(p);
        }
        for (int i = 0; i < kQueryCentres; ++i) centres.push_back({x(rng), y(rng)});
        CheckSameAnswers();
    }

    // What a naive search would do: test every collider, keep the first ten hits.
    int BruteForce(Vector2 centre, float radius, Collider2D** out, int size) const {
        int n = 0;
        for (CircleCollider2D* c : colliders) {
            if (((kEnemyMask >> c->layer()) & 1) == 0) continue;
            float reach = radius + c->shape().radius;
            if ((c->shape().centre - centre).SqrMagnitude() <= reach * reach && n < size) out[n++] = c;
        }
        return n;
    }

    // Both searches must report the same colliders, or the comparison means nothing.
    void CheckSameAnswers() const {
        for (Vector2 c : centres) {
            Collider2D* a[10];
            Collider2D* b[10];
            int na = Physics2D::OverlapCircleNonAlloc(c, kTowerRange, a, 10, kEnemyMask);
            int nb = BruteForce(c, kTowerRange, b, 10);
            if (na != nb || !std::equal(a, a + na, b)) {
                std::fprintf(stderr, "broad-phase and brute-force answers differ\n");
                std::abort();
            }
        }
    }
};

void BM_OverlapCircleNonAlloc(benchmark::State& state) {
    Field& f = Field::Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Collider2D* buffer[10];
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        found += Physics2D::OverlapCircleNonAlloc(f.centres[i++ % kQueryCentres], kTowerRange, buffer, 10, kEnemyMask);
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapCircleNonAlloc)->Args({2000, 1})->Args({2000, 10})->Args({50, 1});

void BM_BruteForceDistanceScan(benchmark::State& state) {
    Field& f = Field::Get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Collider2D* buffer[10];
    size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        found += f.BruteForce(f.centres[i++ % kQueryCentres], kTowerRange, buffer, 10);
        benchmark::DoNotOptimize(buffer);
    }
    state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BruteForceDistanceScan)->Args({2000, 1})->Args({2000, 10})->Args({50, 1});

// Every collider in the field, every query: what an area-damage hit costs.
void BM_OverlapCircleAllReused(benchmark::State& state) {
    Field& f = Field::Get(static_cast<int>(state.range(0)));
    std::vector<Collider2D*> results;
    size_t i = 0;
    for (auto _ : state) {
        Physics2D::OverlapCircleAll(f.centres[i++ % kQueryCentres], kTowerRange, results, kEnemyMask);
        benchmark::DoNotOptimize(results.data());
    }
}
BENCHMARK(BM_OverlapCircleAllReused)->Arg(2000);

// Moves every `stride`-th collider a little (back and forth) and syncs; stride 0 moves none.
void BM_SyncTransforms(benchmark::State& state) {
    Field& f = Field::Get(2000);
    int stride = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        if (stride > 0) {
            // Enemies walk about 0.02 world units a fixed step; they wander off their homes
            // and back, so the broad phase sees real moves.
            float dx = 0.02f * static_cast<float>(frame % 50 < 25 ? frame % 50 : 50 - frame % 50);
            for (size_t k = static_cast<size_t>(frame % stride); k < f.colliders.size(); k += static_cast<size_t>(stride))
                f.colliders[k]->transform()->SetPosition(f.homes[k] + Vector2{dx, 0});
        }
        Physics2D::SyncTransforms();
        ++frame;
    }
    state.counters["moved"] = stride > 0 ? 2000.0 / stride : 0.0;
}
BENCHMARK(BM_SyncTransforms)->Arg(0)->Arg(10)->Arg(1);

// What updating every body with SetTransform each step would cost: every transform is set
// again (to where it already is), so every collider refreshes though none moves. Compare with
// BM_SyncTransforms/0, which skips unchanged transforms by their version.
void BM_SyncTransformsRefreshAll(benchmark::State& state) {
    Field& f = Field::Get(2000);
    for (size_t k = 0; k < f.colliders.size(); ++k) f.colliders[k]->transform()->SetPosition(f.homes[k]);
    Physics2D::SyncTransforms();
    for (auto _ : state) {
        for (size_t k = 0; k < f.colliders.size(); ++k) f.colliders[k]->transform()->SetPosition(f.homes[k]);
        Physics2D::SyncTransforms();
    }
}
BENCHMARK(BM_SyncTransformsRefreshAll);

// The cost of the moves alone (no sync), to read the sync's own share off the figures above.
void BM_MoveOnly(benchmark::State& state) {
    Field& f = Field::Get(2000);
    int frame = 0;
    for (auto _ : state) {
        float dx = 0.02f * static_cast<float>(frame % 50 < 25 ? frame % 50 : 50 - frame % 50);
        for (size_t k = 0; k < f.colliders.size(); ++k) f.colliders[k]->transform()->SetPosition(f.homes[k] + Vector2{dx, 0});
        benchmark::DoNotOptimize(f.colliders.data());
        ++frame;
    }
    Physics2D::SyncTransforms();
}
BENCHMARK(BM_MoveOnly);

}  // namespace

BENCHMARK_MAIN();
