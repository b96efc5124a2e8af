#include "game/scenes/GameEntryPoint.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/FileStore.h"
#include "engine/time/Time.h"
#include "engine/services/RemoteConfig.h"
#include "game/analytics/BalanceReport.h"
#include "game/analytics/WaveRecorder.h"
#include "game/scenes/AutoPlayer.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameStateDump.h"
#include "game/scenes/StartupScenes.h"

namespace vexgame {
namespace {

bool g_headless = false;

// One line that says how a headless run ended, for `./scripts/play` without a display.
void PrintRunSummary() {
    nlohmann::ordered_json g = GameStateDump::Build();
    std::string line = "Run over after " + std::to_string(static_cast<int>(vex::Time::unscaledTime() + 0.5f)) +
                       " s in " + vex::SceneManager::GetActiveScene()->name();
    if (g.is_object()) {
        auto num = [&](const char* key) { return g[key].is_number() ? std::to_string(g[key].get<long long>()) : "-"; };
        line += ": wave " + (g["waveIndex"].is_number() ? std::to_string(g["waveIndex"].get<int>() + 1) : "-") +
                ", hearts " + num("hearts") + ", coins " + num("coins") + ", gems " + num("gems") +
                (g["gameOver"] == true ? ", the run was lost" : "");
    }
    vex::Log::Run(line);
}

}  // namespace

vex::GameEntry MakeGameEntry() {
    vex::GameEntry entry;
    entry.title = "Vexmoor";
    // Build order: splash (0), loading (1), the game scene, then the demo scene, kept for
    // checking the engine on its own (`--scene Demo`).
    entry.registerScenes = [] {
        RegisterStartupScenes();
        RegisterGameScene();
        vex::SceneManager::RegisterScene("Demo", BuildDemoScene);
    };
    entry.onStart = [](bool headless) {
        g_headless = headless;
        // Writes cut short by an earlier crash leave their temporary files behind.
        vex::FileStore::RemoveStaleTemporaries();
        GameStateDump::Register();
    };
    entry.startAutoplay = [] { AutoPlayer::Begin(); };
    entry.startRecording = [] { WaveRecorder::Begin(); };
    entry.commands.push_back({"balance", "vexmoor balance [--seeds N] [--seconds S] [--jobs J] --out DIR",
                              [](const std::vector<std::string>& args) { return BalanceReport::Command(args); }});
    entry.onStop = [] {
        if (g_headless) PrintRunSummary();
        // The remote tuning fetch may still be running: stop and join it before shutdown.
        vex::RemoteConfig::Set(nullptr);
    };
    return entry;
}

}  // namespace vexgame
