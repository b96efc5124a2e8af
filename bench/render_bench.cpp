// Drawing cost of a busy battlefield on the software renderer: 500 sprites (a third of them
// turned) and 50 world texts on the 1080 x 1920 portrait screen, drawn into the off-screen
// surface headless runs use. Reports frames per second. And the cost of a screenshot.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextMesh.h"
#include "engine/render/sdl/SdlRenderBackend.h"

using namespace vex;

namespace {

std::string PieceSvg(int i) {
    const char* fills[] = {"#c0392b", "#27ae60", "#2980b9", "#f39c12", "#8e44ad"};
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\">"
           "<defs><radialGradient id=\"g\" cx=\"50%\" cy=\"40%\" r=\"60%\"><stop offset=\"0\" stop-color=\"#ffffff\"/>"
           "<stop offset=\"1\" stop-color=\"" + std::string(fills[i % 5]) + "\"/></radialGradient></defs>"
           "<circle cx=\"48\" cy=\"48\" r=\"40\" fill=\"url(#g)\" stroke=\"#222\" stroke-width=\"4\"/>"
           "<rect x=\"30\" y=\"20\" width=\"" + std::to_string(10 + i * 3) + "\" height=\"12\" fill=\"#333\"/></svg>";
}

void BuildScene(int sprites, int texts) {
    SceneManager::Reset();
    Random::InitState(42);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->SetOrthographicSize(5);
    std::vector<Sprite*> pieces;
    for (int i = 0; i < 10; ++i)
        pieces.push_back(Sprites::AddSvg("piece" + std::to_string(i), PieceSvg(i), {0.5f, 0.5f}, 160));
    for (int i = 0; i < sprites; ++i) {
        auto* go = GameObject::Create("s" + std::to_string(i));
        go->transform()->SetPosition({Random::Range(-2.8f, 2.8f), Random::Range(-5.0f, 5.0f), 0});
        if (i % 3 == 0) go->transform()->SetEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(pieces[static_cast<size_t>(i) % pieces.size()]);
        sr->SetSortingOrder(100 - static_cast<int>(go->transform()->position().y * 10));
        if (i % 4 == 0) sr->SetColor({1, 1, 1, 0.7f});
    }
    for (int i = 0; i < texts; ++i) {
        auto* go = GameObject::Create("t" + std::to_string(i));
        go->transform()->SetPosition({Random::Range(-2.5f, 2.5f), Random::Range(-4.5f, 4.5f), 0});
        auto* t = go->AddComponent<TextMesh>();
        t->SetText(std::to_string(1 + i % 12));
        t->SetFontSize(30);
        t->SetSortingLayerName("Foreground");
    }
}

// The third argument 1 draws every sprite every frame (the static layer switched off); 0
// lets the unchanging field come from the kept picture, as a steady game's ground does.
void BM_DrawBattlefield(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    const int texts = static_cast<int>(state.range(1));
    if (!Renderer::InitOffscreen(1080, 1920)) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    if (state.range(2) != 0)
        if (auto* sdl = dynamic_cast<SdlRenderBackend*>(Renderer::backend())) sdl->SetStaticLayerCache(false);
    BuildScene(sprites, texts);
    Renderer::DrawFrame();  // warm the texture caches
    for (auto _ : state) {
        Renderer::DrawFrame();
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = Renderer::backend()->stats().drawCalls;
    SceneManager::Reset();
    Renderer::Shutdown();
    Sprites::Reset();
    Fonts::Reset();
}
BENCHMARK(BM_DrawBattlefield)
    ->Args({500, 50, 1})
    ->Args({100, 10, 1})
    ->Args({500, 50, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The null backend: what the draw list and the renderers cost without rasterising.
void BM_DrawListOnly(benchmark::State& state) {
    Renderer::InitNull(1080, 1920);
    BuildScene(500, 50);
    Renderer::DrawFrame();
    for (auto _ : state) {
        Renderer::DrawFrame();
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    SceneManager::Reset();
    Renderer::Shutdown();
    Sprites::Reset();
    Fonts::Reset();
}
BENCHMARK(BM_DrawListOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Writing the battlefield's frame as a PNG (what each `screenshot` of a headless script
// costs after drawing): reading the pixels back, encoding, writing the file.
void BM_SaveScreenshot(benchmark::State& state) {
    if (!Renderer::InitOffscreen(1080, 1920)) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    BuildScene(500, 50);
    Renderer::DrawFrame();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vexmoor-bench-shot.png";
    for (auto _ : state) {
        if (!Renderer::backend()->SavePng(file.string())) {
            state.SkipWithError("the screenshot was not written");
            break;
        }
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
    std::filesystem::remove(file, ec);
    SceneManager::Reset();
    Renderer::Shutdown();
    Sprites::Reset();
    Fonts::Reset();
}
BENCHMARK(BM_SaveScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
