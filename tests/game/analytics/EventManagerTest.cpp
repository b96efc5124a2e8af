// The analytics sender: the exact records of every operation in analytics.jsonl, start-up
// and resume, the one-time user properties, the tower-unlock guard, the copy a reload
// builds, and silence when no sender exists.
#include "game/analytics/EventManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/services/Analytics.h"
#include "engine/services/CrashReports.h"
#include "engine/services/SocialEvents.h"
#include "game/run/Constants.h"
#include "support/EngineFixture.h"

namespace vexgame {
namespace {

using vex::GameObject;
using vex::SceneManager;

// One expected journal line.
std::string Rec(const std::string& service, const std::string& kind, const std::string& name,
                const std::string& params = "{}") {
    // The parameters are inserted as ready JSON, without quotes or escaping, and the result is
    // compared as text. Key order and spacing therefore matter as much as the values.
    return R"({"service":")" + service + R"(","kind":")" + kind + R"(","name":")" + name + R"(","params":)" + params + "}";
}
// Shorthands for the three commonest records; other kinds, such as levelEnd, init or userProperty,
// go through Rec directly.
std::string Crash(const std::string& name, const std::string& params = "{}") { return Rec("crash", "custom", name, params); }
std::string Event(const std::string& name, const std::string& params = "{}") { return Rec("analytics", "event", name, params); }
std::string Social(const std::string& name, const std::string& params) { return Rec("social", "event", name, params); }

// Gives each test its own data folder, preferences and service slots, so journals and one-time
// keys cannot leak from one test to the next.
class EventManagerTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data folder is a process-wide setting, so the old one is kept for TearDown to put
        // back.
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
        ResetServices();
        // The registration order sets the build index: LoadSceneNow(0) loads this scene, with a
        // sender, and LoadSceneNow(1) loads the one below, without.
        SceneManager::RegisterScene("GameScene", [] {
            GameObject::Create("EventManager")->AddComponent<EventManager>();
            GameObject::Create("Battlefield");
        });
        SceneManager::RegisterScene("Empty", [] { GameObject::Create("Battlefield"); });
    }
    void TearDown() override {
        // The engine goes down first, while the services, the preferences and the data folder its
        // objects may still use are in place; only then are those reset.
        EngineTest::TearDown();
        ResetServices();
        vex::Prefs::Close();
        vex::DataDir::Set(savedDir_);
    }
    // Clears all three slots, so a recording service installed by one test does not outlive it.
    // With the slots empty, the records of the tests end up in the journal file.
    static void ResetServices() {
        vex::Analytics::Set(nullptr);
        vex::SocialEvents::Set(nullptr);
        vex::CrashReports::Set(nullptr);
    }
    std::string JournalPath() const { return dir_ / "analytics.jsonl"; }
    std::vector<std::string> Journal() const {
        // If the file does not exist, the stream fails to open and the loop ends at once, so a
        // missing journal reads as an empty one. Tests that must tell the two apart check that the
        // file exists.
        std::ifstream in(JournalPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // remove() simply returns false when there is no such file, so clearing twice in a row does no
    // harm.
    void ClearJournal() { std::filesystem::remove(JournalPath()); }
    // Loads the game scene and runs its first frame, then forgets the start-up records.
    EventManager* StartGame() {
        // The load and the first frame produce the init and activate records. Clearing must come
        // after the step, or those records would show up in the first comparison of the test.
        SceneManager::LoadSceneNow(0);
        Step();
        ClearJournal();
        return EventManager::instance;
    }

    vex::test::TempDir dir_;
    std::string savedDir_;
};

TEST_F(EventManagerTest, EveryOperationSendsItsExactRecords) {
    struct Case {
        const char* what;
        std::function<void(EventManager&)> call;
        // The whole journal expected after the call, in the order of sending, not just a selection
        // of its lines.
        std::vector<std::string> lines;
    };
    // Where an operation uses several services, the crash log comes first, then analytics, then
    // social. Some leave services out: the level-up and achievement calls write no crash line, and
    // wave start and the rate action write nothing else. For reward ads the first argument picks
    // the suffix (1 gives TryAgain, 2 gives NearestWave, 0 leaves it empty), the second becomes
    // the level and the third the value, so (1, 77, 37) reports level 77 and value 37.
    const std::vector<Case> cases = {
        {"tutorial begin", [](EventManager& em) { em.TutorialBegin(); },
         {Crash("Tutorial Begin"), Event("tutorial_begin")}},
        {"tutorial completed", [](EventManager& em) { em.TutorialCompleted(); },
         {Crash("Tutorial Completed"), Event("tutorial_complete"),
          Social("fb_mobile_tutorial_completion", R"({"fb_content_type":"FirstTutorial","fb_content_id":"0","fb_success":1})")}},
        {"same-wave retry at wave 37 of the first boss level", [](EventManager& em) { em.RewardAdWatched(1, 37, 37); },
         {Crash("RewardAd Watched : TryAgain"), Event("RewardAd-TryAgain", R"({"level":37,"value":37})"),
          Social("fb_mobile_content_view", R"({"fb_content_type":"RewardAd-TryAgain","fb_level":37,"fb_currency":37})")}},
        {"same-wave retry in the second boss level", [](EventManager& em) { em.RewardAdWatched(1, 77, 37); },
         {Crash("RewardAd Watched : TryAgain"), Event("RewardAd-TryAgain", R"({"level":77,"value":37})"),
          Social("fb_mobile_content_view", R"({"fb_content_type":"RewardAd-TryAgain","fb_level":77,"fb_currency":37})")}},
        {"nearest-wave retry", [](EventManager& em) { em.RewardAdWatched(2, 44, 40); },
         {Crash("RewardAd Watched : NearestWave"), Event("RewardAd-NearestWave", R"({"level":44,"value":40})"),
          Social("fb_mobile_content_view", R"({"fb_content_type":"RewardAd-NearestWave","fb_level":44,"fb_currency":40})")}},
        {"another reward type", [](EventManager& em) { em.RewardAdWatched(0, 5, 5); },
         {Crash("RewardAd Watched : "), Event("RewardAd-", R"({"level":5,"value":5})"),
          Social("fb_mobile_content_view", R"({"fb_content_type":"RewardAd-","fb_level":5,"fb_currency":5})")}},
        {"achievement claimed", [](EventManager& em) { em.SendAchievementClaimLog("KillEnemy_2"); },
         {Event("AchievementClaimed", R"({"achievement_id":"KillEnemy_2","item_id":"KillEnemy_2"})"),
          Social("AchievementClaimed", R"({"fb_description":"KillEnemy_2"})")}},
        {"tower unlocked", [](EventManager& em) { em.SendTowerUnlockLog("Magic"); },
         {Crash("Tower Unlocked ID : Magic"), Event("TowerUnlocked", R"({"item_name":"Magic"})"),
          Social("TowerUnlocked", R"({"TowerType":"Magic"})")}},
        {"tower levelled", [](EventManager& em) { em.SendTowerLevelUpLog("Bombard", 4); },
         {Event("TowerLevelUp", R"({"item_name":"Bombard","level":4})"),
          Social("TowerLevelUp", R"({"TowerType":"Bombard","Level":4})")}},
        {"power-up unlocked", [](EventManager& em) { em.SendPowerUpUnlockLog("Meteor", 12); },
         {Crash("Power Up Unlocked ID : Meteor"), Event("PowerUpUnlocked", R"({"item_name":"Meteor","Wave":12})"),
          Social("PowerUpUnlocked", R"({"PowerUpType":"Meteor","Wave":12})")}},
        {"power-up levelled", [](EventManager& em) { em.SendPowerUpLevelUpLog("Lightning", 3); },
         {Event("PowerUpLevelUp", R"({"item_name":"Lightning","level":3})"),
          Social("PowerUpLevelUp", R"({"PowerUpType":"Lightning","Level":3})")}},
        {"power-up fired", [](EventManager& em) { em.SendPowerUpUsageLog("ArrowRain"); },
         {Crash("Power Up Usage ID : ArrowRain"), Event("PowerUpUsage", R"({"item_name":"ArrowRain"})"),
          Social("PowerUpUsage", R"({"PowerUpType":"ArrowRain"})")}},
        {"record wave", [](EventManager& em) { em.SendWaveCompletedLog(41); },
         {Rec("crash", "levelEnd", "41"), Crash("Wave Completed : 41"), Event("level_up", R"({"level":41})"),
          Social("LevelUp", R"({"Value":41})")}},
        {"second boss killed", [](EventManager& em) { em.SendBossKilledLog(2); },
         {Crash("Boss Killed: 2", R"({"Boss Index":2})"), Event("BossKilled", R"({"level":2,"BossLevel":2})"),
          Social("BossKilled", R"({"BossLevel":2})")}},
        {"game over", [](EventManager& em) { em.SendGameOverLog(57); },
         {Crash("Game Over", R"({"Wave Index":57})"), Event("GameOver", R"({"level":57,"Level":57})"),
          Social("GameOver", R"({"Level":57})")}},
        {"heart lost", [](EventManager& em) { em.SendGemDestroyedLog(8); },
         {Crash("Gem Destroyed", R"({"Wave Index":8})"), Event("GemDestroyed", R"({"level":8,"Level":8})"),
          Social("GemDestroyed", R"({"Level":8})")}},
        {"daily gift", [](EventManager& em) { em.SendDailyRewardLog(3); },
         {Crash("Daily Reward Collected", R"({"Day Index":3})"), Event("DailyRewardCollected", R"({"level":3,"Day":3})"),
          Social("DailyRewardCollected", R"({"Day":3})")}},
        {"purchase", [](EventManager& em) { em.SendInAppLog("com.tarvek.pack3"); },
         {Crash("In App Purchase :com.tarvek.pack3"),
          Event("InApp", R"({"content_type":"com.tarvek.pack3","PackageType":"com.tarvek.pack3"})"),
          Social("InApp", R"({"PackageType":"com.tarvek.pack3"})")}},
        {"gem exchange", [](EventManager& em) { em.SendGemExhanceLog("Coin2", 15); },
         {Crash("Gem Exchange Used", R"({"Exchange Type":"Coin2","Wave Index":15})"),
          Event("GemExhange", R"({"Wave":15,"ExchangeType":"Coin2"})"),
          Social("GemExhange", R"({"Wave":15,"PackageType":"Coin2"})")}},
        {"wave start", [](EventManager& em) { em.SendWaveStartLog(0); }, {Rec("crash", "levelStart", "0")}},
        {"rate action", [](EventManager& em) { em.SendRateUsLog(4); }, {Crash("Rate us clicked.4")}},
    };
    EventManager* em = StartGame();
    ASSERT_NE(em, nullptr);
    // All cases share one sender, so an operation that left state behind could change the records
    // of a later case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the comparison would also see the lines of the case before.
        ClearJournal();
        c.call(*em);
        // Comparing whole vectors catches an extra, missing or reordered record as well as a wrong
        // one.
        EXPECT_EQ(Journal(), c.lines);
    }
}

TEST_F(EventManagerTest, StartInitialisesTheServicesAndAReloadDoesNotRepeatIt) {
    // Loads the scene directly because StartGame would delete the very records this test is about.
    SceneManager::LoadSceneNow(0);
    Step();
    const std::vector<std::string> startUp = {
        Rec("analytics", "init", "second_analytics"),
        Rec("social", "init", "sdk"),
        Rec("social", "activate", "app"),
    };
    EXPECT_EQ(Journal(), startUp);
    EventManager* first = EventManager::instance;

    SceneManager::LoadScene("GameScene");
    // Several frames give the reload time to finish and the second copy time to remove itself.
    Step(3);
    EXPECT_EQ(EventManager::instance, first) << "the copy the reload built destroyed itself";
    // The journal was not cleared before the reload, so equality with the same three lines proves
    // that nothing was added.
    EXPECT_EQ(Journal(), startUp);
    int copies = 0;
    SceneManager::ForEachObject([&](GameObject* go) {
        // The comparison adds 0 or 1 for each object. Counting the components finds a leftover
        // copy that the instance pointer alone would not reveal.
        copies += go->GetComponent<EventManager>() != nullptr;
        return true;
    });
    EXPECT_EQ(copies, 1);
}

TEST_F(EventManagerTest, ReturningFromTheBackgroundReportsAnActivation) {
    StartGame();
    // StartGame has emptied the journal, so any line found here would come from the pause itself.
    vex::App::Get().Pause(true);
    EXPECT_TRUE(Journal().empty()) << "going to the background sends nothing";
    vex::App::Get().Pause(false);
    EXPECT_EQ(Journal(), std::vector<std::string>{Rec("social", "activate", "app")});
}

TEST_F(EventManagerTest, TheActivationWaitsForALateSocialInitialisation) {
    auto social = std::make_unique<vex::RecordingSocialEvents>();
    // Ownership moves into the service slot on the next line; this plain pointer stays usable
    // until the slot is replaced, which happens in TearDown.
    vex::RecordingSocialEvents* raw = social.get();
    // Must be in place before the scene loads, because the sender starts the social service during
    // its first frame.
    vex::SocialEvents::Set(std::move(social));
    SceneManager::LoadSceneNow(0);
    Step();
    // Initialisation has been requested but not finished, so no activation may be recorded yet.
    ASSERT_EQ(raw->records.size(), 1u);
    EXPECT_EQ(raw->records[0].kind, "init");
    // Finishing the initialisation is what releases the activation; no further frame is stepped in
    // between.
    raw->CompleteInit();
    ASSERT_EQ(raw->records.size(), 2u);
    EXPECT_EQ(raw->records[1].kind, "activate");

    vex::App::Get().Pause(true);
    vex::App::Get().Pause(false);
    // Exactly one more record: the resume does not ask for initialisation again.
    ASSERT_EQ(raw->records.size(), 3u);
    EXPECT_EQ(raw->records[2].kind, "activate") << "once initialised, a resume only activates";
}

TEST_F(EventManagerTest, TheBossKillerPropertyIsSentOnlyTheFirstTime) {
    EventManager* em = StartGame();
    em->SendBossKilledLog(1);
    em->SendBossKillerProperty();
    const std::string property = Rec("analytics", "userProperty", "BossKiller", R"({"value":"1"})");
    std::vector<std::string> first = Journal();
    // The kill itself writes three records (crash, analytics, social), so the property is the
    // fourth, at index 3.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[3], property);
    // The stored key is what marks the property as sent, so the guard rests on the preferences
    // rather than on the sender object.
    EXPECT_EQ(vex::Prefs::GetInt(Constants::bossKillerLog), 1);

    ClearJournal();
    em->SendBossKilledLog(2);
    em->SendBossKillerProperty();
    std::vector<std::string> second = Journal();
    // The second kill still writes its three records; the guard holds back only the property.
    EXPECT_EQ(second.size(), 3u);
    EXPECT_EQ(std::count(second.begin(), second.end(), property), 0);
    EXPECT_EQ(second[0], Crash("Boss Killed: 2", R"({"Boss Index":2})"));
}

TEST_F(EventManagerTest, AStoredGuardKeyStopsTheTutorialProperty) {
    EventManager* em = StartGame();
    // Sets the guard by hand before the property was ever sent, to show that the key alone
    // decides.
    vex::Prefs::SetInt(Constants::tutorialCompletedLog, 1);
    em->SendTutorialCompletedProperty();
    EXPECT_TRUE(Journal().empty());
    // With the key gone the property may go out again. The first call sends it and stores the key,
    // so the second adds nothing and the journal holds one line.
    vex::Prefs::DeleteKey(Constants::tutorialCompletedLog);
    em->SendTutorialCompletedProperty();
    em->SendTutorialCompletedProperty();
    EXPECT_EQ(Journal(), std::vector<std::string>{Rec("analytics", "userProperty", "TutorialCompleted", R"({"value":"1"})")});
}

TEST_F(EventManagerTest, AFailingTowerUnlockCallIsRecordedAndTheSocialEventStillGoes) {
    auto analytics = std::make_unique<vex::RecordingAnalytics>();
    // Makes the recording service refuse this one event, which reaches the sender as an exception.
    analytics->failingEvent = "TowerUnlocked";
    vex::Analytics::Set(std::move(analytics));
    EventManager* em = StartGame();
    em->SendTowerUnlockLog("Frozen");
    // The exception record takes the place of the analytics line, and the social event still
    // follows it. The extra parentheses keep the macro from splitting the braced list at its
    // commas.
    EXPECT_EQ(Journal(), (std::vector<std::string>{
                             Crash("Tower Unlocked ID : Frozen"),
                             Rec("crash", "exception", "TowerUnlockAnalyticsException",
                                 R"({"reason":"thrown exception","message":"analytics service refused the event TowerUnlocked"})"),
                             Social("TowerUnlocked", R"({"TowerType":"Frozen"})"),
                         }));
}

TEST_F(EventManagerTest, WithoutASenderNothingIsSent) {
    SceneManager::LoadSceneNow(1);
    Step();
    ASSERT_EQ(EventManager::instance, nullptr);
    // Counting the calls shows that the callback itself was not run, which an empty journal alone
    // would not prove.
    int calls = 0;
    EventManager::IfPresent([&](EventManager& em) {
        ++calls;
        em.SendGameOverLog(3);
    });
    EXPECT_EQ(calls, 0);
    // The file must not exist at all, which also rules out start-up records from this scene.
    EXPECT_FALSE(std::filesystem::exists(JournalPath()));

    // A sender that went away is no sender either.
    SceneManager::LoadSceneNow(0);
    Step();
    // Destroys the object within this call, so IfPresent is tried with no frame in between.
    vex::DestroyImmediate(EventManager::instance->gameObject());
    // Start-up wrote to the journal, so it has to go before its absence can prove anything.
    ClearJournal();
    EventManager::IfPresent([](EventManager& em) { em.SendGameOverLog(3); });
    EXPECT_FALSE(std::filesystem::exists(JournalPath()));
}

}  // namespace
}  // namespace vexgame
