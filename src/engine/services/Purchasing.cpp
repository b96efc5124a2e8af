/*
 * Runs an in-app store without real payments, plus a recording double for tests, behind one
 * process-wide slot. In the simulated store, calls and button presses only note what is wanted;
 * Tick, driven each frame by a persistent object, does the work and calls the listener. A purchase
 * goes from InitiatePurchase to the sheet, to a noted answer, and then to Process, a failure or a
 * timed deferral. Initialisation must finish before anything can be bought. The scene objects
 * reach the store through a weak handle, so they may outlive it.
 */
#include "engine/services/Purchasing.h"
#include "engine/services/ServiceSheets.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Json.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace vex {
namespace {

using sheets::MakeImage;
using sheets::MakeRect;

// Built on first use. An empty slot is a normal state: it means that the next Get creates the test
// store.
std::unique_ptr<Purchasing>& Slot() {
    static std::unique_ptr<Purchasing> s;
    return s;
}

// Steps the test store once a frame on real time, from the persistent scene, so a scene
// load never drops a purchase under way. Once the store is gone it removes itself and the sheet.
class PurchasingDriver : public Component {
public:
    // Watches the store's alive_ handle, which holds a pointer to the store, hence the double
    // dereference in Update. It expires when the store is destroyed.
    std::weak_ptr<SimulatedPurchasing*> service;
    // A second reference to the sheet, filled in by BuildSheet. The store's own reference dies
    // with the store, and the driver still needs one to remove the sheet.
    Ref<GameObject> sheet;

protected:
    void Update() override {
        if (auto s = service.lock()) {
            (*s)->Tick(Time::unscaledDeltaTime());
            return;
        }
        if (GameObject* go = sheet.Get()) Destroy(go);
        Destroy(gameObject());
    }
};


// A sheet caption with the store's soft drop shadow.
Text* MakeLabel(RectTransform* rt, const std::string& text, int size, FontStyle style, Color color) {
    Text* t = sheets::MakeLabel(rt, text, size, style, color);
    Shadow* shadow = rt->gameObject()->AddComponent<Shadow>();
    shadow->SetEffectColor({0.1f, 0.05f, 0.02f, 0.75f});
    shadow->SetEffectDistance({0, -3});
    return t;
}


// Over the game and its panels, under the rewarded video's screen.
constexpr int kSheetSortingOrder = 29000;

}  // namespace

const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

namespace {
// PurchaseFailureReasonFrom searches this list alone, so a new enumerator must be added here as
// well as in ToString, or its name reads back as Unknown.
constexpr PurchaseFailureReason kReasons[] = {
    PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::ExistingPurchasePending,
    PurchaseFailureReason::ProductUnavailable,    PurchaseFailureReason::SignatureInvalid,
    PurchaseFailureReason::UserCancelled,         PurchaseFailureReason::PaymentDeclined,
    PurchaseFailureReason::DuplicateTransaction,  PurchaseFailureReason::Unknown};
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    // Reached only by a value outside the enumerators, such as one cast from a number.
    return "Unknown";
}

// Compares with the ToString names, so the two directions cannot drift apart. The match is exact:
// "paymentdeclined" gives Unknown.
PurchaseFailureReason PurchaseFailureReasonFrom(std::string_view name) {
    for (PurchaseFailureReason r : kReasons)
        if (name == ToString(r)) return r;
    return PurchaseFailureReason::Unknown;
}

// ---- Purchasing ----

const Product* Purchasing::WithID(std::string_view id) const {
    // Goes through the virtual products(), so it serves every implementation. The result points
    // into that vector and must not be kept across a change to the list, such as a new
    // initialisation or RemoveListener.
    for (const Product& p : products())
        if (p.id == id) return &p;
    return nullptr;
}

Purchasing& Purchasing::Get() {
    auto& s = Slot();
    if (!s) s = std::make_unique<SimulatedPurchasing>(SimulatedPurchasing::OptionsFromSettings());
    return *s;
}

// The old service is destroyed before the new one takes the slot. References obtained earlier from
// Get are dead after this call.
void Purchasing::Set(std::unique_ptr<Purchasing> service) {
    Slot().reset();
    Slot() = std::move(service);
}

// Chosen when the program is compiled; whatever is neither Apple nor Windows counts as Linux.
std::string Purchasing::Platform() {
#if defined(__APPLE__)
    return "OSXPlayer";
#elif defined(_WIN32)
    return "WindowsPlayer";
#else
    return "LinuxPlayer";
#endif
}

// ---- SimulatedPurchasing ----

SimulatedPurchasing::SimulatedPurchasing(Options options)
    : options_(std::move(options)), alive_(std::make_shared<SimulatedPurchasing*>(this)) {}

// Scene objects are left alone (this may run at exit); the driver notices and tidies up.
SimulatedPurchasing::~SimulatedPurchasing() { alive_.reset(); }

// Without readable settings the defaults apply, and their empty catalog means that no product can
// be bought.
SimulatedPurchasing::Options SimulatedPurchasing::OptionsFromSettings() {
    std::optional<nlohmann::ordered_json> json = Json::ReadSettings("Test store");
    return json ? OptionsFrom(*json) : Options{};
}

SimulatedPurchasing::Options SimulatedPurchasing::OptionsFrom(const nlohmann::ordered_json& settings) {
    Options options;
    const nlohmann::ordered_json* json = &settings;
    if (!json->is_object()) return options;
    // Writes to out only for a number of zero or more: -1 for "purchasingInitSeconds" logs a
    // warning and leaves 0.5. A missing key is silent.
    auto seconds = [&](const char* key, float& out) {
        auto it = json->find(key);
        if (it == json->end()) return;
        if (it->is_number() && it->get<double>() >= 0) out = it->get<float>();
        else Log::Warning(std::string("Test store: settings \"") + key + "\" is not a number of seconds; keeping " +
                          std::to_string(out) + ".");
    };
    seconds("purchasingInitSeconds", options.initSeconds);
    seconds("purchasingDeferSeconds", options.deferSeconds);
    if (auto it = json->find("purchasingInitFails"); it != json->end()) {
        if (it->is_boolean()) options.initFails = it->get<bool>();
        else Log::Warning("Test store: settings \"purchasingInitFails\" is not true or false; the store starts.");
    }
    if (auto it = json->find("purchasingOutcome"); it != json->end()) {
        // A value that is not text becomes an empty string here, so it ends in the same warning as
        // an unknown word.
        const std::string text = it->is_string() ? it->get<std::string>() : "";
        if (text == "complete") options.outcome = Outcome::Complete;
        else if (text == "fail") options.outcome = Outcome::Fail;
        else if (text == "defer") options.outcome = Outcome::Defer;
        else if (text == "cancel") options.outcome = Outcome::Cancel;
        else Log::Warning("Test store: settings \"purchasingOutcome\" is not \"complete\", \"fail\", \"defer\" or \"cancel\"; purchases complete.");
    }
    if (auto it = json->find("purchasingFailReason"); it != json->end()) {
        // A text that names no reason gives Unknown; only a value that is not text keeps
        // PaymentDeclined.
        if (it->is_string()) options.failReason = PurchaseFailureReasonFrom(it->get<std::string>());
        else Log::Warning("Test store: settings \"purchasingFailReason\" is not a text; failures say PaymentDeclined.");
    }
    if (auto it = json->find("purchasingCatalog"); it != json->end()) {
        bool malformed = !it->is_object();
        // Filled aside and moved into the options only when every entry is good, so one bad
        // product leaves the whole catalog empty instead of half read.
        std::vector<CatalogEntry> catalog;
        if (!malformed) {
            for (auto entry = it->begin(); entry != it->end(); ++entry) {
                const nlohmann::ordered_json& v = entry.value();
                // Each contains test must come before its lookup: operator[] on a const object
                // requires the key to exist.
                if (!v.is_object() || !v.contains("price") || !v["price"].is_string() || !v.contains("currency") ||
                    !v["currency"].is_string()) {
                    malformed = true;
                    break;
                }
                catalog.push_back({entry.key(), v["price"].get<std::string>(), v["currency"].get<std::string>()});
            }
        }
        if (malformed) Log::Warning("Test store: settings \"purchasingCatalog\" is not a list of products with a \"price\" and a \"currency\" text; nothing is on sale.");
        else options.catalog = std::move(catalog);
    }
    return options;
}

// Called again before each purchase, since the driver object may have gone since Initialize;
// without a driver nothing would call Tick and no answer would arrive.
void SimulatedPurchasing::EnsureDriver() {
    if (driver_) return;
    GameObject* go = GameObject::Create("PurchasingStore");
    SceneManager::DontDestroyOnLoad(go);
    go->AddComponent<PurchasingDriver>()->service = alive_;
    driver_ = go;
}

void SimulatedPurchasing::Initialize(PurchasingListener* listener, std::vector<std::string> productIds) {
    // The same listener gets through after a failed start, which allows a retry, and after
    // RemoveListener, which returns the state to Idle.
    if ((state_ == State::Initializing || state_ == State::Ready) && listener == listener_) {
        Log::Info("Test store: already initialising or initialised.");
        return;
    }
    // A new listener (the game started over) is answered afresh.
    listener_ = listener;
    // The old listener's open purchase, unread answer and waiting deferrals are dropped, so none
    // of them can reach the new listener.
    pending_.clear();
    answer_ = Answer::None;
    deferred_.clear();
    CloseSheet();
    registered_ = std::move(productIds);
    state_ = State::Initializing;
    // Even a wait of 0 is only checked in Tick, so the outcome never arrives inside this call.
    initLeft_ = std::max(0.0f, options_.initSeconds);
    EnsureDriver();
}

void SimulatedPurchasing::RemoveListener(PurchasingListener* listener) {
    // A listener that leaves late, after another has taken over, must not detach its successor.
    if (listener_ != listener) return;
    // Whoever initialises next is answered afresh.
    listener_ = nullptr;
    // A sheet still open stays until it is answered; Tick then closes it without a callback,
    // because the listener and the products are gone.
    state_ = State::Idle;
    products_.clear();
}

void SimulatedPurchasing::InitiatePurchase(const std::string& productId) {
    const Product* product = WithID(productId);
    // A refusal here is only logged; the listener hears nothing about it.
    if (!IsInitialized() || !product || !product->availableToPurchase) {
        Log::Warning("Test store: \"" + productId + "\" cannot be bought now.");
        return;
    }
    // The refused purchase joins deferred_ with a leading byte 1 and no time left. Tick recognises
    // the mark and reports ExistingPurchasePending, which keeps the callback out of this call.
    if (!pending_.empty()) {
        // One sheet at a time: the second purchase fails at once (on the next frame).
        deferred_.push_back({"\x01" + productId, 0});
        return;
    }
    // Must come before BuildSheet, which hands the new sheet to the driver.
    EnsureDriver();
    pending_ = productId;
    answer_ = Answer::None;
    BuildSheet(*product);
}

bool SimulatedPurchasing::SheetShown() const { return static_cast<bool>(sheet_); }

// Only notes the answer, and the first one wins: pressing both buttons before the next Tick counts
// the first press. Tick closes the sheet and calls the listener.
void SimulatedPurchasing::Confirm() {
    if (!pending_.empty() && answer_ == Answer::None) answer_ = Answer::Confirmed;
}

// Follows the same rule as Confirm, so it cannot undo a confirmation already noted.
void SimulatedPurchasing::Cancel() {
    if (!pending_.empty() && answer_ == Answer::None) answer_ = Answer::Cancelled;
}

void SimulatedPurchasing::CloseSheet() {
    if (GameObject* go = sheet_.Get()) Destroy(go);
    // Clears the reference at once, so SheetShown is false from here on.
    sheet_.Reset();
}

// Hands the product over for granting. A purchase answered Pending is not recorded as completed,
// and nothing here offers it again.
void SimulatedPurchasing::Process(const std::string& id) {
    const Product* product = WithID(id);
    if (!product || !listener_) return;
    if (listener_->ProcessPurchase(*product) == PurchaseProcessingResult::Complete) completed_.push_back(id);
}

// Does one kind of work per call: initialisation first, then an answered sheet, then deferred
// purchases. Each of the first two returns early, so deferral clocks stand still on those frames.
void SimulatedPurchasing::Tick(float unscaledDelta) {
    if (state_ == State::Initializing) {
        initLeft_ -= unscaledDelta;
        if (initLeft_ <= 0) {
            if (options_.initFails) {
                // Set before the callback, so a listener that calls Initialize again from inside
                // it is not turned away.
                state_ = State::Failed;
                if (listener_) listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            } else {
                products_.clear();
                // The registered list decides what is listed and in which order; the catalog only
                // adds prices. With "a" and "b" registered and only "b" in the catalog, "a" is
                // listed but not available and "b" has its price. A catalog entry nobody
                // registered is left out.
                for (const std::string& id : registered_) {
                    Product p{id, id, false, "", ""};
                    for (const CatalogEntry& e : options_.catalog)
                        if (e.id == id) {
                            p.availableToPurchase = true;
                            p.localizedPriceString = e.price;
                            p.isoCurrencyCode = e.currency;
                        }
                    products_.push_back(std::move(p));
                }
                // Ready must be set before the callback, or a purchase started inside
                // OnInitialized would be refused.
                state_ = State::Ready;
                if (listener_) listener_->OnInitialized();
            }
        }
        return;
    }
    // The sheet was removed by a full reset of the scenes: the purchase is over.
    if (!pending_.empty() && !sheet_ && answer_ == Answer::None) answer_ = Answer::Cancelled;
    if (!pending_.empty() && answer_ != Answer::None) {
        // Copied and then cleared before any callback, so a listener that starts another purchase
        // from inside one finds the store free and gets a new sheet.
        const std::string id = pending_;
        const Answer answer = answer_;
        pending_.clear();
        answer_ = Answer::None;
        CloseSheet();
        const Product* product = WithID(id);
        if (product && listener_) {
            // Cancelling on the sheet beats the configured outcome. With the outcome Cancel, even
            // a confirmed purchase ends as UserCancelled.
            if (answer == Answer::Cancelled || options_.outcome == Outcome::Cancel) {
                listener_->OnPurchaseFailed(*product, PurchaseFailureReason::UserCancelled);
            } else if (options_.outcome == Outcome::Fail) {
                listener_->OnPurchaseFailed(*product, options_.failReason);
            } else if (options_.outcome == Outcome::Defer) {
                // Its time starts to run on a later Tick, because this one returns below.
                // Meanwhile pending_ is empty, so other purchases can be made.
                deferred_.push_back({id, std::max(0.0f, options_.deferSeconds)});
                listener_->OnDeferred(*product);
            } else {
                Process(id);
            }
        }
        return;
    }
    for (size_t i = 0; i < deferred_.size();) {
        // With 0.02 s left and frames of 0.016 s, the first frame leaves 0.004 and moves on; the
        // second goes below zero and the entry is answered.
        deferred_[i].left -= unscaledDelta;
        if (deferred_[i].left > 0) {
            ++i;
            continue;
        }
        // The id is copied and the entry erased before the callback, because the listener may add
        // to or clear deferred_ from inside it, which would invalidate a reference or index.
        const std::string id = deferred_[i].id;
        deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(i));
        // The mark from InitiatePurchase: the id without its first byte is the product whose
        // purchase was refused. Other entries are deferrals that are now due.
        if (!id.empty() && id[0] == '\x01') {
            if (const Product* p = WithID(id.substr(1)); p && listener_)
                listener_->OnPurchaseFailed(*p, PurchaseFailureReason::ExistingPurchasePending);
        } else {
            Process(id);
        }
        // Entries further down are not counted down on this frame; if already due, they are
        // answered on a following one.
        return;  // one answer a frame
    }
}

// Builds the confirm sheet from code and stores it in sheet_. The product is read only while
// building, so the sheet keeps no pointer to it.
void SimulatedPurchasing::BuildSheet(const Product& product) {
    Canvas* canvas = Canvas::Create(kSheetName, kSheetSortingOrder);
    GameObject* root = canvas->gameObject();
    // The purchase outlives a scene load, so its sheet must too; Tick takes a missing sheet as a
    // cancellation.
    SceneManager::DontDestroyOnLoad(root);
    Transform* t = root->transform();
    // The backdrop takes every touch: only the sheet's buttons can be pressed.
    RectTransform* backdrop = RectTransform::Create("Backdrop", t);
    backdrop->SetAnchors({0, 0}, {1, 1});
    backdrop->SetSizeDelta({0, 0});
    MakeImage(backdrop, nullptr, Color{0.02f, 0.01f, 0.04f, 0.8f});

    RectTransform* window = MakeRect("Window", t, {0.5f, 0.5f}, {0, 40}, {900, 900});
    MakeImage(window, "ui_panel_wood");
    Transform* w = window->transform();
    RectTransform* header = MakeRect("Header", w, {0.5f, 1}, {0, -92}, {680, 116});
    MakeImage(header, "ui_panel_dark");
    MakeLabel(MakeRect("Title", header->transform(), {0.5f, 0.5f}, {0, 0}, {640, 90}), "TEST STORE", 56,
              FontStyle::Bold, Color{1.0f, 0.85f, 0.32f, 1});
    RectTransform* body = MakeRect("Body", w, {0.5f, 0.5f}, {0, 12}, {800, 520});
    MakeImage(body, "ui_panel_parchment");
    Transform* b = body->transform();
    Image* icon = MakeImage(MakeRect("Icon", b, {0.5f, 0.5f}, {0, 130}, {220, 220}), "store_gem_pile_1");
    icon->SetPreserveAspect(true);
    // The icon is decoration and must not catch touches.
    icon->SetRaycastTarget(false);
    const Color ink{0.25f, 0.14f, 0.06f, 1};
    Text* name = MakeLabel(MakeRect("Product", b, {0.5f, 0.5f}, {0, -8}, {760, 60}), product.id, 38, FontStyle::Bold, ink);
    // MakeLabel gives every label a shadow; the dark text on the parchment switches it off, here
    // and on the two labels below.
    name->GetComponent<Shadow>()->SetEnabled(false);
    Text* price = MakeLabel(MakeRect("Price", b, {0.5f, 0.5f}, {0, -72}, {760, 70}),
                            product.localizedPriceString + " " + product.isoCurrencyCode, 52, FontStyle::Bold, ink);
    price->GetComponent<Shadow>()->SetEnabled(false);
    Text* note = MakeLabel(MakeRect("Note", b, {0.5f, 0.5f}, {0, -168}, {760, 110}),
                           "A test purchase on this computer:\nno money is charged.", 34, FontStyle::Regular, ink);
    note->GetComponent<Shadow>()->SetEnabled(false);

    // The buttons hold the weak handle, not this, so a press after the store is gone does nothing.
    std::weak_ptr<SimulatedPurchasing*> weak = alive_;
    // Makes one button with its caption; fn is the member function that a press calls on the
    // store.
    auto button = [&](const char* name, const char* sprite, const char* caption, float x, void (SimulatedPurchasing::*fn)()) {
        RectTransform* rt = MakeRect(name, w, {0.5f, 0}, {x, 110}, {330, 124});
        MakeImage(rt, sprite);
        MakeLabel(MakeRect("Caption", rt->transform(), {0.5f, 0.5f}, {0, 4}, {310, 80}), caption, 44, FontStyle::Bold,
                  Color::White());
        rt->gameObject()->AddComponent<Button>()->onClick.Connect([weak, fn] {
            if (auto s = weak.lock()) ((*s)->*fn)();
        });
    };
    button(kCancelName, "ui_btn_red", "CANCEL", -190, &SimulatedPurchasing::Cancel);
    button(kConfirmName, "ui_btn_green", "BUY", 190, &SimulatedPurchasing::Confirm);

    // Until this is set, Tick would see a pending purchase without a sheet and cancel it.
    sheet_ = root;
    if (GameObject* d = driver_.Get()) d->GetComponent<PurchasingDriver>()->sheet = root;
}

// ---- RecordingPurchasing ----

void RecordingPurchasing::Initialize(PurchasingListener* l, std::vector<std::string> productIds) {
    // Records every call, including repeats by the same listener that the simulated store would
    // ignore, so a test can count them.
    ++initializeCount;
    listener = l;
    registered = std::move(productIds);
}

// Matches prices to products by position: with "a" and "b" registered and one price given, "a" is
// available and "b" is listed without a price. The listener is called before this returns, unlike
// in the simulated store.
void RecordingPurchasing::FinishInitialize(const std::vector<std::pair<std::string, std::string>>& prices) {
    listed.clear();
    for (size_t i = 0; i < registered.size(); ++i) {
        Product p{registered[i], registered[i], i < prices.size(), "", ""};
        if (i < prices.size()) {
            p.localizedPriceString = prices[i].first;
            p.isoCurrencyCode = prices[i].second;
        }
        listed.push_back(std::move(p));
    }
    // The list and this flag are set before the callback, so the listener can already read the
    // products inside it.
    initialized = true;
    if (listener) listener->OnInitialized();
}

// Leaves initialized and the listed products as they were.
void RecordingPurchasing::FailInitialize(InitializationFailureReason reason) {
    if (listener) listener->OnInitializeFailed(reason);
}

bool RecordingPurchasing::Complete(const std::string& productId) {
    const Product* p = WithID(productId);
    // Stands in for an identifier that is not listed, so a test can report a purchase that was
    // never registered or started.
    Product other{productId, productId, true, "", ""};
    if (!listener) return false;
    if (listener->ProcessPurchase(p ? *p : other) != PurchaseProcessingResult::Complete) return false;
    // Recorded only after the listener answers Complete; a Pending answer or a missing listener
    // returns false and leaves no trace.
    completed.push_back(productId);
    return true;
}

// An unlisted identifier is reported through a temporary product that lives only for the call, so
// a listener must copy what it wants to keep.
void RecordingPurchasing::Fail(const std::string& productId, PurchaseFailureReason reason) {
    const Product* p = WithID(productId);
    if (listener) listener->OnPurchaseFailed(p ? *p : Product{productId, productId, false, "", ""}, reason);
}

// Only announces the deferral; the test ends it with a separate call to Complete or Fail.
void RecordingPurchasing::Defer(const std::string& productId) {
    const Product* p = WithID(productId);
    if (listener) listener->OnDeferred(p ? *p : Product{productId, productId, false, "", ""});
}

}  // namespace vex
