// How long the sound library takes to list its clips (what a start without a sound device
// pays) and to synthesise them all (what a start with one pays; target: well under a
// second), whole and by its heaviest parts.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/EffectRecipes.h"
#include "engine/audio/MusicRecipes.h"
#include "engine/core/Log.h"

namespace {

void BM_AudioLibraryBuild(benchmark::State& state) {
    vex::Log::SetQuiet(true);
    for (auto _ : state) {
        vex::AudioLibrary library;
        benchmark::DoNotOptimize(library.clips().data());
    }
}
BENCHMARK(BM_AudioLibraryBuild)->Unit(benchmark::kMillisecond);

void BM_AudioLibrarySynthesiseAll(benchmark::State& state) {
    vex::Log::SetQuiet(true);
    for (auto _ : state) {
        vex::AudioLibrary library;
        library.SynthesiseAll();
        benchmark::DoNotOptimize(library.clips().data());
    }
}
BENCHMARK(BM_AudioLibrarySynthesiseAll)->Unit(benchmark::kMillisecond);

void BM_CalmLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vex::MusicRecipes::CalmLoop("music_calm"));
}
BENCHMARK(BM_CalmLoop)->Unit(benchmark::kMillisecond);

void BM_BattleLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vex::MusicRecipes::BattleLoop("music_battle"));
}
BENCHMARK(BM_BattleLoop)->Unit(benchmark::kMillisecond);

void BM_Thunder(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vex::EffectRecipes::Thunder("thunder"));
}
BENCHMARK(BM_Thunder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
