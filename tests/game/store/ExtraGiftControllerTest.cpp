// The gift bird in the real game scene: when it may come (the period of waves either way from
// the last bird, the one-in-four draw), its crossing in real time from a random side, the
// tap through its tap area that drops coins or gems once, the flight away on game time that
// no tap can stop, and the stored wave of the last bird.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/currency/CoinPool.h"
#include "game/currency/CurrencyController.h"
#include "game/currency/GemPool.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/run/GameDataController.h"
#include "game/store/ExtraGiftController.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// One drop request the gift raised.
struct Drop {
    bool coins = false;
    int amount = 0;
    vex::Vector3 position{};
    bool staticPosition = false;
    // Where the bird was when it dropped it.
    vex::Vector3 birdAt{};
};

class ExtraGiftControllerTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        // The phone's screen, with touches routed as in the game.
        vex::Renderer::InitNull(1080, 1920);
        vex::UiSystem::Reset();
        vex::UiSystem::Install();
        vex::Random::InitState(19);
        coinDrops_ = CoinPool::CoinDropAction.Connect([this](int amount, vex::Vector3 at, bool fixed) {
            drops_.push_back({true, amount, at, fixed, BirdPosition()});
        });
        gemDrops_ = GemPool::GemDropAction.Connect([this](int amount, vex::Vector3 at, bool fixed) {
            drops_.push_back({false, amount, at, fixed, BirdPosition()});
        });
    }
    void TearDown() override {
        coinDrops_.Disconnect();
        gemDrops_.Disconnect();
        vex::Time::SetTimeScale(1);
        GameControllerTest::TearDown();
        vex::UiSystem::Reset();
        vex::UiRenderer::Uninstall();
        vex::Renderer::Shutdown();
        vex::Fonts::Reset();
    }

    // The game scene of a player past the tutorial at `waveIndex`, the last bird stored at
    // `giftWave` (nothing stored when negative).
    ExtraGiftController* LoadWithGift(int waveIndex, int giftWave) {
        SetPlayedBefore();
        Prefs::SetInt(Constants::waveIndex, waveIndex);
        Prefs::SetInt(Constants::lastReachedWave, waveIndex);
        if (giftWave >= 0) Prefs::SetInt(Constants::giftWaveIndex, giftWave);
        GameController* game = LoadGame();
        return game ? game->extraGiftController.Get() : nullptr;
    }
    static vex::Vector3 BirdPosition() {
        GameController* game = GameController::instance;
        ExtraGiftController* gift = game ? game->extraGiftController.Get() : nullptr;
        return gift && gift->characterOrigin ? gift->characterOrigin->position() : vex::Vector3{};
    }
    static void SetWave(int waveIndex) { GameController::instance->waveIndex = waveIndex; }
    // How many of `draws` offers say yes.
    static int ReadyCount(const ExtraGiftController& gift, int draws) {
        int ready = 0;
        for (int i = 0; i < draws; ++i) ready += gift.IsAnyOfferReady();
        return ready;
    }
    static vex::GameObject* TapArea() { return vex::GameObject::Find("ExtraGiftBird"); }
    // The bird's tap area's centre on the screen, as a finger would aim at it.
    static vex::Vector2 BirdOnScreen() { return vex::UiAutomation::Inspect(TapArea()).point; }
    // Sends a bird and waits until it is well inside the screen and can be tapped.
    static void SendAndWaitUntilTappable(ExtraGiftController* gift) {
        gift->SetState(true);
        StepSeconds(ExtraGiftController::kStartDelay + 2.0f);
    }

    std::vector<Drop> drops_;
    vex::Connection coinDrops_, gemDrops_;
};

// ---- when the bird may come ----

TEST_F(ExtraGiftControllerTest, ComesOnlyMoreThanThePeriodAwayFromTheLastBirdEitherWay) {
    ExtraGiftController* gift = LoadWithGift(10, 10);
    ASSERT_NE(gift, nullptr);
    ASSERT_EQ(gift->giftWaveIndex, 10) << "the stored wave is read at start";
    ASSERT_EQ(ExtraGiftController::LevelPeriod(), 5) << "no remote value: the default period";
    struct Case {
        int wave;
        bool mayCome;
    };
    const Case cases[] = {
        {10, false}, {11, false}, {15, false}, {5, false}, {7, false},  // within the period
        {16, true},  {30, true},                                        // far enough ahead
        {4, true},   {0, true},                                         // a run restarted from an earlier wave
    };
    constexpr int kDraws = 800;
    for (const Case& c : cases) {
        SetWave(c.wave);
        const int ready = ReadyCount(*gift, kDraws);
        if (c.mayCome) {
            // One in four of the draws: 200 expected, far from both none and all.
            EXPECT_GT(ready, 150) << "wave " << c.wave;
            EXPECT_LT(ready, 250) << "wave " << c.wave;
        } else {
            EXPECT_EQ(ready, 0) << "wave " << c.wave;
        }
    }
}

TEST_F(ExtraGiftControllerTest, TheRemoteTuningSetsThePeriod) {
    GameDataController* tuning = vex::GameObject::Create("GameDataController")->AddComponent<GameDataController>();
    tuning->gameData.extraGiftLevelPeriod = 2;
    ExtraGiftController* gift = LoadWithGift(10, 10);
    ASSERT_NE(gift, nullptr);
    ASSERT_EQ(ExtraGiftController::LevelPeriod(), 2);
    SetWave(12);
    EXPECT_EQ(ReadyCount(*gift, 200), 0);
    SetWave(13);
    EXPECT_GT(ReadyCount(*gift, 200), 0);
    SetWave(7);
    EXPECT_GT(ReadyCount(*gift, 200), 0);
}

TEST_F(ExtraGiftControllerTest, AnIgnoredBirdStillStartsANewPeriodAndIsRememberedAcrossLaunches) {
    ExtraGiftController* gift = LoadWithGift(6, 0);
    ASSERT_NE(gift, nullptr);
    const int coinsBefore = CurrencyController::instance->targetCoinCount;
    gift->SetState(true);
    EXPECT_EQ(gift->giftWaveIndex, 6);
    EXPECT_EQ(Prefs::GetInt(Constants::giftWaveIndex), 6);
    // Nobody taps: it crosses and is gone, and nothing was paid or dropped.
    StepSeconds(ExtraGiftController::kStartDelay + gift->duration + 0.5f);
    EXPECT_FALSE(gift->birdShown());
    EXPECT_FALSE(TapArea()) << "the tap area went with the bird";
    EXPECT_TRUE(drops_.empty());
    EXPECT_EQ(CurrencyController::instance->targetCoinCount, coinsBefore);
    SetWave(11);
    EXPECT_EQ(ReadyCount(*gift, 400), 0);
    SetWave(12);
    EXPECT_GT(ReadyCount(*gift, 400), 0);

    // The next launch remembers the bird's wave.
    gift = Relaunch(false, false)->extraGiftController.Get();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->giftWaveIndex, 6);
    SetWave(11);
    EXPECT_EQ(ReadyCount(*gift, 400), 0);
}

// ---- the crossing ----

TEST_F(ExtraGiftControllerTest, CrossesFromARandomSideAtTheTopOnRealTimeAndBobs) {
    ExtraGiftController* gift = LoadWithGift(3, 100);
    ASSERT_NE(gift, nullptr);
    vex::Transform* bird = gift->characterOrigin.Get();
    vex::Transform* body = bird->GetChild(0);
    const vex::Camera* camera = gift->mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    const float w = camera->orthographicSize() * camera->aspect();
    std::set<bool> sides;
    for (int flight = 0; flight < 12; ++flight) {
        vex::Time::SetTimeScale(0);  // a panel pauses the game: the bird still flies
        gift->SetState(true);
        EXPECT_TRUE(gift->isActive);
        EXPECT_TRUE(gift->birdShown());
        EXPECT_EQ(gift->packageSprite->sprite(), gift->closedPackageSprite);
        EXPECT_TRUE(vex::Log::Contains("Left Point: 3.375")) << "half of the 6.75-unit-wide view";
        const vex::Vector3 start = bird->position();
        const bool fromRight = start.x > 0;
        sides.insert(fromRight);
        EXPECT_FLOAT_EQ(std::abs(start.x), w - gift->marginX);
        EXPECT_GE(start.y, ExtraGiftController::kMinHeight);
        EXPECT_LE(start.y, ExtraGiftController::kMaxHeight);
        EXPECT_EQ(gift->birdSprite->flipX(), fromRight) << "it faces the way it flies";
        Step();
        EXPECT_EQ(vex::UiAutomation::Inspect(TapArea()).verdict, vex::UiAutomation::Verdict::OffScreen)
            << "out of sight, out of reach";

        StepSeconds(ExtraGiftController::kStartDelay - 0.1f - 1.0f / 60);
        EXPECT_FLOAT_EQ(bird->position().x, start.x) << "it waits before it starts";
        StepSeconds(1.1f);  // a second of the crossing, with the game still paused
        const float x = bird->position().x;
        EXPECT_NEAR(std::abs(x - start.x), 2 * (w - gift->marginX) / gift->duration, 0.05f)
            << "a steady crossing toward the other side";
        EXPECT_TRUE(fromRight ? x < start.x : x > start.x);

        // The body bobs on game time, between its rest and its depth.
        vex::Time::SetTimeScale(1);
        float lowest = 0;
        for (int i = 0; i < 150; ++i) {  // 2.5 s: down and up more than once
            Step();
            lowest = std::min(lowest, body->localPosition().y);
            ASSERT_GE(body->localPosition().y, ExtraGiftController::kBobDepth - 1e-4f);
            ASSERT_LE(body->localPosition().y, 1e-4f);
        }
        EXPECT_LT(lowest, ExtraGiftController::kBobDepth + 0.02f) << "the body bobs down to its depth";

        StepSeconds(gift->duration - 3.5f + 0.2f);
        EXPECT_FALSE(gift->birdShown()) << "arrived at the far side and put away";
        EXPECT_FLOAT_EQ(std::abs(bird->position().x), w - gift->marginX);
        EXPECT_NE(bird->position().x > 0, fromRight);
        EXPECT_GE(bird->position().y, ExtraGiftController::kMinHeight);
        EXPECT_LE(bird->position().y, ExtraGiftController::kMaxHeight);
    }
    EXPECT_EQ(sides.size(), 2u) << "both sides come up";
}

// ---- the tap ----

TEST_F(ExtraGiftControllerTest, ATapDropsTheGiftOnceAndTheBirdFliesUpAndAwayOutOfReach) {
    ExtraGiftController* gift = LoadWithGift(3, 100);
    ASSERT_NE(gift, nullptr);
    SendAndWaitUntilTappable(gift);
    ASSERT_TRUE(vex::UiAutomation::CanPress(TapArea())) << vex::UiAutomation::Inspect(TapArea()).why;
    const vex::Vector3 origin = gift->giftOrigin->position();

    // A finger on the bird.
    vex::Input::Tap(BirdOnScreen());
    Step(2);
    ASSERT_EQ(drops_.size(), 1u);
    EXPECT_EQ(gift->packageSprite->sprite(), gift->openedPackageSprite);
    EXPECT_TRUE(drops_[0].staticPosition);
    EXPECT_NEAR(drops_[0].position.x, origin.x, 0.1f) << "it drops where the package hangs";
    EXPECT_NEAR(drops_[0].position.y, origin.y, 0.25f);
    if (drops_[0].coins)
        EXPECT_EQ(drops_[0].amount, CurrencyController::instance->GetLevelCoinValueForExchangePack(0));
    else
        EXPECT_TRUE(drops_[0].amount >= 5 && drops_[0].amount <= 14) << drops_[0].amount;

    // On its way out nothing reaches it: neither a press nor a finger.
    const vex::UiAutomation::Check check = vex::UiAutomation::Inspect(TapArea());
    EXPECT_FALSE(check.ready());
    EXPECT_FALSE(gift->tapOpen());
    for (int i = 0; i < 6; ++i) {
        vex::UiAutomation::Press(TapArea());
        vex::Input::Tap(BirdOnScreen());
        Step(3);
        gift->CollectGift();
    }
    EXPECT_EQ(drops_.size(), 1u) << "one gift per bird";

    // Up and away above the view, on game time: paused it hangs, then it goes.
    const vex::Vector3 tapped = drops_[0].birdAt;
    vex::Time::SetTimeScale(0);
    StepSeconds(2.0f);
    EXPECT_TRUE(gift->birdShown()) << "the flight away counts game time";
    vex::Time::SetTimeScale(1);
    StepSeconds(ExtraGiftController::kLeaveTime);
    EXPECT_FALSE(gift->birdShown());
    const vex::Vector3 gone = gift->characterOrigin->position();
    EXPECT_FLOAT_EQ(gone.y, gift->mainCamera->orthographicSize() + 2.0f);
    EXPECT_NEAR(std::abs(gone.x - tapped.x), 1.0f, 0.05f);
    EXPECT_EQ(gone.x < tapped.x, gift->birdSprite->flipX()) << "it keeps its direction";

    // The next bird can be tapped again.
    gift->SetState(true);
    StepSeconds(ExtraGiftController::kStartDelay + 2.0f);
    EXPECT_TRUE(vex::UiAutomation::Press(TapArea()));
    EXPECT_EQ(drops_.size(), 2u);
}

TEST_F(ExtraGiftControllerTest, AnOpenPanelCoversTheBird) {
    ExtraGiftController* gift = LoadWithGift(3, 100);
    ASSERT_NE(gift, nullptr);
    SendAndWaitUntilTappable(gift);
    ASSERT_TRUE(vex::UiAutomation::CanPress(TapArea()));
    ASSERT_TRUE(vex::UiAutomation::Press(vex::GameObject::Find("TabButton3"))) << "the store tab opens";
    Step(30);
    const vex::UiAutomation::Check check = vex::UiAutomation::Inspect(TapArea());
    EXPECT_EQ(check.verdict, vex::UiAutomation::Verdict::Covered) << check.why;
    vex::Input::Tap(check.point);
    Step(2);
    EXPECT_TRUE(drops_.empty());
}

TEST_F(ExtraGiftControllerTest, CoinsComeAboutTwoTimesInThreeAndGemsFromFiveToFourteen) {
    ExtraGiftController* gift = LoadWithGift(9, 100);
    ASSERT_NE(gift, nullptr);
    // The pools stay out of it: only the requests are counted.
    vex::GameObject::Find("CoinPool")->SetActive(false);
    vex::GameObject::Find("GemPool")->SetActive(false);
    const int coinValue = CurrencyController::instance->GetLevelCoinValueForExchangePack(0);
    ASSERT_EQ(coinValue, 150) << "wave 9's exchange pack";
    constexpr int kGifts = 1500;
    for (int i = 0; i < kGifts; ++i) {
        gift->SetState(true);
        gift->CollectGift();
        gift->OnAnimationComplete();
    }
    ASSERT_EQ(static_cast<int>(drops_.size()), kGifts);
    int coins = 0;
    std::set<int> gemAmounts;
    for (const Drop& d : drops_) {
        ASSERT_TRUE(d.staticPosition);
        if (d.coins) {
            ++coins;
            ASSERT_EQ(d.amount, coinValue);
        } else {
            gemAmounts.insert(d.amount);
        }
    }
    // 990 expected; three standard deviations are about 55.
    EXPECT_GT(coins, 930);
    EXPECT_LT(coins, 1050);
    EXPECT_EQ(*gemAmounts.begin(), 5);
    EXPECT_EQ(*gemAmounts.rbegin(), 14);
    EXPECT_EQ(gemAmounts.size(), 10u) << "every amount from 5 to 14 comes up";
}

}  // namespace
}  // namespace vexgame::test
