#pragma once
// The game scene's bottom bar and what hangs on the panel controller: the four tab buttons
// ("TabButton0" tower upgrades, "TabButton1" power-ups, "TabButton2" achievements,
// "TabButton3" the store) with their panels, the dimming mask behind the panels, the
// wave-completed popup with its boss progress bar, the flying gems, the store's controller,
// and the HUD's settings button with its (still empty) panel. Objects are named so that
// headless scripts can `click TabButton0` or `click SettingsButton`.
namespace vex {
class Transform;
}

namespace vexgame {

class UIPanelController;

// Builds all of the above into the canvas that carries `panels` ("UICanvas"), using its
// "HUD" and "TabBar" layers when the scene has made them (and making them otherwise), and
// wires every field of `panels`. The flying currency heads for the wallet's counter icons
// ("GemCounter/Icon", "CoinCounter/Icon" in the HUD) when they are built first; otherwise
// the controller takes the wallet's first gem and coin counters.
void BuildPanels(UIPanelController* panels);

}  // namespace vexgame
