#pragma once
// The game scene's wallet and pickups: the CurrencyController with the HUD's coin and gem
// counters ("CoinCounter", "GemCounter", each an "Icon" and a "Count" text) and the
// double-speed button ("SpeedX2Button", with its spinning "Sparkle"), and the CoinPool and
// GemPool on the battlefield with their idle pickups. Named so that headless scripts can
// `click SpeedX2Button`; the pickups fly to the counters' icons.
namespace vex {
class GameObject;
class Transform;
}  // namespace vex

namespace vexgame {

class CurrencyController;

// Builds all of the above: the counters and the button into the interface layer `hud`, the
// pools under `battlefield` (the scene root when null). Returns the wallet.
CurrencyController* BuildWallet(vex::Transform* hud, vex::Transform* battlefield);

// The pickup templates the pools clone: a hidden, untouchable pickup (sprite, touch
// collider, touch binding) under `parent`.
vex::GameObject* BuildCoinPickup(vex::Transform* parent);
vex::GameObject* BuildGemPickup(vex::Transform* parent);

}  // namespace vexgame
