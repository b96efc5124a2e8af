// The desktop test store: the settings it reads (a malformed catalog lists nothing and is
// reported once), its initialisation after its delay or its failure, the confirm sheet a
// purchase shows, and how a confirmed purchase ends by the settings' outcome, always on the
// frame after the answer and never inside the call that started it.
#include "engine/services/Purchasing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiFixture.h"

namespace vex {
namespace {

// Remembers every callback in order, answering ProcessPurchase with Complete.
class Recorder : public PurchasingListener {
public:
    void OnInitialized() override { calls.push_back("initialized"); }
    void OnInitializeFailed(InitializationFailureReason r) override { calls.push_back(std::string("initFailed ") + ToString(r)); }
    // Answering Complete ends the purchase at once, which is what lets the tests count it among
    // the store's completed ones.
    PurchaseProcessingResult ProcessPurchase(const Product& p) override {
        calls.push_back("process " + p.id);
        return PurchaseProcessingResult::Complete;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        // The text holds both product and reason, for example "failed a.pack1 PaymentDeclined", so
        // one string comparison checks the callback and its arguments.
        calls.push_back("failed " + p.id + " " + ToString(r));
    }
    void OnDeferred(const Product& p) override { calls.push_back("deferred " + p.id); }
    std::vector<std::string> calls;
};

// The catalog built in Make sells the first of these and not the second, so the tests have both a
// product on sale and one that is not.
const std::vector<std::string> kIds = {"a.pack1", "a.pack2"};

class PurchasingTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
    }
    void TearDown() override {
        // The store goes first, while the UI fixture its sheet lives in still stands. It also
        // holds a pointer to listener, which is declared after it and would otherwise be destroyed
        // before it.
        store.reset();
        UiTest::TearDown();
    }
    // Creates the store without starting it, replacing any earlier one. The returned reference is
    // valid until the next Make or TearDown.
    SimulatedPurchasing& Make(SimulatedPurchasing::Outcome outcome, bool initFails = false) {
        SimulatedPurchasing::Options o;
        o.catalog = {{"a.pack1", "1,09 €", "EUR"}};
        o.initSeconds = 0.5f;
        o.initFails = initFails;
        o.outcome = outcome;
        // Differs from UserCancelled, so a purchase that fails by the settings cannot be confused
        // with one that was cancelled.
        o.failReason = PurchaseFailureReason::PaymentDeclined;
        o.deferSeconds = 2.0f;
        store = std::make_unique<SimulatedPurchasing>(o);
        return *store;
    }
    // Brings a store past its start: 0.6 seconds exceed the 0.5 it takes to initialise. The record
    // is then cleared, so a test sees the callbacks of its own purchases and not "initialized".
    SimulatedPurchasing& Ready(SimulatedPurchasing::Outcome outcome) {
        SimulatedPurchasing& s = Make(outcome);
        s.Initialize(&listener, kIds);
        StepSeconds(0.6f);
        EXPECT_TRUE(s.IsInitialized());
        listener.calls.clear();
        return s;
    }
    // False when no object has this name as well as when the press is not accepted, so asserting
    // on it also proves that the button exists.
    static bool PressNamed(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && UiAutomation::Press(go);
    }

    std::unique_ptr<SimulatedPurchasing> store;
    Recorder listener;
};

TEST_F(PurchasingTest, TheSettingsGiveTheCatalogTheTimesAndTheOutcome) {
    // An ordered_json keeps members in the order they are written, so "x.two" is the catalog's
    // second entry.
    auto o = SimulatedPurchasing::OptionsFrom(nlohmann::ordered_json::parse(R"({
        "purchasingCatalog": {"x.one": {"price": "$1.99", "currency": "USD"}, "x.two": {"price": "2,49 €", "currency": "EUR"}},
        "purchasingInitSeconds": 2, "purchasingInitFails": true, "purchasingOutcome": "defer",
        "purchasingFailReason": "UserCancelled", "purchasingDeferSeconds": 7})"));
    ASSERT_EQ(o.catalog.size(), 2u);
    EXPECT_EQ(o.catalog[1].id, "x.two");
    EXPECT_EQ(o.catalog[1].price, "2,49 €");
    EXPECT_EQ(o.catalog[1].currency, "EUR");
    EXPECT_EQ(o.initSeconds, 2.0f);
    EXPECT_TRUE(o.initFails);
    EXPECT_EQ(o.outcome, SimulatedPurchasing::Outcome::Defer);
    EXPECT_EQ(o.failReason, PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(o.deferSeconds, 7.0f);
}

// The catalog is malformed at three depths: a list in place of the object, a price that is a
// number, and a product that is plain text.
TEST_F(PurchasingTest, AMalformedCatalogIsReportedOnceAndListsNothing) {
    for (const char* text : {R"({"purchasingCatalog": [1, 2]})", R"({"purchasingCatalog": {"x": {"price": 3}}})",
                             R"({"purchasingCatalog": {"x": "cheap"}})"}) {
        SCOPED_TRACE(text);
        Log::ClearCapture();
        auto o = SimulatedPurchasing::OptionsFrom(nlohmann::ordered_json::parse(text));
        EXPECT_TRUE(o.catalog.empty());
        // One line per catalog, not per entry: the first text holds two bad entries and still logs
        // once.
        EXPECT_EQ(Log::Count("purchasingCatalog"), 1);
    }
    // An outcome word that is not known falls back to Complete.
    auto o = SimulatedPurchasing::OptionsFrom(nlohmann::ordered_json::parse(R"({"purchasingOutcome": "maybe"})"));
    EXPECT_EQ(o.outcome, SimulatedPurchasing::Outcome::Complete);
}

TEST_F(PurchasingTest, InitialisingTakesItsTimeAndListsOnlyWhatTheCatalogSells) {
    SimulatedPurchasing& s = Make(SimulatedPurchasing::Outcome::Complete);
    s.Initialize(&listener, kIds);
    EXPECT_TRUE(listener.calls.empty()) << "never inside the call";
    // The first 0.3 seconds fall short of the 0.5 second start; the next 0.3 bring the total to
    // 0.6 and pass it.
    StepSeconds(0.3f);
    EXPECT_FALSE(s.IsInitialized());
    StepSeconds(0.3f);
    ASSERT_EQ(listener.calls, std::vector<std::string>{"initialized"});
    // Every requested product is listed, in the order asked for. One missing from the catalog
    // stays in the list, marked as not available, so code that looks it up still finds it.
    ASSERT_EQ(s.products().size(), 2u);
    EXPECT_TRUE(s.products()[0].availableToPurchase);
    EXPECT_EQ(s.products()[0].localizedPriceString, "1,09 €");
    EXPECT_EQ(s.products()[0].isoCurrencyCode, "EUR");
    EXPECT_FALSE(s.products()[1].availableToPurchase) << "not in the catalog";
}

TEST_F(PurchasingTest, AFailingStoreSaysSoAndSellsNothing) {
    SimulatedPurchasing& s = Make(SimulatedPurchasing::Outcome::Complete, true);
    s.Initialize(&listener, kIds);
    StepSeconds(0.6f);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"initFailed PurchasingUnavailable"});
    EXPECT_FALSE(s.IsInitialized());
    // A store that failed to start shows no sheet for a purchase, even for a product its catalog
    // holds.
    s.InitiatePurchase("a.pack1");
    EXPECT_FALSE(s.SheetShown());
}

// One way a purchase can end: the settings' outcome, the button pressed, and the callbacks
// expected. Both lists give the whole record at that moment, so later repeats what next already
// held.
struct OutcomeCase {
    const char* name;
    SimulatedPurchasing::Outcome outcome;
    const char* press;
    std::vector<std::string> next;
    // After the deferral's time.
    std::vector<std::string> later;
};

// Joins the shared fixture with the parameter interface, so each case starts with a new store and
// an empty record.
class PurchasingOutcomes : public PurchasingTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(PurchasingOutcomes, TheSheetsAnswerEndsThePurchaseOnTheNextFrame) {
    const OutcomeCase& c = GetParam();
    SimulatedPurchasing& s = Ready(c.outcome);
    s.InitiatePurchase("a.pack1");
    ASSERT_TRUE(s.SheetShown());
    GameObject* sheet = GameObject::Find(SimulatedPurchasing::kSheetName);
    ASSERT_NE(sheet, nullptr);
    Step();
    ASSERT_TRUE(PressNamed(c.press));
    // The press only notes the answer; the callback must wait for the following frame, so the
    // caller is never re-entered from inside its own button press.
    EXPECT_TRUE(listener.calls.empty()) << "not inside the press";
    Step();
    EXPECT_EQ(listener.calls, c.next);
    Step();
    // The sheet is looked up one more frame after the answer was delivered, and by then it must be
    // gone.
    EXPECT_EQ(GameObject::Find(SimulatedPurchasing::kSheetName), nullptr);
    // 2.1 seconds exceed the deferral of 2.0, so a deferred purchase has ended by now. The other
    // outcomes must add nothing in this time.
    StepSeconds(2.1f);
    EXPECT_EQ(listener.calls, c.later);
    // rfind with position 0 tests whether the text starts with "process". For Defer the last entry
    // is "process a.pack1", so one completed purchase is expected; a failed or cancelled one
    // leaves none.
    const bool completed = !c.later.empty() && c.later.back().rfind("process", 0) == 0;
    EXPECT_EQ(s.completed().size(), completed ? 1u : 0u);
}

using O = SimulatedPurchasing::Outcome;
// "Cancel" presses the confirm button while the settings decide on cancelling, whereas
// "CancelButton" has the settings at Complete and presses the other button, so the player's
// refusal wins over the configured outcome.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PurchasingOutcomes,
    ::testing::Values(
        OutcomeCase{"Complete", O::Complete, "PurchaseConfirm", {"process a.pack1"}, {"process a.pack1"}},
        OutcomeCase{"Fail", O::Fail, "PurchaseConfirm", {"failed a.pack1 PaymentDeclined"}, {"failed a.pack1 PaymentDeclined"}},
        OutcomeCase{"Cancel", O::Cancel, "PurchaseConfirm", {"failed a.pack1 UserCancelled"}, {"failed a.pack1 UserCancelled"}},
        OutcomeCase{"CancelButton", O::Complete, "PurchaseCancel", {"failed a.pack1 UserCancelled"}, {"failed a.pack1 UserCancelled"}},
        OutcomeCase{"Defer", O::Defer, "PurchaseConfirm", {"deferred a.pack1"}, {"deferred a.pack1", "process a.pack1"}}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

// One purchase at a time: the second request is turned down on the next frame, and neither the
// first request nor its sheet is disturbed.
TEST_F(PurchasingTest, ASecondPurchaseWhileTheSheetIsUpFailsAsPending) {
    SimulatedPurchasing& s = Ready(O::Complete);
    s.InitiatePurchase("a.pack1");
    s.InitiatePurchase("a.pack1");
    Step();
    EXPECT_EQ(listener.calls, std::vector<std::string>{"failed a.pack1 ExistingPurchasePending"});
    EXPECT_TRUE(s.SheetShown()) << "the first purchase is still waiting for its answer";
    s.InitiatePurchase("a.pack2");
    EXPECT_EQ(listener.calls.size(), 1u) << "a product not on sale is refused at once, with no callback";
}

}  // namespace
}  // namespace vex
