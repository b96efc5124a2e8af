// The rewarded-video front end: the first request a second of game time after the start, the
// ready state that follows the network, show or ask for a video, the reward paid by type
// only when the network says the video was watched, the next request after every close and
// failure, and the single persistent copy.
#include "game/store/AdManager.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/services/RewardedAds.h"
#include "engine/ui/UiAutomation.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/store/StoreController.h"
#include "support/EngineFixture.h"

namespace vexgame {
namespace {

using vex::GameObject;
using vex::Log;
using vex::Prefs;

// Runs the front end against a hand-driven network: nothing loads, fails, pays or closes until a
// test calls FinishLoad, FailLoad, EarnReward or Close on it.
class AdManagerTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        ASSERT_TRUE(Prefs::Open(dir_.path()));
        auto manual = std::make_unique<vex::ManualRewardedAds>();
        // The raw pointer is taken before the move hands ownership to RewardedAds; it stays usable
        // only while that network is installed.
        network = manual.get();
        vex::RewardedAds::Set(std::move(manual));
        StoreController::rewardVideoCount = 0;  // counted per program run
    }
    // The engine goes down first, so the front end, which keeps a pointer to the network, is gone
    // before the network is removed. The null instance proves that it was.
    void TearDown() override {
        EngineTest::TearDown();
        EXPECT_EQ(AdManager::instance, nullptr);
        vex::RewardedAds::Set(nullptr);
        Prefs::Close();
        vex::DataDir::Set(savedDir_);
    }
    // The front end as the splash scene places it, past its first request.
    static AdManager* StartFrontEnd() {
        // The first request falls at 1 s, so one frame plus 1.05 s leaves loadCount at 1 with the
        // video still loading. Tests count their further requests from there.
        GameObject::Create("AdManager")->AddComponent<AdManager>();
        Step();
        StepSeconds(1.05f);
        return AdManager::instance;
    }
    // A game scene with a bare game controller, a run lost and its restart target cached.
    static GameController* LoadLostGame(int targetWaveIndex) {
        // The scene is the first one the test registers, hence index 0 in the load below. Create a
        // store after this call, not before, so that it belongs to the loaded scene.
        vex::SceneManager::RegisterScene("GameScene", [] { GameObject::Create("GameController")->AddComponent<GameController>(); });
        vex::SceneManager::LoadSceneNow(0);
        Step();
        GameController* game = GameController::instance;
        game->cachedTargetWaveIndex = targetWaveIndex;
        // Marks the run as lost once the scene has started. A restart reward must turn this back
        // to 0, which is how the tests tell paid from unpaid.
        Prefs::SetInt(Constants::forceExit, 1);
        return game;
    }
    static StoreController* AddStore() {
        return GameObject::Create("StoreController")->AddComponent<StoreController>();
    }

    vex::ManualRewardedAds* network = nullptr;

private:
    vex::test::TempDir dir_;
    std::string savedDir_;
};

// Three seconds pass at time scale 0 and count for nothing. Then 0.9 s is still short of the
// one-second delay, and 0.2 s more makes 1.1 s and brings the single request.
TEST_F(AdManagerTest, TheFirstVideoIsAskedForOneSecondOfGameTimeAfterTheStart) {
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    Step();
    vex::Time::SetTimeScale(0);
    StepSeconds(3.0f);
    EXPECT_EQ(network->loadCount, 0) << "a paused game holds the first request";
    vex::Time::SetTimeScale(1);
    StepSeconds(0.9f);
    EXPECT_EQ(network->loadCount, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(network->loadCount, 1);
    EXPECT_EQ(network->lastAdUnitId, vex::RewardedAds::AdUnitIdFromSettings());
    // Two empty ids would also compare equal, so the check above needs this one.
    EXPECT_FALSE(network->lastAdUnitId.empty());
    EXPECT_EQ(AdManager::instance->rewardBasedVideo, network);
    EXPECT_TRUE(AdManager::instance->rewardBasedEventHandlersSet);
}

TEST_F(AdManagerTest, ReadyFollowsTheNetworkAndAShownVideoIsUsedUp) {
    AdManager* ads = StartFrontEnd();
    EXPECT_FALSE(ads->RewardedVideoIsReady());
    network->FinishLoad();
    EXPECT_TRUE(ads->RewardedVideoIsReady());

    ads->ShowRewardedVideo();
    EXPECT_TRUE(Log::Contains("Show rewarded loaded"));
    EXPECT_EQ(network->showCount, 1);
    EXPECT_TRUE(network->showing);
    // The video counts as used from the moment it is shown, not from its close, so a second show
    // could not reuse it.
    EXPECT_FALSE(ads->RewardedVideoIsReady());
    EXPECT_EQ(network->loadCount, 1) << "no new request while the video plays";
}

TEST_F(AdManagerTest, ShowingWithoutAVideoAsksForOneAndShowsNothing) {
    AdManager* ads = StartFrontEnd();
    ads->rewardType = 1;
    ads->ShowRewardedVideo();
    EXPECT_TRUE(Log::Contains("ad not loaded"));
    EXPECT_EQ(network->showCount, 0);
    // One request from the start and one from the failed show. The show does not wait for the new
    // video or play it later by itself.
    EXPECT_EQ(network->loadCount, 2);
    EXPECT_EQ(ads->rewardType, 1) << "the caller's reward stays chosen";
}

TEST_F(AdManagerTest, AStoreVideoWatchedToTheEndPaysTheStoreOnce) {
    StoreController* store = AddStore();
    AdManager* ads = StartFrontEnd();
    network->FinishLoad();
    // Type 1 pays the store and type 0 restarts the lost run. The caller chooses before showing,
    // and the choice is read when the reward arrives.
    ads->rewardType = 1;
    ads->ShowRewardedVideo();
    network->EarnReward();
    EXPECT_EQ(store->rewardVideoCount, 1);
    EXPECT_TRUE(Log::Contains("reward"));
    network->Close();
    // Closing after the reward must not pay again: the payment hangs on the reward event alone.
    EXPECT_EQ(store->rewardVideoCount, 1);
    EXPECT_TRUE(Log::Contains("rewarded closed"));
    EXPECT_EQ(network->loadCount, 2) << "the next video is asked for at once";

    // Asking again does not attach the handlers twice.
    ads->RequestAds();
    network->FinishLoad();
    ads->ShowRewardedVideo();
    network->EarnReward();
    // With the handlers attached twice, this one reward would have paid two and the count would be
    // 3.
    EXPECT_EQ(store->rewardVideoCount, 2);
}

TEST_F(AdManagerTest, AGameOverVideoWatchedToTheEndRestartsTheRunInstead) {
    AdManager* ads = StartFrontEnd();
    LoadLostGame(7);
    StoreController* store = AddStore();  // in the game scene
    ASSERT_NE(AdManager::instance, nullptr) << "the front end outlives the scene load";
    network->FinishLoad();
    ads->rewardType = 0;
    ads->ShowRewardedVideo();
    EXPECT_EQ(Prefs::GetInt(Constants::forceExit), 1) << "nothing is paid before the end of the video";

    network->EarnReward();
    EXPECT_EQ(Prefs::GetInt(Constants::forceExit), 0);
    // The restart wave comes from the controller's cachedTargetWaveIndex, set to 7 by
    // LoadLostGame, and is stored for the reloaded scene to read.
    EXPECT_EQ(Prefs::GetInt(Constants::waveIndex), 7);
    // The reward only queues the load. No frame is stepped after it, so the load is still pending
    // here.
    EXPECT_TRUE(vex::SceneManager::HasPendingLoad()) << "the run restarts";
    EXPECT_EQ(store->rewardVideoCount, 0);
}

TEST_F(AdManagerTest, AVideoClosedBeforeTheEndPaysNothingAndTheNextOneIsAskedFor) {
    AdManager* ads = StartFrontEnd();
    LoadLostGame(7);
    StoreController* store = AddStore();  // in the game scene
    network->FinishLoad();
    ads->rewardType = 0;
    ads->ShowRewardedVideo();
    // Close without EarnReward is how the network reports a video that was broken off. The run
    // stays lost, but a new video is requested all the same.
    network->Close();
    EXPECT_EQ(Prefs::GetInt(Constants::forceExit), 1);
    EXPECT_FALSE(vex::SceneManager::HasPendingLoad());
    EXPECT_EQ(network->loadCount, 2);
    EXPECT_EQ(store->rewardVideoCount, 0);
}

// One row of the table: the chosen reward, which receivers exist, and the expected outcome, as the
// store's count and whether a scene load is pending.
struct RewardCase {
    const char* name;
    int rewardType;
    bool withStore;
    bool withGame;
    int storePaid;
    bool restarted;
};

class AdManagerRewardTable : public AdManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdManagerRewardTable, PaysOnlyTheChosenRewardAndOnlyWhenItsReceiverExists) {
    const RewardCase& c = GetParam();
    AdManager* ads = StartFrontEnd();
    if (c.withGame) LoadLostGame(5);
    StoreController* store = c.withStore ? AddStore() : nullptr;
    ads->rewardType = c.rewardType;
    // The reward is raised without loading or showing a video, so the outcome depends only on the
    // type and on which receivers exist.
    network->EarnReward();
    EXPECT_EQ(store ? store->rewardVideoCount : 0, c.storePaid);
    EXPECT_EQ(vex::SceneManager::HasPendingLoad(), c.restarted);
    // The log line comes in every row, even where nobody is there to be paid.
    EXPECT_TRUE(Log::Contains("reward"));
}

// A missing receiver makes the reward lapse; it never falls to the other one. Type 2 pays nobody
// though both exist. The row's name becomes part of the test's name, so it must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rewards, AdManagerRewardTable,
    ::testing::Values(RewardCase{"StoreWithStore", 1, true, true, 1, false},
                      RewardCase{"StoreWithoutStore", 1, false, true, 0, false},
                      RewardCase{"RestartWithGame", 0, true, true, 0, true},
                      RewardCase{"RestartWithoutGame", 0, true, false, 0, false},
                      RewardCase{"UnknownType", 2, true, true, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, AFailedLoadIsRetriedAtOnceEveryTime) {
    AdManager* ads = StartFrontEnd();
    for (int attempt = 1; attempt <= 10; ++attempt) {
        // No frame is stepped in this loop, so the retry has to happen inside the failure
        // callback. The start gives request 1 and each failure adds one, which makes 11 after ten.
        ASSERT_EQ(network->loadCount, attempt);
        network->FailLoad("no fill");
    }
    EXPECT_EQ(network->loadCount, 11) << "no delay and no limit";
    EXPECT_EQ(Log::Count("rewarded fail to load"), 10);
    EXPECT_TRUE(Log::Contains("HandleRewardBasedVideoFailedToLoad event received with message: no fill"));
    EXPECT_FALSE(ads->RewardedVideoIsReady());
    network->FinishLoad();
    EXPECT_TRUE(ads->RewardedVideoIsReady());
}

TEST_F(AdManagerTest, ALaterCopyRemovesItselfAndAsksForNothing) {
    AdManager* first = StartFrontEnd();
    EXPECT_EQ(first->gameObject()->scene(), &vex::SceneManager::Persistent());
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    // Two seconds is longer than the one-second delay, so a second copy that survived would have
    // raised loadCount to 2 by now.
    StepSeconds(2.0f);
    EXPECT_EQ(AdManager::instance, first);
    EXPECT_EQ(network->loadCount, 1);
    int copies = 0;
    vex::SceneManager::ForEachObject([&](GameObject* go) {
        // The comparison adds 1 for each object of that name. The walk has to include the
        // persistent scene, since the surviving copy lives there.
        copies += go->name() == "AdManager";
        return true;
    });
    EXPECT_EQ(copies, 1);
}

// The whole road on the local network: its load, its overlay, its countdown and close button.
class AdManagerOnTheLocalNetworkTest : public AdManagerTest {
protected:
    // The base set-up installs the hand-driven network first and this replaces it, so the
    // inherited pointer is cleared rather than left pointing at the old one.
    void SetUp() override {
        AdManagerTest::SetUp();
        vex::SimulatedRewardedAds::Options o;
        o.loadSeconds = 1.5f;
        o.videoSeconds = 5.0f;
        auto local = std::make_unique<vex::SimulatedRewardedAds>(o);
        simulated = local.get();
        vex::RewardedAds::Set(std::move(local));
        network = nullptr;
    }
    static bool CloseVideo() {
        return vex::UiAutomation::Press(GameObject::Find(vex::SimulatedRewardedAds::kCloseButtonName));
    }
    vex::SimulatedRewardedAds* simulated = nullptr;
};

TEST_F(AdManagerOnTheLocalNetworkTest, ClosingEarlyPaysNothingWatchingToTheEndPaysOnce) {
    StoreController* store = AddStore();
    AdManager* ads = StartFrontEnd();
    EXPECT_FALSE(ads->RewardedVideoIsReady());
    // Requested at 1 s, the video needs 1.5 s and is ready at 2.5 s. The start-up helper stops
    // just past 1 s, so 1.6 s more is enough.
    StepSeconds(1.6f);
    ASSERT_TRUE(ads->RewardedVideoIsReady());

    ads->rewardType = 1;
    ads->ShowRewardedVideo();
    // Four of the five seconds have run, so this close comes before the reward.
    StepSeconds(4.0f);
    ASSERT_TRUE(CloseVideo());
    EXPECT_EQ(store->rewardVideoCount, 0);
    EXPECT_FALSE(ads->RewardedVideoIsReady());
    StepSeconds(1.6f);
    ASSERT_TRUE(ads->RewardedVideoIsReady()) << "the next video loaded after the close";

    // The reward type is not set again: the choice of 1 made for the first video still holds after
    // the close.
    ads->ShowRewardedVideo();
    StepSeconds(5.1f);
    EXPECT_EQ(store->rewardVideoCount, 1) << "paid when the countdown ends, before the close";
    // The overlay stays up after the countdown until it is closed, and waiting there must not pay
    // a second time.
    StepSeconds(3.0f);
    ASSERT_TRUE(CloseVideo());
    EXPECT_EQ(store->rewardVideoCount, 1);
    StepSeconds(1.6f);
    EXPECT_TRUE(ads->RewardedVideoIsReady());
}

TEST_F(AdManagerOnTheLocalNetworkTest, ANetworkThatFailsIsAskedAgainOncePerLoadTime) {
    vex::SimulatedRewardedAds::Options o;
    o.loadSeconds = 1.5f;
    o.failLoads = true;
    // Installed before the front end starts, so that its first request already goes to the failing
    // network.
    vex::RewardedAds::Set(std::make_unique<vex::SimulatedRewardedAds>(o));
    AdManager* ads = StartFrontEnd();  // first request at 1 s
    StepSeconds(4.6f);                 // failures at 2.5 s, 4 s and 5.5 s
    // The clock stands near 5.7 s, after the third failure and well before a fourth at 7 s. The
    // immediate retry is paced by the load time alone.
    EXPECT_EQ(Log::Count("rewarded fail to load"), 3);
    EXPECT_FALSE(ads->RewardedVideoIsReady());
}

}  // namespace
}  // namespace vexgame
