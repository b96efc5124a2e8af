// What a falling barrier costs: the navigation map rebuilt on the game's battlefield (the
// shared walkable road with a level template's row of five barriers), timed through the
// whole fall (Barrier::Die: the destroyed look, the events, the controller's rebuild) and
// as the rebuild alone after one or three barriers fell. A frame is 16.7 ms; the target is
// well under one. The engine runs headless.
#include <benchmark/benchmark.h>

#include "support/HeadlessEngine.h"

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMap.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/defences/TemplateSystem.h"
#include "game/scenes/DefencesBuilder.h"

namespace {

using vexgame::Barrier;
using vexgame::BarrierController;

using vexbench::StartEngine;

struct Field {
    vex::NavMap* nav = nullptr;
    BarrierController* barriers = nullptr;
};

// A fresh scene with the map and template 0's row dressed and started.
Field BuildField() {
    vex::SceneManager::Reset();
    vex::SceneManager::RegisterScene("DefencesBench", [] {
        auto* nav = vex::GameObject::Create("NavMap")->AddComponent<vex::NavMap>();
        auto* barriers = vex::GameObject::Create("Barriers")->AddComponent<BarrierController>();
        vexgame::TemplateSystem* templates = vexgame::BuildDefences(nullptr, nav, barriers);
        templates->SetBossParameters(0, 0);
        templates->SetLevelTiles();
        templates->SetBarriers();
        templates->SetLevelImages();
    });
    vex::SceneManager::LoadSceneNow(0);
    vex::App::Get().Frame(0.02f, false);  // the Starts: the map is built, the row is whole
    Field f;
    f.nav = vex::NavMap::Current();
    f.barriers = vex::GameObject::Find("Barriers")->GetComponent<BarrierController>();
    f.nav->EnsureBuilt();
    return f;
}

// The whole fall of the middle barrier, stood up again between iterations.
void BM_BarrierFallRebuildsTheMap(benchmark::State& state) {
    if (!StartEngine(state)) return;
    Field f = BuildField();
    Barrier* middle = f.barriers->allBarriers.at(2).Get();
    for (auto _ : state) {
        middle->Die();
        state.PauseTiming();
        middle->Init(50);
        state.ResumeTiming();
    }
    state.counters["obstacles"] = static_cast<double>(f.barriers->allBarriers.size());
}
BENCHMARK(BM_BarrierFallRebuildsTheMap)->Unit(benchmark::kMicrosecond);

// The rebuild alone with `range(0)` barriers fallen.
void BM_MapRebuildAfterFalls(benchmark::State& state) {
    if (!StartEngine(state)) return;
    Field f = BuildField();
    const int fallen = static_cast<int>(state.range(0));
    for (int i = 0; i < fallen; ++i) f.barriers->allBarriers.at(static_cast<size_t>(1 + 2 * (i % 2) + i / 2)).Get()->Die();
    for (auto _ : state) f.nav->Rebuild();
}
BENCHMARK(BM_MapRebuildAfterFalls)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

// The scenes go before the program's static state does (the tower buttons' canvas is
// listed in a static registry that must outlive it).
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vex::SceneManager::Reset();
    return 0;
}
