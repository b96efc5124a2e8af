#include "game/scenes/GameEntryPoint.h"

#include "engine/core/SceneManager.h"
#include "engine/services/RemoteConfig.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameStateDump.h"
#include "game/scenes/StartupScenes.h"

namespace vexgame {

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
    entry.onStart = [](bool /*headless*/) { GameStateDump::Register(); };
    // The remote tuning fetch may still be running: stop and join it before shutdown.
    entry.onStop = [] { vex::RemoteConfig::Set(nullptr); };
    return entry;
}

}  // namespace vexgame
