#pragma once
// The store panel's contents (panel 3, "TabBar/TabPanels/StorePanel/Body"): the row of store
// tabs "StoreTab0" (COINS: the exchange packs), "StoreTab1" (GEMS: the six gem packs) and
// "StoreTab2" (FREE: the daily gift, the video coins, the coin and gem packages on the trusted
// clock and the hourglass on game time, as assets/content/FreePackages.json says), and their
// pages under "StorePages". Each package's collect button is "Collect" + its key, the daily
// gift's "DailyGiftCollect"; the packages on the trusted clock are handed to the scene's
// "TimeChecker". The exchange buttons are "GemExchange0" ..
// "GemExchange2", the gem pack buttons "BuyGemPack0" .. "BuyGemPack5", the video button
// "StoreVideoButton" with its "Watch" caption; the store badges sit on "TabButton3" and on
// "StoreTab2". Everything is wired into the scene's StoreController, and the in-app front
// end (InAppSystem with its InAppPurchaseController) is made once (a reload's copy removes
// itself).
namespace vex {
class Transform;
}

namespace vexgame {

class StoreController;

// Builds the above into the canvas `canvas` ("UICanvas") for `store`; nothing when either is
// missing or the panel has no body.
void BuildStore(StoreController* store, vex::Transform* canvas);

}  // namespace vexgame
