// The start of a run (tutorial, pending boss prize, the 1-second delay in real time), wave
// completion for a normal wave, a record wave and the boss wave, and the difficulty rules.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "game/audio/SoundAndMusicPrefab.h"
#include "game/enemies/WaveController.h"
#include "game/store/ExtraGiftController.h"
#include "game/store/RateUsController.h"
#include "engine/ui/EventSystem.h"
#include "game/defences/BossSystem.h"
#include "engine/ui/Image.h"
#include "game/defences/TemplateSystem.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/towers/TowerController.h"
#include "game/ui/UIPanelController.h"

namespace vexgame::test {
namespace {

using vex::Prefs;

class GameControllerWavesTest : public GameControllerTest {
protected:
    void TearDown() override {
        GameControllerTest::TearDown();
        vex::Audio::Shutdown();
    }
    // The persistent audio facade on the silent, recording backend. Made before the test's
    // keys, since its set-up writes the first-run defaults.
    static void AddAudio() {
        vex::Audio::Init(true);
        SoundAndMusicPrefab();
    }
    // How many times the wave-complete effect (clip "level_up") started.
    static int WaveSounds() {
        int n = 0;
        for (const vex::AudioEvent& e : vex::Audio::recorder()->events())
            n += e.kind == vex::AudioEventKind::Play && e.clip == "level_up";
        return n;
    }
    static GameController* LoadAt(int waveIndex, int lastReachedWave, int killedBosses = 0) {
        SetPlayedBefore();
        Prefs::SetInt(Constants::waveIndex, waveIndex);
        Prefs::SetInt(Constants::lastReachedWave, lastReachedWave);
        Prefs::SetInt(Constants::killedBossCount, killedBosses);
        return LoadGame();
    }
    static UIPanelController::LevelComplete Popup() {
        return GameController::instance->uiPanelController->lastLevelComplete;
    }
    static int Count(const std::string& call) {
        int n = 0;
        for (const std::string& c : FirstShapeCalls()) n += c == call;
        return n;
    }
};

// ---- the start of the run ----

TEST_F(GameControllerWavesTest, FirstLaunchStartsTheTutorialAndNoWave) {
    GameController* game = LoadGame();
    EXPECT_NE(Find("TutorialCanvas"), nullptr) << "the tutorial's overlay is up";
    StepSeconds(3.0f);
    EXPECT_FALSE(Armed());
    game->TutorialCompleted();
    EXPECT_TRUE(ArmedAs(false));
}

TEST_F(GameControllerWavesTest, WaveIsArmedAfterOneSecondOfRealTimeEvenWhilePaused) {
    LoadAt(0, 0);
    vex::Time::SetTimeScale(0);
    StepSeconds(0.9f);
    EXPECT_FALSE(Armed());
    StepSeconds(0.2f);
    EXPECT_TRUE(ArmedAs(false));
    EXPECT_EQ(Find("TutorialCanvas"), nullptr) << "no tutorial";
}

TEST_F(GameControllerWavesTest, StartingOnTheBossWaveArmsItAsTheBoss) {
    LoadAt(9, 9);  // boss level 0 has 10 waves
    StepSeconds(1.1f);
    EXPECT_TRUE(ArmedAs(true));
}

TEST_F(GameControllerWavesTest, PendingBossPrizeArmsNothing) {
    Prefs::SetInt(Constants::bossKilled, 1);
    LoadAt(0, 0, 1);
    StepSeconds(3.0f);
    EXPECT_FALSE(Armed());
    EXPECT_FALSE(Armed());
}

TEST_F(GameControllerWavesTest, SetUpReadsTheBossLevelAndDressesIt) {
    Prefs::SetFloat(Constants::hardness, 1.3f);
    GameController* game = LoadAt(7, 12, 2);
    EXPECT_EQ(game->bossIndex, 2);
    EXPECT_EQ(game->waveIndex, 7);
    EXPECT_EQ(game->lastReachedWave, 12);
    EXPECT_FLOAT_EQ(game->hardness, 1.3f);
    EXPECT_EQ(game->templateSystem->bossIndex, 2) << "the template follows the boss level";
    EXPECT_EQ(game->templateSystem->templateIndex, 2);
    EXPECT_TRUE(vex::GameObject::Find("Barriers_2")) << "its barrier row stands";
    // The wave-completed popup shows boss level 2's picture.
    vex::Image* picture = game->templateSystem->bossImageOnLevelCompletePanel.Get();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->gameObject()->name(), "BossIcon");
    EXPECT_EQ(picture->sprite(), game->templateSystem->BossImageFor(2));
    EXPECT_EQ(game->bossSystem->GetRealWaveIndex(), 10 + 15 + 7);
}

// ---- completed waves ----

TEST_F(GameControllerWavesTest, RecordWaveAdvancesCountsPlaysAndShowsTheRecordPopup) {
    AddAudio();
    GameController* game = LoadAt(4, 4);
    int records = 0;
    vex::Connection heard = GameController::NewRecord.Connect([&records] { ++records; });
    const int waveRecordBefore = game->waveRecord;

    game->OnWaveCompleted(false);
    heard.Disconnect();
    EXPECT_EQ(game->waveIndex, 5);
    EXPECT_EQ(PrefInt(Constants::waveIndex), 5);
    EXPECT_EQ(PrefInt(Constants::lastReachedWave), 5);
    EXPECT_EQ(records, 1);
    EXPECT_EQ(Popup().lastReachedWave, 5);
    EXPECT_EQ(Popup().bossLevelIndex, 10);
    EXPECT_TRUE(Popup().withNewRecord);
    EXPECT_EQ(WaveSounds(), 1);
    EXPECT_EQ(PrefInt(Constants::waveRecord), waveRecordBefore + 1);
    EXPECT_TRUE(vex::Log::Contains("Send Wave Record: " + std::to_string(waveRecordBefore + 1)));
    EXPECT_TRUE(ArmedAs(false));
}

TEST_F(GameControllerWavesTest, ReplayedWaveBelowTheRecordIsQuiet) {
    AddAudio();
    Prefs::SetInt(Constants::waveRecord, 7);
    GameController* game = LoadAt(2, 9);
    int records = 0;
    vex::Connection heard = GameController::NewRecord.Connect([&records] { ++records; });

    game->OnWaveCompleted(false);
    heard.Disconnect();
    EXPECT_EQ(PrefInt(Constants::waveIndex), 3);
    EXPECT_EQ(PrefInt(Constants::lastReachedWave), 9);
    EXPECT_EQ(records, 0);
    EXPECT_EQ(Popup().lastReachedWave, 3);
    EXPECT_FALSE(Popup().withNewRecord);
    EXPECT_EQ(WaveSounds(), 0);
    EXPECT_EQ(PrefInt(Constants::waveRecord), 7);
    EXPECT_TRUE(ArmedAs(false));
}

TEST_F(GameControllerWavesTest, RecordAtWaveTenAsksForARatingThreeSecondsLater) {
    GameController* game = LoadAt(9, 9, 1);
    game->OnWaveCompleted(false);
    EXPECT_EQ(game->lastReachedWave, 10);
    vex::Time::SetTimeScale(0);  // real time
    StepSeconds(2.9f);
    EXPECT_FALSE(game->rateUsController->isOpen());
    StepSeconds(0.2f);
    EXPECT_TRUE(game->rateUsController->isOpen());
    EXPECT_EQ(game->rateUsController->gemValue, 10);
}

TEST_F(GameControllerWavesTest, ReplayingWaveTenAsksForNoRating) {
    GameController* game = LoadAt(9, 12, 1);
    game->OnWaveCompleted(false);
    StepSeconds(4.0f);
    EXPECT_FALSE(game->rateUsController->isOpen());
}

TEST_F(GameControllerWavesTest, WaveBeforeTheBossArmsTheBossWaveAndMaySendTheGiftBird) {
    // The last bird came long ago, so after this wave one comes one time in four: over a few
    // seeded runs of the same wave both outcomes show, and a bird that comes is stored at
    // the new wave index.
    bool sent = false, notSent = false;
    for (uint64_t seed = 1; seed <= 40 && !(sent && notSent); ++seed) {
        vex::Random::InitState(seed);
        Prefs::SetInt(Constants::giftWaveIndex, 0);
        GameController* game = LoadAt(8, 8);
        ASSERT_NE(game, nullptr);
        game->OnWaveCompleted(false);
        EXPECT_EQ(game->waveIndex, 9);
        EXPECT_TRUE(ArmedAs(true)) << "the next wave is the boss wave";
        ExtraGiftController* gift = game->extraGiftController.Get();
        ASSERT_NE(gift, nullptr);
        if (gift->birdShown()) {
            sent = true;
            EXPECT_EQ(Prefs::GetInt(Constants::giftWaveIndex), 9);
            EXPECT_TRUE(gift->isActive);
        } else {
            notSent = true;
            EXPECT_EQ(Prefs::GetInt(Constants::giftWaveIndex), 0);
        }
    }
    EXPECT_TRUE(sent && notSent);
}

TEST_F(GameControllerWavesTest, NoGiftBirdWithinThePeriodOfTheLastOne) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        vex::Random::InitState(seed);
        Prefs::SetInt(Constants::giftWaveIndex, 4);
        GameController* game = LoadAt(8, 8);
        ASSERT_NE(game, nullptr);
        game->OnWaveCompleted(false);
        EXPECT_FALSE(game->extraGiftController->birdShown()) << "wave 9 lies 5 waves from 4";
        EXPECT_EQ(Prefs::GetInt(Constants::giftWaveIndex), 4);
    }
}

TEST_F(GameControllerWavesTest, BossWaveBooksTheKillAndRestartsTheNextLevelAfterTwoAndAHalfSeconds) {
    AddAudio();
    AddEventManager();
    Prefs::SetInt(Constants::heartCount, 1);
    WriteBarrierRecord();
    WriteCoolingPowerUpRecord();
    GameController* game = LoadAt(9, 9);
    StepSeconds(1.1f);  // the boss wave is armed
    const int lostId = game->GetInstanceID();
    const int waveRecordBefore = game->waveRecord;

    game->OnWaveCompleted(true);
    EXPECT_EQ(PrefInt(Constants::bossKilled), 1);
    EXPECT_EQ(PrefInt(Constants::killedBossCount), 1);
    EXPECT_EQ(PrefInt(Constants::coinCount), 150) << "boss level 1's starting coins";
    EXPECT_EQ(PrefInt(Constants::waveIndex), 0);
    EXPECT_EQ(PrefInt(Constants::lastReachedWave), 0);
    EXPECT_EQ(PrefInt(Constants::heartCount), 3);
    EXPECT_FALSE(BarrierRecordExists());
    EXPECT_EQ(PrefInt(Constants::waveRecord), waveRecordBefore + 1);
    EXPECT_EQ(WaveSounds(), 1);
    EXPECT_TRUE(Called("AchivementController.KillTheBoss(1)"));
    ASSERT_TRUE(game->bossSystem->eventSystem);
    EXPECT_FALSE(game->bossSystem->eventSystem->enabled()) << "the boss's death effect switched the input off";
    const vex::ServiceRecord* killed = AnalyticsRecord("BossKilled");
    ASSERT_NE(killed, nullptr);
    EXPECT_NE(AnalyticsRecord("BossKiller"), nullptr) << "the first boss kill ever";
    EXPECT_EQ(PrefInt(Constants::bossKillerLog), 1);

    vex::Log::ClearCapture();
    StepSeconds(2.4f);
    EXPECT_EQ(GameController::instance->GetInstanceID(), lostId);
    StepSeconds(0.2f);
    ASSERT_NE(GameController::instance, nullptr);
    EXPECT_NE(GameController::instance->GetInstanceID(), lostId) << "the scene was reloaded";
    const std::vector<std::string> expected = {
        "TowerController.ResetTowerDatas()",
        "AchivementController.SaveAchivementDatas()", "BarrierController.SaveBarrierDatas(true)",
        "PowerUpController.SavePowerUpDatas()",      "TowerController.SaveTowerLevelDatas()",
    };
    std::vector<std::string> calls = FirstShapeCalls();
    ASSERT_GE(calls.size(), expected.size());
    calls.resize(expected.size());
    EXPECT_EQ(calls, expected);
    // The cooldowns were reset before the save: the meteor comes back ready.
    std::ifstream powerUps(dir_ / "PowerUpDatas.json");
    const nlohmann::json record = nlohmann::json::parse(powerUps);
    EXPECT_EQ(record["allPowerUpDatas"][0]["powerUpCooldown"].get<float>(), 0.0f);

    // The new boss level waits for its prize panel.
    EXPECT_EQ(GameController::instance->bossIndex, 1);
    EXPECT_EQ(GameController::instance->waveIndex, 0);
    StepSeconds(2.0f);
    EXPECT_FALSE(Armed());
}

TEST_F(GameControllerWavesTest, BossKillRestartsEvenWhenNoTowerControllerListens) {
    GameController* game = LoadAt(9, 9);
    const int lostId = game->GetInstanceID();
    game->towerController->SetEnabled(false);
    ASSERT_FALSE(GameController::BossKilled.HasListeners());
    game->OnWaveCompleted(true);
    StepSeconds(2.6f);
    ASSERT_NE(GameController::instance, nullptr);
    EXPECT_NE(GameController::instance->GetInstanceID(), lostId);
}

TEST_F(GameControllerWavesTest, SecondBossKillSendsNoSecondUserProperty) {
    AddEventManager();
    Prefs::SetInt(Constants::bossKillerLog, 1);
    GameController* game = LoadAt(14, 14, 1);  // boss level 1 has 15 waves
    game->OnWaveCompleted(true);
    const vex::ServiceRecord* killed = AnalyticsRecord("BossKilled");
    ASSERT_NE(killed, nullptr);
    ASSERT_FALSE(killed->params.empty());
    EXPECT_EQ(std::get<int64_t>(killed->params.front().value), 2) << "the 1-based number of the boss";
    EXPECT_EQ(AnalyticsRecord("BossKiller"), nullptr);
}

// ---- difficulty ----

struct HardnessCase {
    int killedBosses;
    float stored;
    int waves;
    float expected;
};

TEST_F(GameControllerWavesTest, HardnessRisesPerWaveOnlyFromBossLevelOne) {
    const HardnessCase cases[] = {
        {0, 1.3f, 3, 1.3f},
        {1, 1.0f, 3, 1.045f},
        {2, 1.2f, 1, 1.215f},
    };
    for (const HardnessCase& c : cases) {
        SCOPED_TRACE(c.killedBosses);
        vextest::ResetEngine();
        Prefs::DeleteAll();
        Prefs::SetFloat(Constants::hardness, c.stored);
        GameController* game = LoadAt(0, 0, c.killedBosses);
        for (int i = 0; i < c.waves; ++i) game->OnWaveCompleted(false);
        EXPECT_NEAR(game->hardness, c.expected, 1e-5f);
        EXPECT_NEAR(Prefs::GetFloat(Constants::hardness), c.expected, 1e-5f);
    }
}

TEST_F(GameControllerWavesTest, LossTakesAQuarterOffButNeverGoesBelowOne) {
    const float cases[][2] = {{1.2f, 1.0f}, {2.0f, 1.5f}, {1.0f, 1.0f}, {1.4f, 1.05f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        vextest::ResetEngine();
        Prefs::DeleteAll();
        Prefs::SetFloat(Constants::hardness, c[0]);
        GameController* game = LoadAt(3, 3);
        Lose(game);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(Constants::hardness), c[1]);
    }
}

}  // namespace
}  // namespace vexgame::test
