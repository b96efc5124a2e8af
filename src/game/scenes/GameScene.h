#pragma once
// The game scene, "GameScene": the battlefield seen by the main camera, the run's
// controllers, and the interface canvas "UICanvas" with the HUD, the tab bar's place and
// the game-over panel. Objects are named after the fields that hold them, so headless
// scripts can `click returnToFirstLevel`. Every restart reloads this scene.
namespace vexgame {

// Builds the scene's objects into the active scene (the scene manager's builder).
void BuildGameScene();
// Registers "GameScene" with the scene manager; returns its build index.
int RegisterGameScene();

inline constexpr const char* kGameSceneName = "GameScene";

}  // namespace vexgame
