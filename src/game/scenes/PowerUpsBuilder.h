#pragma once
// The game scene's power-ups: the power-up controller (on the HUD object "PowerUpController"),
// the four battle buttons along the bottom above the tab bar ("MeteorButton",
// "ArrowRainButton", "LightningButton", "TowerBoostButton"; each button's object also carries
// its power-up and that power-up's menu entry), the four entries of the power-up panel's
// "Body" with their buttons "UpgradeMeteor", "UpgradeArrowRain", "UpgradeLightning" and
// "UpgradeTowerBoost", the unlock mark on "TabButton1", and the "BGCollider" over the
// battlefield that the aimed power-ups are fired at.
namespace vexgame {

class GameController;

// Builds all of the above into the scene made so far (the battlefield, "UICanvas" with its
// HUD and the panels) and hands the controller to the game controller.
void BuildPowerUps(GameController* game);

}  // namespace vexgame
