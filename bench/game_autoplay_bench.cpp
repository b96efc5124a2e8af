// How fast the headless game plays itself: the whole game scene with the built-in player,
// stepped at 60 frames a second of virtual time with drawing off, reported as simulated
// seconds per wall-clock second (the counter "sim_s_per_s"). The run starts past the tutorial
// on a fresh data folder, so the player buys towers and fights the first waves.
#include <benchmark/benchmark.h>

#include "support/HeadlessEngine.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/app/App.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "game/run/Constants.h"
#include "game/scenes/AutoPlayer.h"
#include "game/scenes/GameScene.h"

namespace {

void BM_AutoplaySimulatedSecondsPerSecond(benchmark::State& state) {
    if (!vexbench::StartEngine(state)) return;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexmoor-bench-autoplay";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    vex::DataDir::Set(dir.string());
    vex::Prefs::Open(dir.string());
    vex::Prefs::SetInt(vexgame::Constants::firstTutorialCompleted, 1);
    vex::SceneManager::Reset();
    vex::SceneManager::LoadSceneNow(vexgame::RegisterGameScene());
    vexgame::AutoPlayer::Begin();

    constexpr float kStep = 1.0f / 60.0f;
    const int frames = static_cast<int>(state.range(0)) * 60;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) vex::App::Get().Frame(kStep, false);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames * kStep;
    }
    state.counters["sim_s_per_s"] = wall > 0 ? simulated / wall : 0;
    vex::Prefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplaySimulatedSecondsPerSecond)->Arg(120)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vex::SceneManager::Reset();
    return 0;
}
