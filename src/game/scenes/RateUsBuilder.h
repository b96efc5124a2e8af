#pragma once
// The rating prompt, a layer of its own in "UICanvas" over the panels and the game-over
// panel (under the flying gems): the dimmer "RateUsMask" that catches every touch while the
// prompt is open, and the wooden panel "RateUsPanel" with its medal, title and question, the
// star buttons "RateStar1" .. "RateStar5", the gems it pays, the rate button "RateButton"
// and the close button "RateClose". Both rest switched off, the panel folded sideways,
// until the prompt opens. The layer object carries the RateUsController, wired to all of it.
namespace vex {
class Transform;
}

namespace vexgame {

class RateUsController;
class UIPanelController;

// Builds the above into `canvas` ("UICanvas"); `panels` pays the gems.
RateUsController* BuildRateUsPrompt(vex::Transform* canvas, UIPanelController* panels);

}  // namespace vexgame
