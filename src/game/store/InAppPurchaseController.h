#pragma once
// InAppPurchaseController: sells the six consumable gem packs through the store service
// (vex::Purchasing). It registers the products in the store's button order, initialises the
// service once per run of the game, and grants the gems of a completed purchase: through
// the wallet, or straight into the stored gem count when the scene has no wallet. The gems
// are stored (one Storage transaction) before the service is told the purchase is
// complete, and analytics hears of it only after that. InAppSystem, on the same object,
// puts the prices into the store's texts and binds its buy buttons. The object lives across
// scene loads; a later copy removes itself.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/Purchasing.h"

namespace vexgame {

class InAppPurchaseController : public vex::Component, public vex::PurchasingListener {
public:
    static inline InAppPurchaseController* instance = nullptr;

    static inline const std::string pack1 = "com.tarvek.pack1";
    static inline const std::string pack2 = "com.tarvek.pack2";
    static inline const std::string pack3 = "com.tarvek.pack3";
    static inline const std::string pack4 = "com.tarvek.pack4";
    static inline const std::string pack5 = "com.tarvek.pack5";
    static inline const std::string pack6 = "com.tarvek.pack6";

    // The store service once it is initialised (null before), for the whole run.
    static inline vex::Purchasing* m_StoreController = nullptr;
    // The service's products, in its order.
    std::vector<vex::Product> productList;
    bool isInitialized = false;

    // Fills the store's prices once the service is initialised.
    void SetStoreValues();
    // Buys product `type` (0..5); other values do nothing.
    void BuyInAppProduct(int type);
    void BuyProductID(const std::string& productId);
    void RestorePurchases();
    bool IsInitialized() const { return m_StoreController != nullptr; }
    // Grants the gems of a completed purchase of `packageId`.
    void ProcessPurchaseComplete(const std::string& packageId);

    // The service's callbacks.
    void OnInitialized() override;
    void OnInitializeFailed(vex::InitializationFailureReason reason) override;
    vex::PurchaseProcessingResult ProcessPurchase(const vex::Product& product) override;
    void OnPurchaseFailed(const vex::Product& product, vex::PurchaseFailureReason reason) override;
    void OnDeferred(const vex::Product& product) override;

    // The products in registration order, and the gems each grants (0 for any other).
    static const std::vector<std::string>& ProductIds();
    static int GemsOf(const std::string& productId);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitializePurchasing();
    void LoadProducts();
    vex::Purchasing* service_ = nullptr;
};

}  // namespace vexgame
