/*
 * Connects the game to the store service and turns completed purchases into gems. Start leads to
 * InitializePurchasing, and the service answers through OnInitialized, which keeps the service
 * pointer, copies the products and has InAppSystem fill in the prices. A buy request goes from
 * button index to product id to the service, and its outcome comes back later through the listener
 * callbacks. The static m_StoreController doubles as the "ready" flag that buying and restoring
 * check first.
 */
#include "game/store/InAppPurchaseController.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/services/Haptics.h"
#include "game/analytics/EventManager.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/run/Storage.h"
#include "game/store/InAppSystem.h"

namespace vexgame {

// The position in this list is the number BuyInAppProduct takes and the index into the gem table
// in GemsOf, so reordering it changes what a button buys and what a pack grants.
const std::vector<std::string>& InAppPurchaseController::ProductIds() {
    static const std::vector<std::string> ids = {pack1, pack2, pack3, pack4, pack5, pack6};
    return ids;
}

int InAppPurchaseController::GemsOf(const std::string& productId) {
    // Runs parallel to ProductIds and needs one entry per id, in the same order: pack3 is at index
    // 2 and grants 1000.
    static const int gems[] = {100, 500, 1000, 2500, 5000, 15000};
    const std::vector<std::string>& ids = ProductIds();
    for (size_t i = 0; i < ids.size(); ++i)
        if (productId == ids[i]) return gems[i];
    return 0;
}

void InAppPurchaseController::Awake() {
    if (instance && instance != this) {
        // Removes this component alone and leaves the rest of its object in place. The early
        // return keeps instance pointing at the first controller.
        vex::Destroy(this);
        return;
    }
    instance = this;
}

// Destruction may not take effect at once, so a rejected copy is turned away here as well. The
// list is emptied before initialising because LoadProducts appends to it.
void InAppPurchaseController::Start() {
    if (instance != this) return;
    isInitialized = false;
    productList.clear();
    if (!m_StoreController) InitializePurchasing();
}

void InAppPurchaseController::OnDestroy() {
    // A rejected copy must not clear the pointers the surviving controller still uses.
    if (instance != this) return;
    // The service holds a pointer to this listener, so it is unregistered before the object goes
    // away.
    if (service_) service_->RemoveListener(this);
    instance = nullptr;
    m_StoreController = nullptr;
}

void InAppPurchaseController::InitializePurchasing() {
    if (IsInitialized()) return;
    // Set before Initialize is called, so OnInitialized finds it even if the service answers
    // within that call.
    service_ = &vex::Purchasing::Get();
    service_->Initialize(this, ProductIds());
}

// The order matters: LoadProducts reads m_StoreController, and SetStoreValues returns early until
// isInitialized is set, by which time the product list must be filled.
void InAppPurchaseController::OnInitialized() {
    vex::Log::Info("OnInitialized: PASS");
    m_StoreController = service_ ? service_ : &vex::Purchasing::Get();
    LoadProducts();
    isInitialized = true;
    SetStoreValues();
}

void InAppPurchaseController::LoadProducts() {
    for (const vex::Product& product : m_StoreController->products()) productList.push_back(product);
}

void InAppPurchaseController::OnInitializeFailed(vex::InitializationFailureReason reason) {
    vex::Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") + vex::ToString(reason));
}

void InAppPurchaseController::SetStoreValues() {
    if (!isInitialized) return;
    if (InAppSystem* system = gameObject()->GetComponent<InAppSystem>()) system->SetItemPrizes();
}

void InAppPurchaseController::BuyInAppProduct(int type) {
    const std::vector<std::string>& ids = ProductIds();
    if (type < 0 || type >= static_cast<int>(ids.size())) return;
    BuyProductID(ids[static_cast<size_t>(type)]);
}

// This only starts a purchase. Gems are granted when the service calls ProcessPurchase; a failed
// or deferred purchase is merely logged.
void InAppPurchaseController::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        vex::Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const vex::Product* product = m_StoreController->WithID(productId);
    if (!product || !product->availableToPurchase) {
        vex::Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    vex::Log::Info("Purchasing product asychronously: '" + product->id + "'");
    m_StoreController->InitiatePurchase(product->id);
}

vex::PurchaseProcessingResult InAppPurchaseController::ProcessPurchase(const vex::Product& product) {
    ProcessPurchaseComplete(product.id);
    return vex::PurchaseProcessingResult::Complete;
}

// Both branches raise the gem count inside the transaction, so the grant is committed before
// ProcessPurchase returns Complete.
void InAppPurchaseController::ProcessPurchaseComplete(const std::string& packageId) {
    const int gems = GemsOf(packageId);
    {
        // The gems are stored before the service hears that the purchase is complete.
        Storage::Transaction purchase;
        if (CurrencyController::instance) {
            CurrencyController::instance->AddGem(gems);
        } else {
            // The sum is widened and then capped, so a nearly full count cannot wrap to a negative
            // one: 2147483000 + 1000 is stored as 2147483647.
            const long long raised = static_cast<long long>(vex::Prefs::GetInt(Constants::gemCount)) + gems;
            vex::Prefs::SetInt(Constants::gemCount, static_cast<int>(raised > INT_MAX ? INT_MAX : raised));
        }
        purchase.Commit();
    }
    // The id is captured by value because the callback may run after this call's argument is gone.
    Storage::AfterCommit([packageId] { EventManager::IfPresent([&](EventManager& e) { e.SendInAppLog(packageId); }); });
}

void InAppPurchaseController::OnPurchaseFailed(const vex::Product& product, vex::PurchaseFailureReason reason) {
    vex::Log::Info("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                   "', PurchaseFailureReason: " + vex::ToString(reason));
}

void InAppPurchaseController::OnDeferred(const vex::Product& product) {
    vex::Log::Info("Purchase deferred: " + product.id);
}

// Each path ends in a log message; no gems are granted and no product is changed here.
void InAppPurchaseController::RestorePurchases() {
    if (!IsInitialized()) {
        vex::Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const std::string platform = vex::Purchasing::Platform();
    if (platform == "IPhonePlayer" || platform == "OSXPlayer") {
        vex::Log::Info("RestorePurchases started ...");
        // The test store holds no earlier purchases to give back.
        vex::Log::Info("RestorePurchases continuing: True. If no further messages, no purchases available to restore.");
        return;
    }
    vex::Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
}

}  // namespace vexgame
