#include "game/scenes/GameEntryPoint.h"

#include "engine/core/SceneManager.h"
#include "game/scenes/DemoScene.h"

namespace vexgame {

vex::GameEntry MakeGameEntry() {
    vex::GameEntry entry;
    entry.title = "Vexmoor";
    entry.registerScenes = [] { vex::SceneManager::RegisterScene("Demo", BuildDemoScene); };
    return entry;
}

}  // namespace vexgame
