#pragma once
// Purchasing: the in-app store as the game sees it. The game registers its products by
// identifier (all consumable), initialises the service with a listener, and hears back:
// initialised (or failed, with a reason), a purchase to process, a failed purchase (with a
// reason), or a deferred one (waiting for someone's approval; it is processed later). The
// listener grants what was bought inside ProcessPurchase and answers Complete, so the
// service is told the purchase is complete only after the grant is stored. Every callback
// runs on the main thread, and never inside the call that started it.
//
// SimulatedPurchasing is the desktop build's store: a clearly labelled test store in which
// no money is ever charged. Its catalog (a localised price text and an ISO currency code per
// product), how long initialisation takes, whether it fails, and how a confirmed purchase
// ends ("complete", "fail" with a reason, "defer" then complete later, "cancel") come from
// assets/settings.json. A purchase shows a confirm sheet over everything, kept across scene
// loads, with the buttons "PurchaseConfirm" and "PurchaseCancel"; the answer reaches the
// listener on the next frame. It counts real (unscaled) time.
//
// RecordingPurchasing is the test double: the test decides when initialisation ends and how
// each purchase ends, and reads what the game asked for.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"

namespace vex {

class GameObject;

// A product as the store lists it.
struct Product {
    std::string id;
    // The identifier in the platform's own store (the same here).
    std::string storeSpecificId;
    // Listed in the catalog and sold now.
    bool availableToPurchase = false;
    std::string localizedPriceString;
    std::string isoCurrencyCode;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);
// The reason named by text ("PaymentDeclined"), or Unknown.
PurchaseFailureReason PurchaseFailureReasonFrom(std::string_view name);

class PurchasingListener {
public:
    virtual ~PurchasingListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // A purchase to grant; Complete tells the service it is finished.
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnDeferred(const Product& product) = 0;
};

class Purchasing {
public:
    virtual ~Purchasing() = default;

    // Registers the products (in this order) and starts initialising; the outcome reaches
    // `listener` later. The same listener calling again meanwhile is ignored; a new one starts over.
    virtual void Initialize(PurchasingListener* listener, std::vector<std::string> productIds) = 0;
    virtual bool IsInitialized() const = 0;
    // The products in registration order (empty until initialised).
    virtual const std::vector<Product>& products() const = 0;
    // Starts buying a product; the outcome reaches the listener later.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Forgets `listener` (it is going away): nothing more is said to it.
    virtual void RemoveListener(PurchasingListener* listener) = 0;

    // The product with that identifier, or null.
    const Product* WithID(std::string_view id) const;

    // The process's one service: the settings' test store until Set replaces it.
    static Purchasing& Get();
    // Replaces the service; null goes back to the settings' test store on the next Get.
    static void Set(std::unique_ptr<Purchasing> service);
    // The platform the game runs on, as the store names it ("LinuxPlayer" on this build).
    static std::string Platform();
};

class SimulatedPurchasing : public Purchasing {
public:
    struct CatalogEntry {
        std::string id;
        std::string price;
        std::string currency;
    };
    enum class Outcome { Complete, Fail, Defer, Cancel };
    struct Options {
        std::vector<CatalogEntry> catalog;
        // Real seconds from Initialize to its outcome (at least one frame).
        float initSeconds = 0.5f;
        bool initFails = false;
        Outcome outcome = Outcome::Complete;
        PurchaseFailureReason failReason = PurchaseFailureReason::PaymentDeclined;
        // Real seconds from a deferral to its completion.
        float deferSeconds = 3.0f;
    };

    explicit SimulatedPurchasing(Options options);
    ~SimulatedPurchasing() override;

    // Options from assets/settings.json: "purchasingCatalog" (an object of identifier ->
    // {"price", "currency"}), "purchasingInitSeconds", "purchasingInitFails",
    // "purchasingOutcome" ("complete", "fail", "defer", "cancel"), "purchasingFailReason",
    // "purchasingDeferSeconds". A missing key keeps its default; a malformed one is
    // reported once and keeps it too (a malformed catalog lists nothing).
    static Options OptionsFromSettings();
    // The same from a settings object already read.
    static Options OptionsFrom(const nlohmann::ordered_json& settings);

    void Initialize(PurchasingListener* listener, std::vector<std::string> productIds) override;
    bool IsInitialized() const override { return state_ == State::Ready; }
    const std::vector<Product>& products() const override { return products_; }
    void InitiatePurchase(const std::string& productId) override;
    void RemoveListener(PurchasingListener* listener) override;

    // What the sheet's buttons do.
    void Confirm();
    void Cancel();
    bool SheetShown() const;
    // Purchases the listener has answered Complete for.
    const std::vector<std::string>& completed() const { return completed_; }

    // Advances initialisation, the answer of the sheet and deferred purchases (the driver
    // object calls it every frame).
    void Tick(float unscaledDelta);

    static constexpr const char* kSheetName = "PurchaseSheet";
    static constexpr const char* kConfirmName = "PurchaseConfirm";
    static constexpr const char* kCancelName = "PurchaseCancel";

private:
    enum class State { Idle, Initializing, Ready, Failed };
    enum class Answer { None, Confirmed, Cancelled };
    struct Deferred {
        std::string id;
        float left = 0;
    };
    void EnsureDriver();
    void BuildSheet(const Product& product);
    void CloseSheet();
    void Process(const std::string& id);

    Options options_;
    State state_ = State::Idle;
    float initLeft_ = 0;
    PurchasingListener* listener_ = nullptr;
    std::vector<std::string> registered_;
    std::vector<Product> products_;
    std::string pending_;
    Answer answer_ = Answer::None;
    std::vector<Deferred> deferred_;
    std::vector<std::string> completed_;
    std::shared_ptr<SimulatedPurchasing*> alive_;
    Ref<GameObject> driver_;
    Ref<GameObject> sheet_;
};

class RecordingPurchasing : public Purchasing {
public:
    void Initialize(PurchasingListener* listener, std::vector<std::string> productIds) override;
    bool IsInitialized() const override { return initialized; }
    const std::vector<Product>& products() const override { return listed; }
    void InitiatePurchase(const std::string& productId) override { purchases.push_back(productId); }
    void RemoveListener(PurchasingListener* l) override {
        if (listener == l) listener = nullptr;
    }

    // Ends initialisation with these prices (product i gets prices[i]; products past the
    // end are not available).
    void FinishInitialize(const std::vector<std::pair<std::string, std::string>>& prices);
    void FailInitialize(InitializationFailureReason reason);
    // The store reports a purchase: processed (true when answered Complete), failed, deferred.
    bool Complete(const std::string& productId);
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void Defer(const std::string& productId);

    PurchasingListener* listener = nullptr;
    int initializeCount = 0;
    std::vector<std::string> registered;
    std::vector<Product> listed;
    bool initialized = false;
    std::vector<std::string> purchases;
    std::vector<std::string> completed;
};

}  // namespace vex
