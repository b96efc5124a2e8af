// How fast a headless run steps the demo scene: frames per wall-clock second with the whole
// engine up (off-screen drawing ready but not drawing, null sound, touches, tweens, physics).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/App.h"
#include "engine/app/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/scenes/DemoScene.h"

namespace {

void BM_HeadlessDemoFrames(benchmark::State& state) {
    vex::EngineConfig cfg;
    cfg.headless = true;
    std::string error;
    if (!vex::Engine::Start(cfg, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    vex::SceneManager::RegisterScene("Demo", vexgame::BuildDemoScene);
    vex::SceneManager::LoadSceneNow(0);
    vex::App& app = vex::App::Get();
    for (int i = 0; i < 60; ++i) app.Frame(1.0f / 60.0f, false);
    for (auto _ : state) app.Frame(1.0f / 60.0f, false);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    vex::SceneManager::Reset();
    vex::Engine::Stop();
}

BENCHMARK(BM_HeadlessDemoFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
