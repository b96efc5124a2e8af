// How fast the headless game plays itself: the whole game scene with the built-in player,
// stepped at 60 frames a second of virtual time with drawing off, reported as simulated
// seconds per wall-clock second (the counter "sim_s_per_s"). The run starts past the tutorial
// on a fresh data folder, so the player buys towers and fights the first waves.
//
// With the heap counter: the allocations per frame over a steady minute of that play (after
// a first minute in which pools, caches and buffers grow), towers firing and power-ups used;
// also the same without the frames in which the player bought something.
// And the drawing of a mid-wave frame of that play on the 1080 x 1920 software renderer.
#include <benchmark/benchmark.h>

#include "support/HeadlessEngine.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/scenes/AutoPlayer.h"
#include "game/scenes/GameScene.h"
#include "support/CountingAllocator.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

const std::filesystem::path& Dir() {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexmoor-bench-autoplay";
    return dir;
}

// A fresh data folder past the tutorial, the game scene loaded and the built-in player on.
void StartGame() {
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    vex::DataDir::Set(Dir().string());
    vex::Prefs::Open(Dir().string());
    vex::Prefs::SetInt(vexgame::Constants::firstTutorialCompleted, 1);
    vex::SceneManager::Reset();
    vex::SceneManager::LoadSceneNow(vexgame::RegisterGameScene());
    vexgame::AutoPlayer::Begin();
}

void EndGame() {
    vex::SceneManager::Reset();
    vex::Prefs::Close();
    std::filesystem::remove_all(Dir());
}

void Play(int frames) {
    for (int i = 0; i < frames; ++i) vex::App::Get().Frame(kStep, false);
}

void BM_AutoplaySimulatedSecondsPerSecond(benchmark::State& state) {
    if (!vexbench::StartEngine(state)) return;
    StartGame();
    const int frames = static_cast<int>(state.range(0)) * 60;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) vex::App::Get().Frame(kStep, false);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames * kStep;
    }
    state.counters["sim_s_per_s"] = wall > 0 ? simulated / wall : 0;
    EndGame();
}
BENCHMARK(BM_AutoplaySimulatedSecondsPerSecond)->Arg(120)->Arg(1800)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_AutoplaySteadyMinuteAllocations(benchmark::State& state) {
    if (!vexbench::StartEngine(state)) return;
    StartGame();
    Play(60 * 60);  // the first minute: pools and buffers grow
    long long allocations = 0;
    long long frames = 0;
    // Frames in which the player spent coins or gems (a tower, a level, a power-up): the
    // purchase writes the saved game, which is not steady play.
    long long purchaseAllocations = 0;
    long long purchaseFrames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60 * 60; ++i) {
            const vexgame::CurrencyController* wallet = vexgame::CurrencyController::instance;
            const int coins = wallet ? wallet->targetCoinCount : 0;
            const int gems = wallet ? wallet->targetGemCount : 0;
            const long long before = vexbench::AllocationCount();
            vex::App::Get().Frame(kStep, false);
            const long long made = vexbench::AllocationCount() - before;
            allocations += made;
            wallet = vexgame::CurrencyController::instance;
            if (wallet && (wallet->targetCoinCount < coins || wallet->targetGemCount < gems)) {
                purchaseAllocations += made;
                ++purchaseFrames;
            }
        }
        frames += 60 * 60;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs_per_frame_outside_purchases"] =
        static_cast<double>(allocations - purchaseAllocations) / static_cast<double>(frames - purchaseFrames);
    state.counters["purchase_frames"] = static_cast<double>(purchaseFrames);
    EndGame();
}
BENCHMARK(BM_AutoplaySteadyMinuteAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// A frame of the battle drawn in software: the built-in player's game a minute and a half
// in, when the wave's enemies walk, towers fire and the interface shows its counters.
void BM_DrawMidWaveFrame(benchmark::State& state) {
    if (!vexbench::StartEngine(state)) return;
    StartGame();
    Play(90 * 60);
    // The first drawn frame rasterises every picture it shows.
    const auto first = std::chrono::steady_clock::now();
    vex::Renderer::DrawFrame();
    state.counters["firstFrameMs"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
    for (auto _ : state) {
        state.PauseTiming();
        Play(1);
        state.ResumeTiming();
        vex::Renderer::DrawFrame();
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // How many of the last frame's draws the kept static layer stood for.
    if (auto* sdl = dynamic_cast<vex::SdlRenderBackend*>(vex::Renderer::backend())) {
        state.counters["draws"] = sdl->stats().drawCalls;
        state.counters["fromLayer"] = sdl->cachedDraws();
    }
    EndGame();
}
BENCHMARK(BM_DrawMidWaveFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vex::SceneManager::Reset();
    return 0;
}
