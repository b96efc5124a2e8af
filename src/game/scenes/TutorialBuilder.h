#pragma once
// TutorialBuilder: the first-run tutorial of the game scene: the tutorial system, its overlay
// canvas (the shade, the speech pop-up with the gate warden and his typewriter line, the
// guide hand) and the warden's lines from assets/content/TutorialTexts.json. The controls
// the tutorial locks and points at are found by name when it starts.
#include <string>
#include <string_view>
#include <vector>

namespace vexgame {

class TutorialSystem;

// Builds the tutorial system and its hidden overlay.
TutorialSystem* BuildTutorial();
// The warden's lines ("tutorialTexts" of the content file); empty (logged) when unreadable.
std::vector<std::string> LoadTutorialTexts(std::string_view assetName = "content/TutorialTexts");

}  // namespace vexgame
