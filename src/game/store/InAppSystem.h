#pragma once
// InAppSystem: the in-app gem packs' side of the store panel. Once the store service is
// initialised it writes each product's localised price and currency code into the store's
// price texts and binds each buy button to buying its product, once per store (a reloaded
// scene's new store gets them again, with no second initialisation of the service). Lives
// on the InAppPurchaseController's object, across scene loads; a later copy destroys its
// own object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
}

namespace vexgame {

class InAppPurchaseController;
class StoreController;

class InAppSystem : public vex::Component {
public:
    static inline InAppSystem* instance = nullptr;

    vex::Ref<InAppPurchaseController> inAppPurchaseController;
    // The current scene's store (it introduces itself at its start-up).
    vex::Ref<StoreController> storeController;
    // The price texts have been attempted once.
    bool isInitialized = false;

    // Prices and buy handlers for the known store, when it has none yet.
    void SetItemPrizes();
    void SetButtonEvents();
    void AddClickEvent(vex::Button* button, int index);
    void BuyClickEvent(vex::Button* button, int index);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace vexgame
