// The wallet: buying with the exact balance, spending and gaining (events, stored keys, the
// coin sound), the counters' real-time counting, the exchange-pack values and the
// double-speed button.
#include <sqlite3.h>

#include <climits>
#include <vector>

#include "CurrencyFixture.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiAutomation.h"
#include "game/run/GameController.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// Drives a wallet built on chosen stored balances and compares three views of it: the target
// balance, which changes at once, the displayed count, which runs after it for about half a
// second, and the stored preference. The fixture counts the coin and gem events, so a test can
// tell one announcement from none or two. Balances have to be stored before the scene is built,
// because the wallet reads them while it starts. Tests that look at a counter's text after a
// change first step past the counting time.
class CurrencyControllerTest : public CurrencyTest {
protected:
    void SetUp() override {
        CurrencyTest::SetUp();
        // The events belong to the class, not to a wallet, so they can be connected before a scene
        // exists. The handlers capture this fixture, which is why TearDown disconnects them before
        // the engine is taken down.
        coinEvents_ = CurrencyController::CoinOperation.Connect([this] { ++coinEvents; });
        gemEvents_ = CurrencyController::GemOperation.Connect([this] { ++gemEvents; });
    }
    void TearDown() override {
        coinEvents_.Disconnect();
        gemEvents_.Disconnect();
        CurrencyTest::TearDown();
    }
    // A wallet over stored balances.
    void BuildWith(int coins, int gems) {
        // Both keys go in before BuildScene; written afterwards, they would not be the balances
        // the new wallet starts from.
        Prefs::SetInt(Constants::coinCount, coins);
        Prefs::SetInt(Constants::gemCount, gems);
        BuildScene();
        ASSERT_EQ(CurrencyController::instance, wallet);
    }

    int coinEvents = 0;
    int gemEvents = 0;

private:
    vex::Connection coinEvents_, gemEvents_;
};

TEST_F(CurrencyControllerTest, SetUpReadsTheStoredBalancesIntoTheCounters) {
    BuildWith(12345, 7);
    EXPECT_EQ(wallet->targetCoinCount, 12345);
    EXPECT_EQ(wallet->displayedCoinCount(), 12345);
    EXPECT_EQ(wallet->targetGemCount, 7);
    // The text is cut to one decimal, so 12345 reads 12.3k while the displayed count keeps the
    // exact number.
    EXPECT_EQ(CoinText(), "12.3k");
    EXPECT_EQ(GemText(), "7");
}

TEST_F(CurrencyControllerTest, AnEqualBalanceBuysAndLeavesNothing) {
    BuildWith(120, 0);
    EXPECT_TRUE(wallet->TryToBuy(120));
    EXPECT_EQ(wallet->targetCoinCount, 0);
    // The default of -1 tells a stored zero from a missing key, which a default of 0 would hide.
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount, -1), 0);
    EXPECT_EQ(coinEvents, 1);
    EXPECT_EQ(CoinSounds(), 1) << "spending plays the coin sound";
    // 0.6 s outlasts the half-second count, so the text has settled by the time it is read.
    StepSeconds(0.6f);
    EXPECT_EQ(CoinText(), "0");
}

// A refused purchase must leave no trace: no event, no sound, no stored change, and no counter
// movement even after the counting time has passed.
TEST_F(CurrencyControllerTest, APriceOneAboveTheBalanceChangesNothing) {
    BuildWith(120, 0);
    vex::Log::ClearCapture();
    EXPECT_FALSE(wallet->TryToBuy(121));
    EXPECT_EQ(wallet->targetCoinCount, 120);
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 120);
    EXPECT_EQ(coinEvents, 0);
    EXPECT_EQ(CoinSounds(), 0);
    StepSeconds(0.6f);
    EXPECT_EQ(CoinText(), "120");
    EXPECT_EQ(wallet->displayedCoinCount(), 120);
}

// Every change raises its event and is stored at once; a spending and a zero change play
// the coin sound, a gain does not.
TEST_F(CurrencyControllerTest, EveryChangeIsStoredAndAnnouncedAndOnlySpendingSounds) {
    struct Case {
        bool gem;
        int value;
        bool sound;
    };
    // The cases run on one wallet, so totals carry over: coins go 100, 70, 95 and gems 10, 8, 11,
    // while the sounds add up to 1, 2, 2, 3, 4, 4. Reordering the rows is harmless because the
    // expected totals are computed in the loop.
    const Case cases[] = {{false, 0, true}, {false, -30, true}, {false, 25, false},
                          {true, 0, true},  {true, -2, true},   {true, 3, false}};
    BuildWith(100, 10);
    int coins = 100, gems = 10, sounds = 0, coinRaised = 0, gemRaised = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.gem ? "gems " : "coins ") << c.value);
        if (c.gem) {
            wallet->AddGem(c.value);
            gems += c.value;
            ++gemRaised;
        } else {
            wallet->AddCoin(c.value);
            coins += c.value;
            ++coinRaised;
        }
        sounds += c.sound;
        // Both currencies are checked after each case, so a gem change that leaked into the coins,
        // or raised the coin event, would fail here.
        EXPECT_EQ(wallet->targetCoinCount, coins);
        EXPECT_EQ(wallet->targetGemCount, gems);
        EXPECT_EQ(Prefs::GetInt(Constants::coinCount, -1), coins);
        EXPECT_EQ(Prefs::GetInt(Constants::gemCount, -1), gems);
        EXPECT_EQ(coinEvents, coinRaised);
        EXPECT_EQ(gemEvents, gemRaised);
        EXPECT_EQ(CoinSounds(), sounds);
    }
}

// The coin balance as the database file holds it now, read through a connection of its own.
int StoredCoins() {
    sqlite3* db = nullptr;
    int coins = -1;
    if (sqlite3_open_v2(Prefs::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &row, nullptr) == SQLITE_OK) {
            // SQLITE_STATIC makes SQLite use the characters in place, which works because the
            // constant outlives the statement. The length is given explicitly, so no terminator is
            // needed.
            sqlite3_bind_text(row, 1, Constants::coinCount.data(), static_cast<int>(Constants::coinCount.size()), SQLITE_STATIC);
            if (sqlite3_step(row) == SQLITE_ROW) coins = sqlite3_column_int(row, 0);
        }
        // Finalizing a null statement does nothing, so this also covers a failed prepare.
        sqlite3_finalize(row);
    }
    // SQLite can hand back a handle even when opening fails, so the close stands outside the
    // success branch.
    sqlite3_close(db);
    return coins;
}

TEST_F(CurrencyControllerTest, PickedUpCoinsWaitForTheNextStoredChangeWhilePrizesAndSpendingsAreStoredAtOnce) {
    BuildWith(100, 0);
    // The preference reads 105 at once while the file still holds 100; that gap is what this test
    // is about.
    wallet->AddPickedUpCoin(5);
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 105);
    EXPECT_EQ(wallet->targetCoinCount, 105);
    EXPECT_EQ(coinEvents, 1);
    EXPECT_EQ(StoredCoins(), 100) << "picked-up coins wait for their moment";
    vex::App::Get().Pause(true);
    EXPECT_EQ(StoredCoins(), 105) << "a pause stores them";
    vex::App::Get().Pause(false);

    wallet->AddPickedUpCoin(3);
    EXPECT_EQ(StoredCoins(), 105);
    // 105 stored plus 3 waiting minus 10 spent gives 98, so the purchase carries the waiting coins
    // into the file with it.
    ASSERT_TRUE(wallet->TryToBuy(10));
    EXPECT_EQ(StoredCoins(), 98) << "a purchase is stored at once, with the coins that waited";
    wallet->AddCoin(20);  // a prize
    EXPECT_EQ(StoredCoins(), 118);
    wallet->AddPickedUpCoin(-8);  // nothing picked up spends, but if it did, at once
    EXPECT_EQ(StoredCoins(), 110);

    wallet->AddPickedUpCoin(1);
    vex::App::Get().Quit();
    EXPECT_EQ(StoredCoins(), 111) << "leaving the game stores them";
}

TEST_F(CurrencyControllerTest, AZeroChangeWritesAMissingKey) {
    BuildScene();
    // The key is removed after the scene is built, so its return can only come from the zero
    // change below.
    Prefs::DeleteKey(Constants::coinCount);
    wallet->AddCoin(0);
    EXPECT_TRUE(Prefs::HasKey(Constants::coinCount));
    EXPECT_EQ(coinEvents, 1);
    EXPECT_EQ(CoinSounds(), 1);
}

TEST_F(CurrencyControllerTest, TwoCreditsWithinHalfASecondCountUpToTheirSum) {
    BuildWith(0, 0);
    std::vector<int> shown;
    wallet->AddCoin(100);
    // Twelve frames make 0.2 s, so a frame is a sixtieth of a second and the 27 frames further
    // down make 0.45 s.
    for (int i = 0; i < 12; ++i) {  // 0.2 s
        Step();
        shown.push_back(wallet->displayedCoinCount());
    }
    ASSERT_GT(shown.back(), 0);
    ASSERT_LT(shown.back(), 100);
    wallet->AddCoin(50);
    EXPECT_EQ(wallet->targetCoinCount, 150);
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), 150) << "the stored value is the sum at once";
    for (int i = 0; i < 27; ++i) {  // 0.45 s after the second credit
        Step();
        shown.push_back(wallet->displayedCoinCount());
    }
    // Had the second credit kept the first one's clock, the count would have ended 0.3 s after it
    // and already show 150 here.
    EXPECT_LT(shown.back(), 150) << "the second credit counts for a full half second";
    StepSeconds(0.1f);
    shown.push_back(wallet->displayedCoinCount());
    // Joining the samples from before and after the second credit proves that the counter does not
    // jump back when its target moves.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "frame " << i;
    EXPECT_EQ(shown.back(), 150);
    EXPECT_EQ(CoinText(), "150");
}

TEST_F(CurrencyControllerTest, CountersCountOnRealTimeWhileTheGameIsPaused) {
    BuildWith(0, 0);
    vex::Time::SetTimeScale(0);
    wallet->AddGem(40);
    wallet->AddCoin(2000);
    // A quarter of a second is half the counting time, so the bands sit around the midpoints, 20
    // gems and 1000 coins. A counter on scaled time would still show 0.
    StepSeconds(0.25f);
    EXPECT_GT(wallet->displayedGemCount(), 10);
    EXPECT_LT(wallet->displayedGemCount(), 30);
    EXPECT_GT(wallet->displayedCoinCount(), 500);
    EXPECT_LT(wallet->displayedCoinCount(), 1500);
    StepSeconds(0.3f);
    EXPECT_EQ(GemText(), "40");
    EXPECT_EQ(CoinText(), "2k");
    EXPECT_EQ(vex::Time::timeScale(), 0.0f);
}

TEST_F(CurrencyControllerTest, SpendingAHeldPrizeBeforeItLandsNeverShowsANegativeCount) {
    // 6 gems, then a 7-gem prize still flying when the player spends 10 of the 13.
    BuildWith(0, 6);
    wallet->AddGemHeld(7);
    wallet->AddGem(-10);
    // The held prize is already part of the balance: 6 + 7 - 10 = 3. The counter leaves out the 7
    // still held, and 3 - 7 = -4 is shown as 0.
    EXPECT_EQ(wallet->targetGemCount, 3);
    StepSeconds(0.6f);
    EXPECT_EQ(wallet->displayedGemCount(), 0) << "the counter shows what is left without the prize, never below 0";
    EXPECT_EQ(GemText(), "0");
    wallet->ReleaseHeldGems(7);
    StepSeconds(0.6f);
    EXPECT_EQ(wallet->heldGemCount(), 0);
    EXPECT_EQ(GemText(), "3") << "once the prize lands the counter shows the real balance";
}

TEST_F(CurrencyControllerTest, LargeBalancesCountToTheirExactValueAndStopAtTheLimit) {
    BuildWith(2000000000, 0);
    wallet->AddCoin(7);
    StepSeconds(0.6f);
    // A float near two billion moves in steps of 128 and would lose the 7, so this catches
    // counting done in single precision.
    EXPECT_EQ(wallet->displayedCoinCount(), 2000000007) << "no precision lost on the way";

    // The sum is far beyond what an int holds, so the balance has to stop at INT_MAX instead of
    // overflowing.
    wallet->AddCoin(INT_MAX);
    EXPECT_EQ(wallet->targetCoinCount, INT_MAX) << "a balance never wraps round to negative";
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), INT_MAX);
    StepSeconds(0.6f);
    EXPECT_EQ(wallet->displayedCoinCount(), INT_MAX);
    EXPECT_EQ(CoinText(), "2.1b");
    EXPECT_TRUE(wallet->TryToBuy(INT_MAX));
    EXPECT_EQ(wallet->targetCoinCount, 0);
}

TEST_F(CurrencyControllerTest, ExchangePacksFollowTheWaveInStepsOfThree) {
    BuildScene();
    GameController* game = vex::GameObject::Create("GameController")->AddComponent<GameController>();
    Step();
    ASSERT_EQ(GameController::instance, game);
    struct Row {
        int wave, pack0, pack1, pack2;
    };
    // The rows fit a base of 50 times the wave divided by three, rounded down and at least 1, with
    // packs 1 and 2 worth five and ten times the base. Wave 7 gives 7 / 3 = 2, so 100, 500 and
    // 1000.
    const Row rows[] = {{0, 50, 250, 500}, {1, 50, 250, 500},   {2, 50, 250, 500},   {3, 50, 250, 500},
                        {4, 50, 250, 500}, {5, 50, 250, 500},   {6, 100, 500, 1000}, {7, 100, 500, 1000},
                        {9, 150, 750, 1500}, {30, 500, 2500, 5000}};
    for (const Row& r : rows) {
        game->waveIndex = r.wave;
        EXPECT_EQ(wallet->GetLevelCoinValueForExchangePack(0), r.pack0) << "wave " << r.wave;
        EXPECT_EQ(wallet->GetLevelCoinValueForExchangePack(1), r.pack1) << "wave " << r.wave;
        EXPECT_EQ(wallet->GetLevelCoinValueForExchangePack(2), r.pack2) << "wave " << r.wave;
        EXPECT_EQ(wallet->GetLevelCoinValueForExchangePack(3), r.pack0) << "any other pack gives the base";
    }
}

TEST_F(CurrencyControllerTest, WithoutAGameControllerExchangePacksReadTheStoredWave) {
    Prefs::SetInt(Constants::waveIndex, 7);
    BuildScene();
    ASSERT_EQ(GameController::instance, nullptr);
    // Stored wave 7 has a base of 100, and pack 2 pays ten times that.
    EXPECT_EQ(wallet->GetLevelCoinValueForExchangePack(2), 1000);
}

// Adds the built scene and direct handles to the double-speed button's image and its sparkle, so
// each test starts at normal speed with the scene ready.
class SpeedButtonTest : public CurrencyControllerTest {
protected:
    void SetUp() override {
        CurrencyControllerTest::SetUp();
        BuildScene();
        button = wallet->speedx2Button.Get();
        sparkle = wallet->speedx2ButtonSparkle.Get();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(sparkle, nullptr);
        // If both sprites were the same, the later checks of which one is shown would prove
        // nothing.
        ASSERT_NE(wallet->x2ButtonActiveSprite, wallet->x2ButtonPassiveSprite);
    }
    float SparkleAngle() const { return sparkle->transform()->localEulerAngles().z; }

    vex::Image* button = nullptr;
    vex::GameObject* sparkle = nullptr;
};

TEST_F(SpeedButtonTest, AtNormalSpeedItDoublesTheSpeedAndSpinsTheSparkleOnRealTime) {
    EXPECT_FALSE(sparkle->activeSelf()) << "no sparkle at normal speed";
    ASSERT_TRUE(vex::UiAutomation::Press(vex::GameObject::Find("SpeedX2Button")));
    EXPECT_EQ(vex::Time::timeScale(), 2.0f);
    EXPECT_EQ(button->sprite(), wallet->x2ButtonActiveSprite);
    EXPECT_TRUE(sparkle->activeSelf());
    EXPECT_EQ(LightImpacts(), 1);

    const float start = SparkleAngle();
    StepSeconds(0.5f);
    // On scaled time the sparkle would turn about 200 degrees here at double speed, and not at all
    // in the paused half below.
    EXPECT_NEAR(SparkleAngle() - start, -100.0f, 5.0f) << "200 degrees a second, clockwise";
    vex::Time::SetTimeScale(0);  // a panel pauses the game: the interface keeps its pace
    const float paused = SparkleAngle();
    StepSeconds(0.5f);
    EXPECT_NEAR(SparkleAngle() - paused, -100.0f, 5.0f);
}

TEST_F(SpeedButtonTest, AnyOtherTimeScaleReturnsToNormalSpeed) {
    // Each round ends at normal speed, which the next round's first click relies on to switch to
    // 2.
    for (float scale : {2.0f, 0.0f, 0.5f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        wallet->SpeedX2ButtonClick();  // from 1 to 2: sprite, sparkle and spin on
        ASSERT_EQ(vex::Time::timeScale(), 2.0f);
        // The spin gets time to turn about 40 degrees, so the later check compares an angle
        // reached in mid-turn.
        StepSeconds(0.2f);
        vex::Time::SetTimeScale(scale);
        wallet->SpeedX2ButtonClick();
        EXPECT_EQ(vex::Time::timeScale(), 1.0f);
        EXPECT_EQ(button->sprite(), wallet->x2ButtonPassiveSprite);
        EXPECT_FALSE(sparkle->activeSelf());
        EXPECT_FALSE(vex::Tweens::IsTweening(sparkle->transform())) << "the spin stops where it stands";
        const float stood = SparkleAngle();
        StepSeconds(0.2f);
        EXPECT_EQ(SparkleAngle(), stood);
    }
    // Four rounds of two clicks each, so switching back gives a light impact just as switching on
    // does.
    EXPECT_EQ(LightImpacts(), 8);
}

TEST_F(SpeedButtonTest, GameOverReturnsOnlyAFasterGameToNormalSpeed) {
    wallet->GameOverEvents();
    EXPECT_EQ(vex::Time::timeScale(), 1.0f);
    EXPECT_EQ(LightImpacts(), 0) << "at normal speed game over does nothing";

    // A slowed game is left as it is; unlike a click, game over acts on speeds above normal.
    vex::Time::SetTimeScale(0.5f);
    wallet->GameOverEvents();
    EXPECT_EQ(vex::Time::timeScale(), 0.5f);

    vex::Time::SetTimeScale(1);
    wallet->SpeedX2ButtonClick();
    wallet->GameOverEvents();
    EXPECT_EQ(vex::Time::timeScale(), 1.0f);
    EXPECT_EQ(button->sprite(), wallet->x2ButtonPassiveSprite);
    EXPECT_FALSE(sparkle->activeSelf());
}

}  // namespace
}  // namespace vexgame::test
