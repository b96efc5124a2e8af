// The rating prompt in the real game scene: asked for 3 seconds after a record at wave 10 (or
// 35), answered through its star and rate buttons as a finger would: the gems it pays (10 at
// wave 10, else 30) and the "RateUs" key stored together, the store page and the
// crash-reporting record only for four or five stars; closing it without rating; the stars'
// pop-in and the unfold on the unscaled clock; the game standing still and the battlefield
// out of reach while it is open; and the presses that must not pay or stop the game twice.
#include "game/store/RateUsController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/CrashReports.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/currency/Coin.h"
#include "game/currency/CoinPool.h"
#include "game/currency/CurrencyController.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/towers/TowerController.h"
#include "game/towers/TowerEditor.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

class RateUsTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        vex::Renderer::InitNull(1080, 1920);
        vex::UiSystem::Reset();
        vex::UiSystem::Install();
        auto opener = std::make_unique<vex::RecordingAddressOpener>();
        opener_ = opener.get();
        vex::AddressOpener::Set(std::move(opener));
        auto crash = std::make_unique<vex::RecordingCrashReports>();
        crash_ = crash.get();
        vex::CrashReports::Set(std::move(crash));
    }
    void TearDown() override {
        GameControllerTest::TearDown();
        vex::CrashReports::Set(nullptr);
        vex::AddressOpener::Set(nullptr);
        vex::UiSystem::Reset();
        vex::UiRenderer::Uninstall();
        vex::Renderer::Shutdown();
        vex::Fonts::Reset();
    }

    // A player past the first boss at wave `waveIndex` with that record, with gems to count.
    static GameController* LoadAt(int waveIndex, int record = -1) {
        SetPlayedBefore();
        Prefs::SetInt(Constants::killedBossCount, 1);  // the second level has 15 waves
        Prefs::SetInt(Constants::waveIndex, waveIndex);
        Prefs::SetInt(Constants::lastReachedWave, record < 0 ? waveIndex : record);
        Prefs::SetInt(Constants::gemCount, 50);
        return LoadGame();
    }
    // Completes wave index 9 for the first time: the record at wave 10, and the prompt open
    // and unfolded 3 seconds later.
    static GameController* RecordAtWaveTen() {
        AddEventManager();
        GameController* game = LoadAt(9);
        game->OnWaveCompleted(false);
        StepSeconds(3.0f);
        EXPECT_FALSE(Prompt(game)->isOpen()) << "not before 3 seconds";
        StepSeconds(1.2f);
        return game;
    }
    // The prompt asked for by the game controller with a record of `wave`, unfolded.
    static GameController* AskAtWave(int wave) {
        AddEventManager();
        GameController* game = LoadAt(5);
        game->lastReachedWave = wave;
        game->RateUsEvent();
        StepSeconds(1.2f);
        return game;
    }
    static RateUsController* Prompt(GameController* game) { return game->rateUsController.Get(); }
    static vex::Transform* Star(int i) { return Find(("RateStar" + std::to_string(i)).c_str())->transform(); }
    static bool Lit(int i) {
        return Star(i)->gameObject()->GetComponent<vex::Image>()->sprite() == vex::Sprites::Get("ui_rate_star");
    }
    // The crash-reporting records a rating sends.
    std::vector<std::string> CustomRecords() const {
        std::vector<std::string> names;
        for (const vex::ServiceRecord& r : crash_->records)
            if (r.kind == "custom" && r.name.rfind("Rate us", 0) == 0) names.push_back(r.name);
        return names;
    }
    static int StoredGems() { return Prefs::GetInt(Constants::gemCount); }

    vex::RecordingAddressOpener* opener_ = nullptr;
    vex::RecordingCrashReports* crash_ = nullptr;
};

TEST_F(RateUsTest, TheRecordAtWaveTenOpensThePromptWithAllFiveStarsLitOfferingTenGems) {
    GameController* game = RecordAtWaveTen();
    RateUsController* prompt = Prompt(game);
    ASSERT_TRUE(prompt->isOpen());
    EXPECT_EQ(prompt->gemValue, 10);
    EXPECT_EQ(Find("GemValue")->GetComponent<vex::Text>()->text(), "+10");
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Lit(i)) << "star " << i;
    for (const char* button : {"RateStar1", "RateStar5", "RateButton", "RateClose"}) EXPECT_TRUE(CanPress(button)) << button;
    const nlohmann::ordered_json dump = prompt->Dump();
    EXPECT_EQ(dump, nlohmann::ordered_json::parse(R"({"open":true,"rateIndex":5,"gemValue":10})"));
}

// A rating through the buttons: which star was tapped, what the record was, what it pays and
// whether the store page opens.
struct Rating {
    const char* name;
    int wave;
    int star;  // 0: the rate button straight away (five stars lit)
    int stars;
    int gems;
    bool opensStore;
};

class RatingTest : public RateUsTest, public ::testing::WithParamInterface<Rating> {};

TEST_P(RatingTest, RatingPaysItsGemsSetsTheKeyAndOpensTheStoreOnlyForFourOrFiveStars) {
    const Rating& r = GetParam();
    GameController* game = r.wave == 10 ? RecordAtWaveTen() : AskAtWave(r.wave);
    ASSERT_TRUE(Prompt(game)->isOpen());
    if (r.star > 0) {
        ASSERT_TRUE(Press(("RateStar" + std::to_string(r.star)).c_str()));
    }
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Lit(i), i <= r.stars) << "star " << i;
    const int before = StoredGems();
    ASSERT_TRUE(Press("RateButton"));

    // Stored at once, before any gem has flown.
    EXPECT_EQ(StoredGems(), before + r.gems);
    EXPECT_EQ(PrefInt(Constants::rateUs), 1);
    if (r.opensStore) {
        EXPECT_EQ(opener_->opened, (std::vector<std::string>{"market://details?id=com.tarvek.vexmoor"}));
        EXPECT_EQ(CustomRecords(), (std::vector<std::string>{"Rate us clicked." + std::to_string(r.stars)}));
    } else {
        EXPECT_TRUE(opener_->opened.empty());
        EXPECT_TRUE(CustomRecords().empty());
    }
    EXPECT_FALSE(Prompt(game)->isOpen());

    // The gems fly to the counter; the balance holds them once, and the game runs again.
    StepSeconds(2.0f);
    EXPECT_EQ(StoredGems(), before + r.gems);
    EXPECT_EQ(CurrencyController::instance->targetGemCount, before + r.gems);
    EXPECT_FALSE(Find("RateUsPanel")) << "the panel has folded away";
    EXPECT_FALSE(Find("RateUsMask"));
    EXPECT_EQ(vex::Time::timeScale(), 1.0f);

    // Rated once, never asked again.
    Prompt(game)->RateUsEvent();
    EXPECT_FALSE(Prompt(game)->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Stars, RatingTest,
                         ::testing::Values(Rating{"TwoStarsAtWaveTen", 10, 2, 2, 10, false},
                                           Rating{"FiveStarsAtWave35", 35, 0, 5, 30, true},
                                           Rating{"FourStarsAtWave35", 35, 4, 4, 30, true},
                                           Rating{"ThreeStarsAtWaveTen", 10, 3, 3, 10, false},
                                           Rating{"OneStarAtWave35", 35, 1, 1, 30, false}),
                         [](const ::testing::TestParamInfo<Rating>& info) { return std::string(info.param.name); });

TEST_F(RateUsTest, ClosingWithoutRatingKeepsTheKeyAndThePromptDoesNotReturnInTheSameRun) {
    GameController* game = RecordAtWaveTen();
    const int before = StoredGems();
    ASSERT_TRUE(Press("RateClose"));
    StepSeconds(1.0f);
    EXPECT_FALSE(Prompt(game)->isOpen());
    EXPECT_EQ(PrefInt(Constants::rateUs), 0);
    EXPECT_EQ(StoredGems(), before);
    EXPECT_TRUE(opener_->opened.empty());
    EXPECT_EQ(vex::Time::timeScale(), 1.0f);

    // Another record in this run: no prompt.
    Prompt(game)->RateUsEvent();
    StepSeconds(1.0f);
    EXPECT_FALSE(Prompt(game)->isOpen());
    EXPECT_FALSE(Find("RateUsPanel"));

    // A later run of the program asks again.
    RateUsController::rateUsFlag = false;  // static state of a program run
    game = Relaunch(false, false);
    game->lastReachedWave = 10;
    game->RateUsEvent();
    EXPECT_TRUE(Prompt(game)->isOpen());
}

TEST_F(RateUsTest, APlayerWhoRatedIsNeverAskedAgain) {
    Prefs::SetInt(Constants::rateUs, 1);
    GameController* game = LoadAt(9);
    game->OnWaveCompleted(false);
    StepSeconds(4.0f);
    EXPECT_FALSE(Prompt(game)->isOpen());
    EXPECT_FALSE(Find("RateUsPanel"));
}

TEST_F(RateUsTest, TheStarsPopInOneAfterAnotherAndThePanelUnfoldsOnTheUnscaledClock) {
    GameController* game = LoadAt(5);
    vex::Time::SetTimeScale(0);  // a still game: only the unscaled clock runs
    game->lastReachedWave = 10;
    game->RateUsEvent();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Star(i)->localScale().x, 0.0f) << "star " << i;
    vex::Transform* panel = Find("RateUsPanel")->transform();
    EXPECT_EQ(panel->localScale().x, 0.0f);
    StepSeconds(0.2f);
    EXPECT_NEAR(panel->localScale().x, panel->localScale().y, 1e-4f) << "unfolded in 0.15 s";
    EXPECT_GT(Star(1)->localScale().x, 0.0f);
    EXPECT_EQ(Star(3)->localScale().x, 0.0f) << "star 3 waits 0.3 s";
    EXPECT_EQ(Star(5)->localScale().x, 0.0f) << "star 5 waits 0.6 s";
    StepSeconds(1.0f);
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(Star(i)->localScale().x, 1.0f, 1e-4f) << "star " << i;
    const vex::Image* mask = Find("RateUsMask")->GetComponent<vex::Image>();
    EXPECT_NEAR(mask->color().a, 0.7f, 1e-4f);
    EXPECT_TRUE(mask->raycastTarget());
}

TEST_F(RateUsTest, WhileOpenTheGameStandsStillAndTapsDoNotReachTheBattlefield) {
    GameController* game = LoadAt(5);
    StepSeconds(1.5f);  // the next wave is armed and counting down
    vex::Time::SetTimeScale(2.0f);  // double speed
    game->lastReachedWave = 10;
    game->RateUsEvent();
    Step(3);
    EXPECT_EQ(vex::Time::timeScale(), 2.0f) << "still running while it unfolds";
    StepSeconds(0.3f);
    EXPECT_EQ(vex::Time::timeScale(), 0.0f);
    const float countdown = game->waveController->waveTimer;
    StepSeconds(5.0f);
    EXPECT_EQ(game->waveController->waveTimer, countdown) << "the wave countdown stands still";

    // A tower placement and a coin lying on the road are out of reach.
    TowerEditor* menu = game->towerController->towerEditor.Get();
    const vex::Vector2 placement = Find("TowerPlacement0")->GetComponent<vex::RectTransform>()->ScreenPosition();
    EXPECT_FALSE(CanPress("TowerPlacement0"));
    CoinPool::CoinDropAction.Invoke(1, {0.0f, 2.5f, 0.0f}, false);
    std::vector<Coin*> coins;
    vex::FindObjectsOfType(coins);
    std::erase_if(coins, [](Coin* c) { return !c->isActive(); });
    ASSERT_FALSE(coins.empty());
    Coin* coin = coins[0];
    auto tapCoin = [coin] {
        const vex::Vector3 s = vex::Camera::main()->WorldToScreenPoint(coin->transform()->position());
        vex::Input::Tap({s.x, s.y});
        Step(2);
    };
    tapCoin();
    EXPECT_FALSE(coin->isCollecting()) << "the tap landed on the dimmer";
    vex::Input::Tap(placement);
    Step(2);
    EXPECT_FALSE(menu->towerEditMenuIsActive);

    // Closed, the game runs at double speed again and the same taps reach the field.
    ASSERT_TRUE(Press("RateClose"));
    EXPECT_EQ(vex::Time::timeScale(), 2.0f);
    StepSeconds(0.3f);  // the panel has folded away from over the road
    tapCoin();
    EXPECT_TRUE(coin->isCollecting());
    StepSeconds(0.5f);
    vex::Input::Tap(placement);
    Step(2);
    EXPECT_TRUE(menu->towerEditMenuIsActive);
}

TEST_F(RateUsTest, ASecondRatePressWhileThePromptFoldsPaysNothingMore) {
    GameController* game = RecordAtWaveTen();
    const int before = StoredGems();
    Prompt(game)->Rate();
    Prompt(game)->Rate();
    StepSeconds(2.0f);
    EXPECT_EQ(StoredGems(), before + 10);
    EXPECT_EQ(CurrencyController::instance->targetGemCount, before + 10);
}

TEST_F(RateUsTest, AClosingDuringTheUnfoldLeavesTheGameRunning) {
    GameController* game = LoadAt(5);
    game->lastReachedWave = 10;
    game->RateUsEvent();
    Step(2);
    game->RateUsEvent();  // a second ask while it opens changes nothing
    Prompt(game)->SetRateUsPanelState(false);
    StepSeconds(1.0f);
    EXPECT_EQ(vex::Time::timeScale(), 1.0f) << "the unfold's end must not stop the game after the close";
    Prompt(game)->SetRateUsPanelState(false);  // a second close gives nothing back twice
    EXPECT_EQ(vex::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace vexgame::test
