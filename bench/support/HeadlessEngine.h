#pragma once
// Starts the whole engine headless once for a benchmark program (off-screen drawing, null
// sound, touches, tweens, physics hooks), quiet, and skips the benchmark if it cannot start.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

namespace vexbench {

inline bool StartEngine(benchmark::State& state) {
    static bool started = false;
    static std::string error;
    if (!started) {
        vex::EngineConfig cfg;
        cfg.headless = true;
        if (!vex::Engine::Start(cfg, error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        vex::Log::SetQuiet(true);
        started = true;
    }
    return true;
}

}  // namespace vexbench
