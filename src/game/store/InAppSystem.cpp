/*
 * Links the store panel of the current scene to the purchase controller on the same object.
 * SetItemPrizes does the work once per store: it copies prices from the controller's product list
 * into the texts, then has SetButtonEvents connect the buttons. A click then travels through
 * BuyClickEvent to BuyInAppProduct, with the button's index as the product number. The store's own
 * init flag records that this has been done.
 */
#include "game/store/InAppSystem.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/store/InAppPurchaseController.h"
#include "game/store/StoreController.h"

namespace vexgame {

void InAppSystem::Awake() {
    if (instance && instance != this) {
        vex::Destroy(gameObject());
        return;
    }
    instance = this;
    // Keeping the whole object also keeps the purchase controller that sits beside this component.
    vex::SceneManager::DontDestroyOnLoad(gameObject());
}

void InAppSystem::Start() {
    if (instance != this) return;
    inAppPurchaseController = GetComponent<InAppPurchaseController>();
}

void InAppSystem::OnDestroy() {
    // A rejected copy leaves the pointer to the surviving instance alone.
    if (instance == this) instance = nullptr;
}

void InAppSystem::SetItemPrizes() {
    StoreController* store = storeController.Get();
    // The init check also prevents a second round of Connect calls, which would make one click
    // start two purchases.
    if (!store || store->init) return;
    try {
        InAppPurchaseController* controller = inAppPurchaseController.Get();
        // The cached reference is filled in Start, so a call that arrives earlier looks the
        // component up directly.
        if (!controller) controller = GetComponent<InAppPurchaseController>();
        if (controller && controller->isInitialized) {
            const std::vector<vex::Product>& products = controller->productList;
            vex::Log::Info("PAKET SAYISI: " + std::to_string(products.size()));
            for (size_t i = 0; i < store->itemPrizes.size(); ++i) {
                vex::Text* text = store->itemPrizes[i].Get();
                // A product the store does not list keeps the price the scene shows.
                if (!text || i >= products.size() || !products[i].availableToPurchase) continue;
                // A price string "9.99" with the code "USD" shows as "9.99 USD".
                text->SetText(products[i].localizedPriceString + " " + products[i].isoCurrencyCode);
            }
            vex::Log::Info("SUCCESS");
        } else {
            vex::Log::Info("YÜKLENEMEDİ");
        }
        isInitialized = true;
    } catch (const std::exception&) {
        vex::Log::Info("PAKET YÜKLEME HATASI");
    }
    // Outside the try block, so the buttons are connected even when filling in the prices threw an
    // exception.
    SetButtonEvents();
    store->init = true;
}

void InAppSystem::SetButtonEvents() {
    StoreController* store = storeController.Get();
    if (!store) return;
    // The index is fixed when the handler is connected: the third button passes 2, which buys
    // pack3.
    for (size_t i = 0; i < store->buyButtons.size(); ++i)
        if (vex::Button* button = store->buyButtons[i].Get()) AddClickEvent(button, static_cast<int>(i));
}

void InAppSystem::AddClickEvent(vex::Button* button, int index) {
    // The handler stays with the button and may outlive this system, so both are held as Refs and
    // checked at click time.
    vex::Ref<InAppSystem> self = this;
    vex::Ref<vex::Button> ref = button;
    button->onClick.Connect([self, ref, index] {
        InAppSystem* system = self.Get();
        vex::Button* b = ref.Get();
        if (system && b) system->BuyClickEvent(b, index);
    });
}

// An index beyond the product list is ignored by BuyInAppProduct, though the haptic pulse and the
// log entry still happen.
void InAppSystem::BuyClickEvent(vex::Button* button, int index) {
    vex::Haptics::Get().MediumImpact();
    if (InAppPurchaseController* controller = GetComponent<InAppPurchaseController>()) controller->BuyInAppProduct(index);
    vex::Log::Info("Click " + button->gameObject()->name() + " Index: " + std::to_string(index));
}

}  // namespace vexgame
