#pragma once
// The game scene's gift bird: the bird on the battlefield ("ExtraGiftCharacter", its body
// "Body" with the flapping "Bird", the hanging "Package" and the "GiftOrigin" the gift drops
// from), hidden until it is sent, and its tap area "ExtraGiftBird" on a canvas of its own
// drawn under the HUD and every panel. Named so that headless scripts can
// `click ExtraGiftBird` while the bird flies.
namespace vexgame {

class ExtraGiftController;

// Builds the bird and its tap area and wires them into `gift`. Call it before the main
// interface canvas is made, so that canvas's panels lie over the tap area.
void BuildExtraGift(ExtraGiftController* gift);

}  // namespace vexgame
