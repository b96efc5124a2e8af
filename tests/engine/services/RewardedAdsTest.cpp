// The simulated rewarded-video network: loads that take their time (or fail) on real time
// and never answer inside the request, the overlay's countdown that alone pays the reward,
// the close button that pays nothing early, the touches the overlay keeps from the game, the
// pause it puts the game in while it plays, and the settings it is configured from.
#include "engine/services/RewardedAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiFixture.h"

namespace vex {
namespace {

// Fixture that owns at most one service and turns each of its signals into a counter, so a test
// can check that something happened, how often, and that it had not happened yet. Nothing resets
// the counters within a test; the expected values are totals since Make.
class RewardedAdsTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        events = MakeEventSystem();
    }
    // Builds the service and hooks up the counters before handing it out, so no signal is missed.
    // The reference points into `ads` and dies with it, on ads.reset() or on another Make.
    SimulatedRewardedAds& Make(float loadSeconds, bool failLoads, float videoSeconds) {
        SimulatedRewardedAds::Options o;
        o.loadSeconds = loadSeconds;
        o.failLoads = failLoads;
        o.videoSeconds = videoSeconds;
        ads = std::make_unique<SimulatedRewardedAds>(o);
        ads->onAdLoaded.Connect([this] { ++loaded; });
        ads->onAdFailedToLoad.Connect([this](const std::string& m) {
            ++failed;
            lastMessage = m;
        });
        ads->onAdOpening.Connect([this] { ++opened; });
        ads->onAdRewarded.Connect([this](const AdReward&) { ++rewarded; });
        ads->onAdClosed.Connect([this] { ++closed; });
        return *ads;
    }
    // Shortcut to a video ready to show: the 0.5 s load is stepped for 0.6 s. A test that needs
    // something to exist during that time has to create it before calling this. The check is an
    // EXPECT because gtest's ASSERT macros only work in functions returning void.
    SimulatedRewardedAds& Loaded(float videoSeconds = 5.0f) {
        SimulatedRewardedAds& a = Make(0.5f, false, videoSeconds);
        a.LoadAd({}, "unit");
        StepSeconds(0.6f);
        EXPECT_TRUE(a.IsLoaded());
        return a;
    }
    static GameObject* Overlay() { return GameObject::Find(SimulatedRewardedAds::kOverlayName); }
    // Gives an empty string when the label is not there, so a comparison in a test fails with a
    // readable message instead of going through a null pointer.
    static std::string Countdown() {
        GameObject* go = GameObject::Find(SimulatedRewardedAds::kCountdownName);
        return go ? go->GetComponent<Text>()->text() : "";
    }
    // Works out to {980, 1820}, well away from {540, 960}, where one test puts the game's own
    // button.
    static Vector2 CloseButtonCentre() { return {1080 - 100, 1920 - 100}; }

    // The service goes first, while the engine still stands: destroying it takes down an overlay
    // left open and lifts its pause, and both need live scenes and a live App.
    void TearDown() override {
        ads.reset();
        UiTest::TearDown();
    }

    EventSystem* events = nullptr;
    std::unique_ptr<SimulatedRewardedAds> ads;
    int loaded = 0, failed = 0, opened = 0, rewarded = 0, closed = 0;
    std::string lastMessage;
};

TEST_F(RewardedAdsTest, ALoadTakesItsTimeOnRealTimeAndNeverAnswersInsideTheRequest) {
    SimulatedRewardedAds& a = Make(1.5f, false, 5.0f);
    Time::SetTimeScale(0);  // a paused game does not hold the network up
    a.LoadAd({}, "unit");
    EXPECT_TRUE(a.IsLoading());
    EXPECT_EQ(loaded, 0);
    // The two steps straddle the 1.5 s load: 1.4 s falls just short, 1.4 + 0.2 = 1.6 s is just
    // past it.
    StepSeconds(1.4f);
    EXPECT_FALSE(a.IsLoaded());
    StepSeconds(0.2f);
    EXPECT_TRUE(a.IsLoaded());
    EXPECT_EQ(loaded, 1);

    a.LoadAd({}, "unit");  // one video at a time
    // Longer than a whole load, so a second load wrongly started here would have finished and made
    // the count 2.
    StepSeconds(2.0f);
    EXPECT_EQ(loaded, 1);
}

TEST_F(RewardedAdsTest, AFailingNetworkAnswersAfterTheLoadTimeSoAnImmediateRetryIsPaced) {
    SimulatedRewardedAds& a = Make(1.5f, true, 5.0f);
    a.onAdFailedToLoad.Connect([&a](const std::string&) { a.LoadAd({}, "unit"); });  // retry at once
    a.LoadAd({}, "unit");
    EXPECT_EQ(failed, 0) << "not inside the request";
    // Failures fall at 1.5 s and 3 s, and the third would come at 4.5 s, so 4 s must show exactly
    // two. A retry answered inside the request would recurse instead.
    StepSeconds(4.0f);
    EXPECT_EQ(failed, 2) << "one failure per load time (at 1.5 s and 3 s)";
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_NE(lastMessage.find("No fill"), std::string::npos) << lastMessage;
}

TEST_F(RewardedAdsTest, ARequestWithoutAnAdUnitFails) {
    // failLoads is off, so the failure can only come from the request itself.
    SimulatedRewardedAds& a = Make(0.2f, false, 5.0f);
    a.LoadAd({}, "");
    StepSeconds(0.3f);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_NE(lastMessage.find("ad unit"), std::string::npos) << lastMessage;
}

TEST_F(RewardedAdsTest, ShowingWithNothingLoadedShowsNothing) {
    SimulatedRewardedAds& a = Make(1.0f, false, 5.0f);
    a.Show();
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(Log::Contains("no video is loaded"));
}

TEST_F(RewardedAdsTest, TheRewardArrivesOnceWhenTheCountdownEndsAndTheCloseButtonEndsTheVideo) {
    SimulatedRewardedAds& a = Loaded(5.0f);
    a.Show();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(a.IsLoaded()) << "a shown video is used up";
    ASSERT_NE(Overlay(), nullptr);
    // The persistent scene is what lets the overlay outlive a scene load, which a later test
    // depends on.
    EXPECT_EQ(Overlay()->scene(), &SceneManager::Persistent());
    EXPECT_EQ(Countdown(), "Reward in 5");

    StepSeconds(4.5f);
    // The label rounds the remaining time up: with 5 - 4.5 = 0.5 s left it still reads 1, so it
    // does not promise the reward before it is paid.
    EXPECT_EQ(Countdown(), "Reward in 1");
    EXPECT_EQ(rewarded, 0);
    // 4.5 + 0.6 = 5.1 s, just past the end of the 5 s video.
    StepSeconds(0.6f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_NE(Countdown().find("Reward earned"), std::string::npos);
    StepSeconds(10.0f);
    EXPECT_EQ(rewarded, 1) << "once";
    EXPECT_TRUE(a.IsShowing()) << "the player closes the video";
    EXPECT_EQ(closed, 0);

    TapAt(CloseButtonCentre());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(a.IsShowing());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(rewarded, 1);
}

TEST_F(RewardedAdsTest, ClosingBeforeTheEndPaysNothing) {
    SimulatedRewardedAds& a = Loaded(5.0f);
    a.Show();
    StepSeconds(4.8f);
    ASSERT_TRUE(UiAutomation::Press(GameObject::Find(SimulatedRewardedAds::kCloseButtonName)));
    EXPECT_EQ(closed, 1);
    // Brings the total to 6.8 s, past the 5 s mark, so a countdown still running after the close
    // would be caught paying.
    StepSeconds(2.0f);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(a.IsShowing());
}

TEST_F(RewardedAdsTest, TheVideoKeepsTheGameUnderItFromBeingTouched) {
    int gameClicks = 0;
    Canvas* game = Canvas::Create("UICanvas");
    MakeButton("Play", game->transform(), {540, 960}, {400, 400}, &gameClicks);
    SimulatedRewardedAds& a = Loaded(5.0f);
    // A control tap: it proves the button can be hit at this spot, without which the unchanged
    // count under the video would prove nothing.
    TapAt({540, 960});
    ASSERT_EQ(gameClicks, 1);

    a.Show();
    TapAt({540, 960});
    EXPECT_EQ(gameClicks, 1) << "the video's backdrop takes the tap";
    TapAt(CloseButtonCentre());
    Step();
    TapAt({540, 960});
    EXPECT_EQ(gameClicks, 2) << "the game takes touches again once the video is gone";
}

TEST_F(RewardedAdsTest, TheVideoPlaysOnWhileTheGameIsPausedAndAcrossASceneLoad) {
    SceneManager::RegisterScene("Next", [] { GameObject::Create("Field"); });
    SimulatedRewardedAds& a = Loaded(3.0f);
    a.Show();
    Time::SetTimeScale(0);
    StepSeconds(1.0f);
    // The scene changes 1 s into a 3 s video. The reward after 2.2 s more needs the countdown to
    // carry on (1 + 2.2 = 3.2 s); one restarted by the load would only have reached 2.2 s.
    SceneManager::LoadSceneNow(0);
    StepSeconds(2.2f);
    EXPECT_EQ(rewarded, 1);
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_TRUE(UiAutomation::Press(GameObject::Find(SimulatedRewardedAds::kCloseButtonName)));
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardedAdsTest, AServiceThatIsGoneLeavesNoOverlayOrDriverBehind) {
    SimulatedRewardedAds& a = Loaded(5.0f);
    a.Show();
    ASSERT_TRUE(App::Get().paused());
    // From here `a` refers to a destroyed object, so the checks below go only through the scene
    // lookup and the App.
    ads.reset();
    StepSeconds(0.1f);
    EXPECT_EQ(GameObject::Find("RewardedAdsNetwork"), nullptr);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(App::Get().paused()) << "the game gets its screen back";
}

// Hears the application going to the background and coming back, and counts the game's
// own (scaled) time through a delayed call, as the game's timers do.
class PauseProbe : public Component {
public:
    std::vector<bool> heard;
    int ticks = 0;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    void Start() override {
        // First tick after 0.5 s, then one every 0.5 s, all in game time.
        Invoke([this] { ++ticks; }, 0.5f, 0.5f);
    }
};

TEST_F(RewardedAdsTest, TheVideoOnScreenPausesTheApplicationSoNoGameTimePassesUntilItIsClosed) {
    PauseProbe* probe = GameObject::Create("Game")->AddComponent<PauseProbe>();
    SimulatedRewardedAds& a = Loaded(3.0f);
    // Loaded steps 0.6 s, enough for the probe's first tick at 0.5 s. The probe therefore has to
    // be added before Loaded is called.
    int ticksBefore = probe->ticks;
    ASSERT_GT(ticksBefore, 0) << "the game's timer runs before the video";
    // Game time is not negative, so -1 left in place shows that the reward never came.
    float heardRewardAt = -1;
    // Captures locals by reference, which is fine only because the single reward is paid during
    // the 8 s step below, while they are still in scope.
    a.onAdRewarded.Connect([&](const AdReward&) {
        heardRewardAt = Time::time();
        EXPECT_TRUE(App::Get().paused()) << "the reward arrives while the video still covers the game";
    });

    a.Show();
    EXPECT_TRUE(App::Get().paused());
    // Checked with no step in between: the pause reaches components before Show returns.
    EXPECT_EQ(probe->heard, std::vector<bool>{true});
    const float gameTime = Time::time();
    const float realTime = Time::unscaledTime();
    StepSeconds(8.0f);  // the countdown runs out and the player lingers on the video
    EXPECT_EQ(rewarded, 1);
    EXPECT_FLOAT_EQ(heardRewardAt, gameTime);
    EXPECT_FLOAT_EQ(Time::time(), gameTime) << "no game time passed behind the video";
    EXPECT_NEAR(Time::unscaledTime() - realTime, 8.0f, 0.05f);
    EXPECT_EQ(probe->ticks, ticksBefore) << "the game's timers stood still";

    TapAt(CloseButtonCentre());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(App::Get().paused());
    EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
    StepSeconds(1.0f);
    EXPECT_NEAR(Time::time() - gameTime, 1.0f, 0.1f) << "the game runs on once the video is closed";
    // The timer keeps its place across the pause: it resumes about 0.6 s into its life and runs to
    // about 1.6 s, passing the ticks at 1.0 s and 1.5 s.
    EXPECT_GE(probe->ticks, ticksBefore + 2);
}

TEST_F(RewardedAdsTest, AVideoClosedEarlyAlsoGivesTheGameBackItsTime) {
    PauseProbe* probe = GameObject::Create("Game")->AddComponent<PauseProbe>();
    SimulatedRewardedAds& a = Loaded(5.0f);
    a.Show();
    StepSeconds(1.0f);
    ASSERT_TRUE(UiAutomation::Press(GameObject::Find(SimulatedRewardedAds::kCloseButtonName)));
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(App::Get().paused());
    EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
}

TEST_F(RewardedAdsTest, AGameAlreadyInTheBackgroundIsNotWokenByTheVideosClose) {
    PauseProbe* probe = GameObject::Create("Game")->AddComponent<PauseProbe>();
    SimulatedRewardedAds& a = Loaded(1.0f);
    // Paused before Show, so the video finds the application already stopped. Closing may undo
    // only a pause the video made itself, and the probe must hear neither a second pause nor a
    // resume.
    App::Get().Pause(true);
    a.Show();
    // The countdown runs to its end even under a pause that is not the video's own.
    StepSeconds(1.5f);
    EXPECT_EQ(rewarded, 1);
    a.CloseVideo();
    EXPECT_TRUE(App::Get().paused());
    EXPECT_EQ(probe->heard, std::vector<bool>{true}) << "only the player's own pause was heard";
    // Undoes the test's own pause, which closing the video rightly left in place.
    App::Get().Pause(false);
}

TEST_F(RewardedAdsTest, ALoadCutShortByAFullResetCanBeAskedForAgain) {
    SimulatedRewardedAds& a = Make(1.0f, false, 5.0f);
    a.LoadAd({}, "unit");
    // The service belongs to the fixture, not to a scene, so it survives the reset with a load
    // under way and nothing left to drive it. The next request must start afresh and not be turned
    // away as a duplicate.
    vextest::ResetEngine();  // every scene goes, the driver with them
    a.LoadAd({}, "unit");
    StepSeconds(1.1f);
    EXPECT_TRUE(a.IsLoaded());
}

TEST_F(RewardedAdsTest, TheSettingsFileConfiguresTheNetworkAndTheAdUnit) {
    // The check for missing warnings below is only meaningful on an empty log, and only after both
    // settings readers have run.
    Log::ClearCapture();
    SimulatedRewardedAds::Options o = SimulatedRewardedAds::OptionsFromSettings();
    EXPECT_FALSE(RewardedAds::AdUnitIdFromSettings().empty());
    EXPECT_FALSE(Log::Contains("Rewarded video")) << "every key is present and well typed";
    EXPECT_GT(o.loadSeconds, 0.0f);
    EXPECT_GT(o.videoSeconds, 0.0f);
    EXPECT_FALSE(o.failLoads) << "the shipped network delivers videos";
}

}  // namespace
}  // namespace vex
