#include "engine/app/Engine.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace vex {
namespace {
EngineConfig g_config;
bool g_started = false;
}  // namespace

bool Engine::Start(const EngineConfig& config, std::string& error) {
    g_config = config;
    if (!config.headless) {
        error = "this build cannot open a window yet";
        return false;
    }
    g_started = true;
    return true;
}

void Engine::Stop() {
    if (!g_started) return;
    g_started = false;
    App::Get().Reset();
}

bool Engine::PumpEvents() { return true; }
void Engine::Present() {}
const EngineConfig& Engine::config() { return g_config; }

}  // namespace vex
