// The game-over panel: the checkpoint waves, the three restart choices with their targets,
// barriers and hearts, the once-per-program-run retry, the "ERROR!" case at target 0, the
// buttons responding only once the panel is up, and the relaunch on the panel.
#include <filesystem>
#include <fstream>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/run/GameControllerTestFixture.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

// One row: the wave index lost at, which counts from 0, and the two checkpoints, which are wave
// numbers counting from 1. The panel shows a checkpoint as it stands, while a restart stores one
// less.
struct CheckpointCase {
    int lostWaveIndex;
    int first;
    int nearest;
};

TEST(GameControllerCheckpoints, FirstAndNearestWavesFollowTheTable) {
    // The rows on either side of 10, 50 and 100 pin the steps between bands. The first checkpoint
    // even falls, from 19 at index 49 to 16 at index 50, so the results can't be taken to grow
    // with the lost wave.
    const CheckpointCase cases[] = {
        {0, 1, 0},    {5, 1, 5},     {9, 1, 9},     {10, 2, 8},    {30, 7, 25},     {49, 19, 43},
        {50, 16, 44}, {99, 49, 91},  {100, 50, 95}, {150, 90, 144}, {200, 140, 194},
    };
    for (const CheckpointCase& c : cases) {
        EXPECT_EQ(GameController::GetFirstWaveIndex(c.lostWaveIndex), c.first) << "lost wave index " << c.lostWaveIndex;
        EXPECT_EQ(GameController::GetNearestWaveIndex(c.lostWaveIndex), c.nearest) << "lost wave index " << c.lostWaveIndex;
    }
}

// A run lost at wave index 30 of boss level 0: first checkpoint wave 7, nearest 25.
class GameControllerChoicesTest : public GameControllerTest {
protected:
    static constexpr int kLost = 30;

    // Everything the run reads at its start has to be in place before LoadGame: preferences,
    // barrier record and ad front end. The returned controller belongs to the loaded scene, so
    // don't use it after a restart has reloaded that scene.
    GameController* LoseAtWave(int lostWaveIndex, bool withAds, bool videoLoaded) {
        SetPlayedBefore();
        Prefs::SetInt(Constants::waveIndex, lostWaveIndex);
        Prefs::SetInt(Constants::lastReachedWave, lostWaveIndex);
        WriteBarrierRecord();
        if (withAds) AddAdManager(videoLoaded);
        GameController* game = LoadGame();
        LoseAndShowPanel(game);
        return game;
    }
    // Tells only whether the offer is visible. A visible offer may still refuse a tap, which is
    // what CanPress answers, so tests check both.
    static bool OfferShown() {
        GameController* game = GameController::instance;
        return game && game->returnWithRewardedVideo && game->returnWithRewardedVideo->gameObject()->activeInHierarchy();
    }
};

TEST_F(GameControllerChoicesTest, PanelShowsTheLostWaveAndBothCheckpoints) {
    LoseAtWave(kLost, true, true);
    // The lost index 30 is shown one higher, as wave 31, but the checkpoints 7 and 25 are already
    // wave numbers and are shown unchanged.
    EXPECT_EQ(WaveText("lastReachedWaveBG"), "WAVE 31");
    EXPECT_EQ(WaveText("returnToFirstLevel"), "WAVE 7");
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(WaveText("returnWithRewardedVideo"), "WAVE 25");
    EXPECT_TRUE(CanPress("returnToFirstLevel"));
    EXPECT_TRUE(CanPress("restartLevel"));
    EXPECT_TRUE(CanPress("returnWithRewardedVideo"));
}

struct ChoiceCase {
    const char* button;
    bool paidWithVideo;
    // An index counting from 0, so one below the wave on the button: wave 7 gives 6 and wave 25
    // gives 24. The retry keeps the lost index, 30.
    int targetWaveIndex;
    int heartsAfter;
    // True when the choice drops the barrier record, so the next scene builds a full row.
    bool barriersWhole;
    bool retryUsedUp;
};

// GoogleTest finds this by argument lookup and prints the button name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.button; }

class GameControllerChoiceTable : public GameControllerChoicesTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(GameControllerChoiceTable, RestartsAtItsWaveWithItsBarriersAndHearts) {
    const ChoiceCase& c = GetParam();
    GameController* lost = LoseAtWave(kLost, true, true);
    // The id is copied now because the reload destroys this controller. Comparing ids also avoids
    // being fooled by a new object at the same address.
    const int lostId = lost->GetInstanceID();

    ASSERT_TRUE(Press(c.button));
    if (c.paidWithVideo) {
        // Nothing happens until the video pays out.
        EXPECT_EQ(AdManager::instance->shownCount, 1);
        EXPECT_EQ(AdManager::instance->rewardType, 0);
        EXPECT_FALSE(vex::SceneManager::HasPendingLoad());
        // The lost state stays stored while the video runs; it is cleared only once the reward has
        // led to a restart.
        EXPECT_EQ(PrefInt(Constants::forceExit), 1);
        WatchVideo();
    }
    EXPECT_EQ(PrefInt(Constants::forceExit), 0);
    EXPECT_EQ(PrefInt(Constants::waveIndex), c.targetWaveIndex);
    // The fallback of 3 makes a missing key count as a full set of hearts, while the retry must
    // have stored an explicit 0.
    EXPECT_EQ(PrefInt(Constants::heartCount, 3), c.heartsAfter);
    EXPECT_EQ(BarrierRecordExists(), !c.barriersWhole);
    EXPECT_EQ(GameController::tryAgainFlag, c.retryUsedUp);

    Step();  // the reload happens at the end of the frame...
    Step();  // ...and the new scene starts on the next
    GameController* restarted = GameController::instance;
    ASSERT_NE(restarted, nullptr);
    EXPECT_NE(restarted->GetInstanceID(), lostId);
    EXPECT_EQ(restarted->waveIndex, c.targetWaveIndex);
    EXPECT_FALSE(restarted->gameOverFlag);
    // The castle keeps its hearts in gemCount; the gems the player owns are a separate preference.
    EXPECT_EQ(restarted->baseTower->gemCount, c.heartsAfter);
    EXPECT_FALSE(restarted->gameFinishPanel->activeSelf());
    // The retry finds the row as it was lost (the written record: 40, whole, destroyed, ...);
    // the other choices find it whole.
    std::vector<int> healths;
    for (const auto& barrier : restarted->barrierController->allBarriers) healths.push_back(barrier->health());
    const std::vector<int> asLost = {40, 50, 0, 50, 50, 50}, whole = {50, 50, 50, 50, 50, 50};
    EXPECT_EQ(healths, c.barriersWhole ? whole : asLost);
}

// The button names double as test name suffixes, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(ThreeChoices, GameControllerChoiceTable,
                         ::testing::Values(ChoiceCase{"returnToFirstLevel", false, 6, 3, true, false},
                                           ChoiceCase{"restartLevel", true, 30, 0, false, true},
                                           ChoiceCase{"returnWithRewardedVideo", true, 24, 3, true, false}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(GameControllerChoicesTest, SameWaveRetryCanBePaidOncePerProgramRun) {
    LoseAtWave(kLost, true, true);
    ASSERT_TRUE(Press("restartLevel"));
    WatchVideo();
    Step();

    // Lost again (the retry starts with no heart) with the next video loaded: the retry is
    // not offered again...
    network_->FinishLoad();
    // The controller is looked up again because the paid retry has replaced the one that
    // LoseAtWave returned.
    LoseAndShowPanel(GameController::instance);
    EXPECT_FALSE(CanPress("restartLevel"));
    EXPECT_TRUE(CanPress("returnToFirstLevel"));
    EXPECT_TRUE(CanPress("returnWithRewardedVideo"));
    // ...until the program is started again.
    Relaunch(true, true);
    // The stored loss brings the panel up straight after the relaunch, and these two seconds let
    // its band grow until the buttons respond.
    StepSeconds(2.0f);
    EXPECT_TRUE(CanPress("restartLevel"));
}

TEST_F(GameControllerChoicesTest, VideoOffersRespondExactlyWhileAVideoIsReady) {
    LoseAtWave(kLost, true, false);
    EXPECT_TRUE(CanPress("returnToFirstLevel"));
    EXPECT_FALSE(CanPress("restartLevel"));
    EXPECT_FALSE(CanPress("returnWithRewardedVideo"));
    network_->FinishLoad();  // the video finishes loading while the panel is up
    // One frame is enough for the open panel to notice the loaded video, with no need to show it
    // again.
    Step();
    EXPECT_TRUE(CanPress("restartLevel"));
    EXPECT_TRUE(CanPress("returnWithRewardedVideo"));
}

TEST_F(GameControllerChoicesTest, WithoutAFrontEndOnlyTheFirstCheckpointIsOffered) {
    LoseAtWave(kLost, false, false);
    EXPECT_TRUE(CanPress("returnToFirstLevel"));
    EXPECT_FALSE(CanPress("restartLevel"));
    // The offer depends on the checkpoints alone: 25 is nearer than 7, so it is drawn even though
    // no video can pay for it.
    EXPECT_TRUE(OfferShown());
    EXPECT_FALSE(CanPress("returnWithRewardedVideo"));
}

TEST_F(GameControllerChoicesTest, LostAtWaveZeroOffersWaveOneAndAPaidRetryOnlyLogsError) {
    // Index 0 gives checkpoints 1 and 0. The retry would restart at the lost index itself, which
    // is the target 0 that is refused after the video.
    GameController* game = LoseAtWave(0, true, true);
    EXPECT_EQ(WaveText("lastReachedWaveBG"), "WAVE 1");
    EXPECT_EQ(WaveText("returnToFirstLevel"), "WAVE 1");
    EXPECT_FALSE(OfferShown()) << "nearest (0) is not nearer than first (1)";

    ASSERT_TRUE(Press("restartLevel"));
    WatchVideo();
    EXPECT_TRUE(vex::Log::Contains("ERROR!"));
    // A refused retry doesn't use up the one allowed per program run.
    EXPECT_FALSE(GameController::tryAgainFlag);
    EXPECT_FALSE(vex::SceneManager::HasPendingLoad());
    // Half a second of frames would expose a restart that was merely delayed.
    StepSeconds(0.5f);
    EXPECT_EQ(GameController::instance, game) << "no restart";
    EXPECT_EQ(PrefInt(Constants::forceExit), 1);
    EXPECT_TRUE(game->gameFinishPanel->activeInHierarchy());
    EXPECT_TRUE(CanPress("returnToFirstLevel"));
}

TEST_F(GameControllerChoicesTest, ButtonsRespondOnlyOnceTheBandHasGrown) {
    SetPlayedBefore();
    Prefs::SetInt(Constants::waveIndex, kLost);
    AddAdManager(true);
    GameController* game = LoadGame();
    // Plain Lose is used because LoseAndShowPanel steps 3 seconds, past the moments checked here.
    // The checks fall 1.4, 1.6 and 2.9 seconds after the loss.
    Lose(game);
    StepSeconds(1.4f);
    EXPECT_FALSE(game->gameFinishPanel->activeSelf()) << "the panel waits 1.5 s";
    StepSeconds(0.2f);
    EXPECT_TRUE(game->gameFinishPanel->activeSelf());
    EXPECT_FALSE(CanPress("returnToFirstLevel")) << "touches pass through while the band grows";
    StepSeconds(1.3f);
    EXPECT_TRUE(CanPress("returnToFirstLevel"));
    EXPECT_FLOAT_EQ(game->lastReachedWaveBG->sizeDelta().x, 570.0f);
    EXPECT_FLOAT_EQ(game->gameFinishPanelCanvasGroup->alpha(), 1.0f);
}

TEST_F(GameControllerChoicesTest, RelaunchOnThePanelShowsTheSameChoicesAtOnce) {
    Prefs::SetFloat(Constants::hardness, 2.0f);
    LoseAtWave(kLost, true, true);
    const float hardnessAfterLoss = Prefs::GetFloat(Constants::hardness);
    // A loss takes a quarter off the hardness: 2.0 times 0.75 is 1.5. Applied again on relaunch it
    // would be 1.125, which the later check would catch.
    ASSERT_FLOAT_EQ(hardnessAfterLoss, 1.5f);

    GameController* relaunched = Relaunch(true, true);
    // Counted after the relaunch, so the tap and buzz of the original loss don't matter and only
    // new haptics would change the size.
    const size_t hapticsBefore = haptics_->played.size();
    EXPECT_TRUE(relaunched->gameOverFlag);
    EXPECT_TRUE(relaunched->gameFinishPanel->activeSelf()) << "no 1.5 s wait after a relaunch";
    StepSeconds(1.5f);
    EXPECT_EQ(WaveText("lastReachedWaveBG"), "WAVE 31");
    EXPECT_EQ(WaveText("returnToFirstLevel"), "WAVE 7");
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(WaveText("returnWithRewardedVideo"), "WAVE 25");
    EXPECT_TRUE(CanPress("restartLevel"));
    EXPECT_FLOAT_EQ(Prefs::GetFloat(Constants::hardness), hardnessAfterLoss) << "no second decrement";
    EXPECT_EQ(haptics_->played.size(), hapticsBefore);
    EXPECT_EQ(PrefInt(Constants::heartCount, 3), 3);
    EXPECT_FALSE(Called("WaveController.Activation(false)"));

    ASSERT_TRUE(Press("returnToFirstLevel"));
    Step();
    EXPECT_EQ(GameController::instance->waveIndex, 6);
    // With the flag cleared, another launch would start the run at the checkpoint instead of
    // returning to this panel.
    EXPECT_EQ(PrefInt(Constants::forceExit), 0);
}

}  // namespace
}  // namespace vexgame::test
