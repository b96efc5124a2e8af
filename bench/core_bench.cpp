// The frame loop's own cost: an empty frame, and a frame of 1000 objects that each run an
// Update and a looping tween. Steady-state frames must not touch the heap. Also the cost of
// one log line on its way to the log file (the game writes thousands a minute).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "support/CountingAllocator.h"

namespace {

using namespace vex;

class Spinner : public Component {
protected:
    void Update() override {
        Vector3 e = transform()->localEulerAngles();
        e.z += 90.0f * Time::deltaTime();
        transform()->SetLocalEulerAngles(e);
    }
};

void Fresh() {
    SceneManager::Reset();
    Routines::Clear();
    Tweens::KillAll();
    App::Get().Reset();
    App::Get().AddTweenHook([](float s, float u) { Tweens::Update(s, u); });
    Time::Reset();
}

void BuildField(int count) {
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("Unit");
        go->transform()->SetPosition({static_cast<float>(i % 40) * 0.1f, static_cast<float>(i / 40) * 0.1f, 0});
        go->AddComponent<Spinner>();
        TransformTweens::MoveY(go->transform(), go->transform()->position().y + 1.0f, 1.5f)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void RunFrames(benchmark::State& state, int objects) {
    Fresh();
    BuildField(objects);
    App& app = App::Get();
    for (int i = 0; i < 120; ++i) app.Frame(1.0f / 60.0f, false);  // warm up: starts, pools
    long long before = vexbench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        app.Frame(1.0f / 60.0f, false);
        ++frames;
    }
    long long allocs = vexbench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    if (allocs != 0) state.SkipWithError("steady-state frames allocated on the heap");
    Fresh();
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, 0); }
void BM_Frame1000ObjectsWithUpdateAndTween(benchmark::State& state) { RunFrames(state, 1000); }

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_Frame1000ObjectsWithUpdateAndTween)->Unit(benchmark::kMicrosecond);

// A steady information line: into the capture ring and the file's buffer, with the
// frame's flush once every 10 lines (about what a busy frame logs).
void BM_LogLineToFile(benchmark::State& state) {
    char pattern[] = "/tmp/vexmoor-bench-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Log::SetQuiet(true);
    Log::OpenFile(std::string(dir) + "/vexmoor.log");
    int n = 0;
    for (auto _ : state) {
        Log::Info("Tower Type: Arrow");
        if (++n % 10 == 0) Log::Flush();
    }
    Log::CloseFile();
    std::filesystem::remove_all(dir);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogLineToFile);

}  // namespace

BENCHMARK_MAIN();
