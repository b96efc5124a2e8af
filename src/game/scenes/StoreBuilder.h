#pragma once
// The store panel's contents (panel 3, "TabBar/TabPanels/StorePanel/Body"): the row of store
// tabs "StoreTab0" (COINS: the exchange packs), "StoreTab1" (GEMS: the six gem packs) and
// "StoreTab2" (FREE: the video coins, the coin gift and the room for the timed packages),
// and their pages under "StorePages". The exchange buttons are "GemExchange0" ..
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
