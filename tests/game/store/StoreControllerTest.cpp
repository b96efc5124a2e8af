// The store in the real game scene: the exchange packs and the amounts derived from pack 0,
// the handlers rebuilt only when the amount moves, the gem check of an exchange, the video
// button's checks and its three videos a scene, and the gem packs on a store service the
// test drives (prices and handlers only after initialisation, grants, failures, deferrals,
// a reloaded scene, a catalog that lacks a product).
#include <gtest/gtest.h>

#include <string>

#include "engine/services/AnalyticsJournal.h"
#include "engine/services/Purchasing.h"
#include "game/currency/CurrencyController.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/store/InAppPurchaseController.h"
#include "game/store/InAppSystem.h"
#include "game/store/StoreController.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Plays the store through the loaded scene: stored values go into Prefs first, LoadGame builds the
// scene from them, and presses, stepped time and results reported on the recording service drive
// it. Outcomes are read back from labels, listener counts, the wallet's targets, Prefs, log lines
// and analytics records. The order of the prices matters, since entry i belongs to gem button i
// and to the product whose id ends in i + 1. The in-app objects outlive a scene load while the
// StoreController is looked up again, so a test that reloads has to fetch it anew.
const std::vector<std::pair<std::string, std::string>> kPrices = {
    {"$0.99", "USD"}, {"$4.99", "USD"}, {"$9.99", "USD"}, {"$19.99", "USD"}, {"$39.99", "USD"}, {"$99.99", "USD"}};

class StoreControllerTest : public GameControllerTest {
protected:
    // Replaces the purchasing service before a test loads its scene, because the scene's in-app
    // objects ask whichever service is set at that time to initialise.
    void SetUp() override {
        GameControllerTest::SetUp();
        auto store = std::make_unique<vex::RecordingPurchasing>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. Ownership
        // then lies with Purchasing and the test just steers the object.
        purchasing = store.get();
        vex::Purchasing::Set(std::move(store));
        SetPlayedBefore();
    }
    // Looks the object up by name on every call, so after a second LoadGame it yields the new
    // scene's controller. A pointer kept from before the load must not be used in its place.
    static StoreController* Store() {
        vex::GameObject* go = Find("StoreController");
        return go ? go->GetComponent<StoreController>() : nullptr;
    }
    static std::string TextOf(const vex::Ref<vex::Text>& ref) { return ref ? ref->text() : "<none>"; }
    // Needs a loaded scene, since the instance is dereferenced unchecked. The test without a
    // wallet reads Prefs for that reason.
    static int Gems() { return CurrencyController::instance->targetGemCount; }
    static int Coins() { return CurrencyController::instance->targetCoinCount; }
    // Opens the store panel on store tab `tab`, as the player would.
    static void OpenStore(int tab) {
        // A fatal assertion in a helper returns from the helper alone; the calling test goes on
        // and fails at its own next check.
        ASSERT_TRUE(Press("TabButton3"));
        StepSeconds(0.8f);
        // Tab 0 needs no second press: the exchange test presses its pack buttons straight after
        // OpenStore(0).
        if (tab != 0) {
            ASSERT_TRUE(Press(("StoreTab" + std::to_string(tab)).c_str()));
        }
        Step();
    }
    const vex::ServiceRecord* Event(const std::string& name) const { return AnalyticsRecord(name); }

    // Not owned; valid while the service installed in SetUp stays the current one.
    vex::RecordingPurchasing* purchasing = nullptr;
};

// One wave and the texts it must produce. In both rows the packs are 1, 5 and 10 times pack 0 and
// the gift is a quarter of it with the fraction dropped: 50 / 4 gives 12 and 150 / 4 gives 37. The
// video amounts fit half of pack 0 plus 20, which is 25 + 20 = 45 and 75 + 20 = 95.
struct AmountCase {
    int waveIndex;
    int pack0;
    const char* packs[3];
    const char* coinGift;
    const char* videoCoins;
};

// Joins the shared set-up with GetParam, which TEST_P needs from its fixture.
class StoreAmounts : public StoreControllerTest, public ::testing::WithParamInterface<AmountCase> {};

// The panel is not opened here, so the texts must already be right once the scene has loaded. The
// wave is stored beforehand for the same reason.
TEST_P(StoreAmounts, ThePacksAndTheDerivedAmountsFollowPackZero) {
    const AmountCase& c = GetParam();
    Prefs::SetInt(Constants::waveIndex, c.waveIndex);
    LoadGame();
    StoreController* store = Store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->cachedCoinValue, c.pack0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextOf(store->gemExchangePrizes.at(i)), c.packs[i]);
    EXPECT_EQ(TextOf(store->coinGiftText), c.coinGift);
    EXPECT_EQ(TextOf(store->rewardAdGiftText), c.videoCoins);
}

INSTANTIATE_TEST_SUITE_P(Waves, StoreAmounts,
                         ::testing::Values(AmountCase{0, 50, {"50", "250", "500"}, "12", "45"},
                                           AmountCase{9, 150, {"150", "750", "1500"}, "37", "95"}));

// Rebuilding can't be seen from the labels alone, so the test hangs a listener of its own on the
// pack 0 button. It survives as long as the handlers are left in place and disappears when they
// are replaced.
TEST_F(StoreControllerTest, OpeningAgainLeavesTheHandlersUntilPackZeroMoves) {
    GameController* game = LoadGame();
    StoreController* store = Store();
    vex::Button* pack0 = store->gemExhangeButtons.at(0).Get();
    int marks = 0;
    pack0->onClick.Connect([&marks] { ++marks; });
    // One store handler plus the test's marker.
    ASSERT_EQ(pack0->onClick.ListenerCount(), 2);

    store->OpenStorePanelTab(0);
    // Both ways into the amount check are tried, through the panel and directly. A handler added
    // twice would raise the count to 3.
    store->SetCoinExchangeAmounts();
    EXPECT_EQ(pack0->onClick.ListenerCount(), 2) << "nothing rebuilt while the amount stands";

    // Wave 9 moves pack 0 from 50 to 150, the change that has to trigger the rebuild.
    game->waveIndex = 9;
    store->OpenStorePanelTab(0);
    // Going from 2 to 1 means the marker was removed along with the old handler and one new
    // handler was bound.
    EXPECT_EQ(pack0->onClick.ListenerCount(), 1) << "all handlers replaced";
    EXPECT_EQ(TextOf(store->gemExchangePrizes.at(2)), "1500");
    EXPECT_EQ(TextOf(store->coinGiftText), "37");
    // Brings the wallet to exactly 25 gems, the price of pack 0, whatever it held before.
    CurrencyController::instance->AddGem(25 - Gems());
    const int coins = Coins();
    pack0->onClick.Invoke();
    // A handler left over from the first build would still pay 50, and one left beside the new
    // handler would add its payment to the 150.
    EXPECT_EQ(Coins(), coins + 150) << "the handler pays the new amount";
    EXPECT_EQ(marks, 0);
}

// A pack, the gems held and whether the exchange goes through, which is the case when the gems are
// at least the pack's cost.
struct ExchangeCase {
    int pack;
    int gems;
    bool pays;
};

class StoreExchange : public StoreControllerTest, public ::testing::WithParamInterface<ExchangeCase> {};

// A paid exchange must change the wallet and the stored counts alike, send an event and log no
// refusal; a refused one must leave the wallet as it was, log the refusal and send nothing. With
// 500 gems on pack 2, which costs 175, 325 gems stay.
TEST_P(StoreExchange, AnExchangeNeedsThePacksGemsAndPaysCoinsForThem) {
    const ExchangeCase& c = GetParam();
    Prefs::SetInt(Constants::gemCount, c.gems);
    Prefs::SetInt(Constants::coinCount, 100);
    // The event manager is present in both outcomes, so a missing event after a refusal can't be
    // put down to a missing manager.
    AddEventManager();
    LoadGame();
    OpenStore(0);
    const int coinsFor = CurrencyController::instance->GetLevelCoinValueForExchangePack(c.pack);
    // The press must succeed even with too few gems: the refusal comes from the handler, not from
    // a disabled button.
    ASSERT_TRUE(Press(("GemExchange" + std::to_string(c.pack)).c_str()));
    if (c.pays) {
        EXPECT_EQ(Gems(), c.gems - StoreController::GemCostOf(c.pack));
        EXPECT_EQ(Coins(), 100 + coinsFor);
        EXPECT_EQ(Prefs::GetInt(Constants::gemCount), c.gems - StoreController::GemCostOf(c.pack));
        EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 100 + coinsFor);
        const vex::ServiceRecord* event = Event("GemExhange");
        ASSERT_NE(event, nullptr);
        // Searches the whole record as text, so the check doesn't depend on the parameter key
        // under which the package name is sent.
        EXPECT_NE(vex::AnalyticsJournal::ToJson(*event).dump().find("Package-" + std::to_string(c.pack)), std::string::npos) << vex::AnalyticsJournal::ToJson(*event).dump();
        EXPECT_FALSE(vex::Log::Contains("Not enough gem for GemExchange "));
    } else {
        EXPECT_EQ(Gems(), c.gems);
        EXPECT_EQ(Coins(), 100);
        EXPECT_EQ(Event("GemExhange"), nullptr);
        EXPECT_TRUE(vex::Log::Contains("Not enough gem for GemExchange "));
    }
}

// Each pack is tried at its exact cost and one gem below it, which pins the costs to 25, 100 and
// 175 and shows that holding just the cost is enough.
INSTANTIATE_TEST_SUITE_P(Packs, StoreExchange,
                         ::testing::Values(ExchangeCase{0, 25, true}, ExchangeCase{0, 24, false},
                                           ExchangeCase{1, 100, true}, ExchangeCase{1, 99, false},
                                           ExchangeCase{2, 175, true}, ExchangeCase{2, 174, false},
                                           ExchangeCase{2, 500, true}));

// The coins start at 100 and each video pays the 45 of the first wave, so the totals run 145, 190,
// 235.
TEST_F(StoreControllerTest, ThreeStoreVideosAScenePayAndThenTheButtonIsOff) {
    Prefs::SetInt(Constants::coinCount, 100);
    AddAdManager(true);
    LoadGame();
    // Long enough for the first availability check, which turns the button on when a video is
    // ready.
    StepSeconds(1.1f);
    StoreController* store = Store();
    vex::Button* button = store->rewardAdButton.Get();
    ASSERT_TRUE(button->interactable()) << "a video is loaded at the first check";
    OpenStore(2);
    for (int i = 1; i <= 3; ++i) {
        // The first video was ready from AddAdManager(true); a watched video is used up, so the
        // later rounds must finish a load before the press.
        if (i > 1) network_->FinishLoad();
        ASSERT_TRUE(Press("StoreVideoButton")) << "video " << i;
        EXPECT_EQ(AdManager::instance->rewardType, 1);
        WatchVideo();
        EXPECT_EQ(StoreController::rewardVideoCount, i);
        EXPECT_EQ(Coins(), 100 + 45 * i);
        // Checked before the next load finishes: after videos 1 and 2 the button stays on, and the
        // third turns it off.
        EXPECT_EQ(button->interactable(), i < 3);
    }

    // A new scene with two videos counted: the check no longer offers the button.
    StoreController::rewardVideoCount = 2;
    LoadGame();
    // A video is ready this time, so a button that stays off is due to the count and not to a lack
    // of videos.
    network_->FinishLoad();
    // Outlasts the whole series of checks, whose last one falls within about 61 seconds of the
    // load.
    StepSeconds(70.0f);
    EXPECT_FALSE(Store()->rewardAdButton->interactable());
}

// The waits add up to 1.1, 11.1, 31.1 and 61.1 seconds after the load. The checker counts the
// checks that found nothing and stays at 3 once the last wait is over.
TEST_F(StoreControllerTest, WithNoVideoTheButtonIsCheckedAgainAfterTenTwentyAndThirtySeconds) {
    AddAdManager(false);
    LoadGame();
    StoreController* store = Store();
    StepSeconds(1.1f);
    EXPECT_EQ(store->rewardVideoChecker, 1);
    StepSeconds(10.0f);
    EXPECT_EQ(store->rewardVideoChecker, 2);
    StepSeconds(20.0f);
    EXPECT_EQ(store->rewardVideoChecker, 3);
    StepSeconds(30.0f);
    EXPECT_EQ(store->rewardVideoChecker, 3) << "no fourth re-check";
    // The video arrives after the last re-check, so nothing is left to notice it, even 80 seconds
    // later.
    network_->FinishLoad();
    StepSeconds(80.0f);
    EXPECT_FALSE(store->rewardAdButton->interactable()) << "the checks have stopped";
}

// A finished load does not switch the button on by itself. At 10.1 seconds the re-check is still
// to come and the button is off; at 11.1 seconds it has run and the button is on.
TEST_F(StoreControllerTest, AVideoThatLoadsBetweenChecksIsOfferedAtTheNextOne) {
    AddAdManager(false);
    LoadGame();
    StepSeconds(1.1f);
    network_->FinishLoad();
    StepSeconds(9.0f);
    EXPECT_FALSE(Store()->rewardAdButton->interactable());
    StepSeconds(1.0f);
    EXPECT_TRUE(Store()->rewardAdButton->interactable());
}

// Follows one purchase from the unanswered initialisation through the request to the grant, where
// 10 gems plus 15000 make 15010.
TEST_F(StoreControllerTest, GemPacksAreBoundOnlyAfterInitialisationAndGrantTheirGemsOnce) {
    Prefs::SetInt(Constants::gemCount, 10);
    AddEventManager();
    LoadGame();
    StepSeconds(1.1f);
    ASSERT_EQ(purchasing->initializeCount, 1);
    EXPECT_EQ(purchasing->registered, InAppPurchaseController::ProductIds());
    OpenStore(1);
    // The result of the press is left unchecked on purpose; what counts is that no purchase
    // request reaches the service.
    Press("BuyGemPack5");
    EXPECT_TRUE(purchasing->purchases.empty()) << "no handler before initialisation";
    EXPECT_EQ(TextOf(Store()->itemPrizes.at(5)), "BUY");

    // The service now answers: labels take price and currency joined by a space, and the buttons
    // get their handlers.
    purchasing->FinishInitialize(kPrices);
    EXPECT_TRUE(vex::Log::Contains("OnInitialized: PASS"));
    EXPECT_TRUE(vex::Log::Contains("PAKET SAYISI: 6"));
    EXPECT_EQ(TextOf(Store()->itemPrizes.at(0)), "$0.99 USD");
    EXPECT_EQ(TextOf(Store()->itemPrizes.at(5)), "$99.99 USD");
    ASSERT_TRUE(Press("BuyGemPack5"));
    // Button 5 asks for pack6, because buttons count from 0 and product ids from 1. Comparing the
    // whole list also rules out a second request from the same press.
    ASSERT_EQ(purchasing->purchases, std::vector<std::string>{"com.tarvek.pack6"});
    EXPECT_TRUE(vex::Log::Contains("Purchasing product asychronously: 'com.tarvek.pack6'"));
    EXPECT_TRUE(vex::Log::Contains("Click BuyGemPack5 Index: 5"));
    EXPECT_EQ(Gems(), 10) << "nothing before the store reports the purchase";

    // Stands for the store's report that the purchase went through; the gems are granted in this
    // call, without a frame in between.
    EXPECT_TRUE(purchasing->Complete("com.tarvek.pack6"));
    EXPECT_EQ(Gems(), 15010);
    EXPECT_EQ(Prefs::GetInt(Constants::gemCount), 15010);
    const vex::ServiceRecord* event = Event("InApp");
    ASSERT_NE(event, nullptr);
    EXPECT_NE(vex::AnalyticsJournal::ToJson(*event).dump().find("com.tarvek.pack6"), std::string::npos);
    // Leaves time for a late second grant to show up.
    StepSeconds(1.0f);
    EXPECT_EQ(Gems(), 15010) << "granted once";
}

// No button is pressed and no panel opened: the results are handled by product id alone, as with a
// purchase reported outside the store panel.
TEST_F(StoreControllerTest, FailedCancelledAndDeferredPurchasesGrantNothingUntilCompleted) {
    Prefs::SetInt(Constants::gemCount, 10);
    LoadGame();
    StepSeconds(1.1f);
    purchasing->FinishInitialize(kPrices);
    purchasing->Fail("com.tarvek.pack2", vex::PurchaseFailureReason::PaymentDeclined);
    EXPECT_TRUE(vex::Log::Contains("OnPurchaseFailed: FAIL. Product: 'com.tarvek.pack2', PurchaseFailureReason: PaymentDeclined"));
    purchasing->Fail("com.tarvek.pack3", vex::PurchaseFailureReason::UserCancelled);
    EXPECT_TRUE(vex::Log::Contains("PurchaseFailureReason: UserCancelled"));
    purchasing->Defer("com.tarvek.pack3");
    EXPECT_TRUE(vex::Log::Contains("Purchase deferred: com.tarvek.pack3"));
    EXPECT_EQ(Gems(), 10);
    EXPECT_EQ(Prefs::GetInt(Constants::gemCount), 10);
    // The same product was cancelled and deferred above, and neither may block a later completion:
    // 10 + 1000 = 1010.
    EXPECT_TRUE(purchasing->Complete("com.tarvek.pack3"));
    EXPECT_EQ(Gems(), 1010);
    EXPECT_TRUE(purchasing->Complete("com.tarvek.other")) << "an unknown product is completed";
    EXPECT_EQ(Gems(), 1010) << "and grants nothing";
}

// The in-app object initialised in the first scene must serve the StoreController of the second
// one.
TEST_F(StoreControllerTest, AReloadedSceneGetsPricesAndHandlersWithoutASecondInitialisation) {
    LoadGame();
    StepSeconds(1.1f);
    purchasing->FinishInitialize(kPrices);
    // Taken before the second load, so the comparison below can tell the surviving object from a
    // new copy.
    InAppSystem* kept = InAppSystem::instance;
    LoadGame();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(InAppSystem::instance, kept) << "the first copy lives on across the load";
    // Gives the new scene's store time to pick up the prices from the system that is already
    // initialised.
    StepSeconds(1.1f);
    EXPECT_EQ(purchasing->initializeCount, 1);
    EXPECT_TRUE(Store()->init);
    EXPECT_EQ(TextOf(Store()->itemPrizes.at(3)), "$19.99 USD");
    OpenStore(1);
    ASSERT_TRUE(Press("BuyGemPack3"));
    // Exactly one request: the reload must not leave the button with two handlers.
    EXPECT_EQ(purchasing->purchases, std::vector<std::string>{"com.tarvek.pack4"});
}

TEST_F(StoreControllerTest, AProductMissingFromTheCatalogKeepsTheScenesPriceAndCannotBeBought) {
    LoadGame();
    StepSeconds(1.1f);
    // The first five prices alone, so the product of button 5 is absent from the catalog.
    purchasing->FinishInitialize({kPrices.begin(), kPrices.begin() + 5});
    EXPECT_EQ(TextOf(Store()->itemPrizes.at(4)), "$39.99 USD");
    EXPECT_EQ(TextOf(Store()->itemPrizes.at(5)), "BUY");
    // Calls the controller directly, past the button, to show that it refuses an absent product by
    // itself.
    InAppPurchaseController::instance->BuyInAppProduct(5);
    EXPECT_TRUE(vex::Log::Contains(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"));
    EXPECT_TRUE(purchasing->purchases.empty());
    // One past and one before the valid indices 0 to 5; both must be turned away without a
    // request.
    InAppPurchaseController::instance->BuyInAppProduct(6);
    InAppPurchaseController::instance->BuyInAppProduct(-1);
    EXPECT_TRUE(purchasing->purchases.empty());
}

TEST_F(StoreControllerTest, AFailedInitialisationLeavesPricesAndButtonsAsTheSceneHasThem) {
    LoadGame();
    // The failure is reported before any time is stepped, so the store's later look at the system
    // finds it not initialised.
    purchasing->FailInitialize(vex::InitializationFailureReason::PurchasingUnavailable);
    EXPECT_TRUE(vex::Log::Contains("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    StepSeconds(1.1f);
    EXPECT_FALSE(Store()->init);
    EXPECT_EQ(TextOf(Store()->itemPrizes.at(0)), "BUY");
    InAppPurchaseController::instance->BuyProductID("com.tarvek.pack1");
    EXPECT_TRUE(vex::Log::Contains("BuyProductID FAIL. Not initialized."));
    InAppPurchaseController::instance->RestorePurchases();
    EXPECT_TRUE(vex::Log::Contains("RestorePurchases FAIL. Not initialized."));
    // With initialisation done, a restore gets past that first check and stops at the platform
    // check. The expected text includes the platform name the engine reports, so it holds where
    // that is LinuxPlayer.
    purchasing->FinishInitialize(kPrices);
    InAppPurchaseController::instance->RestorePurchases();
    EXPECT_TRUE(vex::Log::Contains("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"));
}

// Builds just the in-app objects instead of loading the game, so a completed purchase finds no
// wallet and must add to the stored count directly: 5 + 500 = 505.
TEST_F(StoreControllerTest, APurchaseWithNoWalletInTheSceneStillRaisesTheStoredGems) {
    Prefs::SetInt(Constants::gemCount, 5);
    vex::GameObject* go = vex::GameObject::Create("InAppSystem");
    go->AddComponent<InAppPurchaseController>();
    go->AddComponent<InAppSystem>();
    Step();
    ASSERT_EQ(CurrencyController::instance, nullptr);
    purchasing->FinishInitialize(kPrices);
    EXPECT_TRUE(purchasing->Complete("com.tarvek.pack2"));
    EXPECT_EQ(Prefs::GetInt(Constants::gemCount), 505);
}

// Both instance pointers are noted before the copy exists. The copy must neither take them over
// nor raise the count of initialisations, which the first object has already brought to 1.
TEST_F(StoreControllerTest, ALaterInAppObjectRemovesItselfAndTheFirstStaysInCharge) {
    LoadGame();
    InAppSystem* first = InAppSystem::instance;
    InAppPurchaseController* controller = InAppPurchaseController::instance;
    ASSERT_NE(first, nullptr);
    vex::GameObject* copy = vex::GameObject::Create("InAppSystem");
    copy->AddComponent<InAppPurchaseController>();
    copy->AddComponent<InAppSystem>();
    Step(2);
    EXPECT_EQ(InAppSystem::instance, first);
    EXPECT_EQ(InAppPurchaseController::instance, controller);
    EXPECT_EQ(purchasing->initializeCount, 1) << "the copy asked the store for nothing";
}

// Walks the badges from two ready packages to one to none: a badge with a number for two, a plain
// one for one, nothing for zero, on the main button and the inner tab.
TEST_F(StoreControllerTest, TheBadgesCountTheReadyPackages) {
    LoadGame();
    StoreController* store = Store();
    bool first = true, second = true;
    // The timers read the two locals by reference, so flipping a flag changes what the next
    // CheckPackageTimers sees. They must not be called after this test body has ended.
    store->packageTimers = {[&] { return first; }, [&] { return second; }};
    store->CheckPackageTimers();
    EXPECT_TRUE(store->notifyObjectWithCount->activeSelf());
    EXPECT_TRUE(store->notifyObjectInnerTabWithCount->activeSelf());
    EXPECT_FALSE(store->notifyObject->activeSelf());
    EXPECT_EQ(store->notifyObjectWithCount->GetComponentInChildren<vex::Text>(true)->text(), "2");
    EXPECT_EQ(store->notifyObjectInnerTabWithCount->GetComponentInChildren<vex::Text>(true)->text(), "2");
    EXPECT_EQ(store->BadgeCount(), 2);
    second = false;
    store->CheckPackageTimers();
    EXPECT_TRUE(store->notifyObject->activeSelf());
    EXPECT_TRUE(store->notifyObjectInnerTab->activeSelf());
    EXPECT_FALSE(store->notifyObjectWithCount->activeSelf());
    EXPECT_FALSE(store->notifyObjectInnerTabWithCount->activeSelf());
    EXPECT_EQ(store->BadgeCount(), 1);
    EXPECT_TRUE(store->notifyAnimationIsActive);
    // The flag is set at once, but the tween is looked for after a short step.
    StepSeconds(0.1f);
    EXPECT_TRUE(vex::Tweens::IsTweening(store->notifyObject->transform())) << "the badge pulses";
    first = false;
    store->CheckPackageTimers();
    EXPECT_FALSE(store->notifyObject->activeSelf());
    EXPECT_FALSE(store->notifyAnimationIsActive);
    EXPECT_EQ(store->BadgeCount(), 0);
}

}  // namespace
}  // namespace vexgame::test
