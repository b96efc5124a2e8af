#include "game/tutorial/TutorialSystem.h"

#include <string>

#include "engine/core/Log.h"

namespace vexgame {

void TutorialSystem::StartTutorial() { vex::Log::Info("first shape: TutorialSystem.StartTutorial()"); }

void TutorialSystem::SetTutorialState(int eventIndex) {
    tutorialState = eventIndex;
    vex::Log::Info("first shape: TutorialSystem.SetTutorialState(" + std::to_string(eventIndex) + ")");
}

void TutorialSystem::TutorialCompleteEvent(int eventIndex) {
    vex::Log::Info("first shape: TutorialSystem.TutorialCompleteEvent(" + std::to_string(eventIndex) + ")");
}

}  // namespace vexgame
