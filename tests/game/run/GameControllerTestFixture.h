#pragma once
// The game controller's tests: a fresh engine (tweens stepped by the frame loop), preferences
// and records in a temporary data folder, recording doubles for haptics and analytics, the
// real "GameScene" (with its first-shape collaborators), and helpers that lose a run, read
// the first shapes' calls in order and press the game-over panel's buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Prefs.h"
#include "engine/io/TempDir.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Purchasing.h"
#include "engine/services/RewardedAds.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/analytics/EventManager.h"
#include "game/defences/BaseTower.h"
#include "game/enemies/WaveController.h"
#include "game/ui/UIPanelController.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/scenes/GameScene.h"
#include "game/store/AdManager.h"
#include "game/store/RateUsController.h"
#include "game/store/StoreController.h"
#include "support/AchievementReports.h"
#include "support/EngineFixture.h"

namespace vexgame::test {

class GameControllerTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();  // a fresh engine that steps tweens through the frame loop
        savedDir_ = vex::DataDir::Get();
        vex::DataDir::Set(dir_.path());
        ASSERT_TRUE(vex::Prefs::Open(dir_.path()));
        auto haptics = std::make_unique<vex::RecordingHaptics>();
        haptics_ = haptics.get();
        vex::Haptics::Set(std::move(haptics));
        auto analytics = std::make_unique<vex::RecordingAnalytics>();
        analytics_ = analytics.get();
        vex::Analytics::Set(std::move(analytics));
        GameController::tryAgainFlag = false;  // a new program run
        StoreController::rewardVideoCount = 0;  // counted per program run
        RateUsController::rateUsFlag = false;  // answered at most once per program run
    }
    void TearDown() override {
        EngineTest::TearDown();
        vex::Tweens::KillAll();
        vex::Haptics::Set(std::make_unique<vex::DesktopHaptics>());
        vex::Analytics::Set(std::make_unique<vex::LocalAnalytics>());
        vex::RewardedAds::Set(nullptr);
        vex::Purchasing::Set(nullptr);
        vex::Prefs::Close();
        vex::DataDir::Set(savedDir_);
        GameController::tryAgainFlag = false;
        EXPECT_EQ(GameController::instance, nullptr) << "unloading the scene clears the controller";
    }

    // Keys of a player who finished the tutorial, so the run arms waves.
    static void SetPlayedBefore() { vex::Prefs::SetInt(Constants::firstTutorialCompleted, 1); }

    // The persistent rewarded-video front end on a network the test drives, with a video
    // loaded or not.
    AdManager* AddAdManager(bool videoLoaded) {
        auto network = std::make_unique<vex::ManualRewardedAds>();
        network_ = network.get();
        vex::RewardedAds::Set(std::move(network));
        AdManager* ads = vex::GameObject::Create("AdManager")->AddComponent<AdManager>();
        ads->RequestAds();  // at once rather than a second into the run
        if (videoLoaded) network_->FinishLoad();
        return ads;
    }
    // The player watches the video to its end and closes it.
    void WatchVideo() {
        ASSERT_NE(network_, nullptr);
        network_->EarnReward();
        network_->Close();
    }
    static EventManager* AddEventManager() {
        return vex::GameObject::Create("EventManager")->AddComponent<EventManager>();
    }

    // Registers and loads the game scene, then runs its first frame (the Starts).
    static GameController* LoadGame() {
        if (vex::SceneManager::BuildIndexOf(kGameSceneName) < 0) RegisterGameScene();
        vex::SceneManager::LoadSceneNow(vex::SceneManager::BuildIndexOf(kGameSceneName));
        Step();
        // The game and wave controllers' reports to the achievements, as log lines.
        static vextest::AchievementReports reports;
        reports.Listen(AchivementController::instance, {"WaveComplete", "KillTheBoss", "KillEnemy"});
        return GameController::instance;
    }
    // Closes the program and starts it again on the same data folder: every scene and
    // persistent object goes, static state of a program run is cleared.
    GameController* Relaunch(bool withAds, bool adLoaded) {
        vextest::ResetEngine();
        vex::Prefs::Close();
        EXPECT_TRUE(vex::Prefs::Open(dir_.path()));
        vex::Tweens::KillAll();
        vex::App::Get().AddTweenHook([](float scaled, float unscaled) { vex::Tweens::Update(scaled, unscaled); });
        GameController::tryAgainFlag = false;
        if (withAds) AddAdManager(adLoaded);
        return LoadGame();
    }

    // Whether the next wave is armed (its countdown runs), and whether as the boss wave.
    static bool Armed() {
        GameController* g = GameController::instance;
        return g && g->waveController && g->waveController->isActive;
    }
    static bool ArmedAs(bool boss) { return Armed() && GameController::instance->waveController->bossMode == boss; }
    // Loses the run now: the castle has no heart left and an enemy reaches it.
    static void Lose(GameController* game) {
        game->baseTower->gemCount = 0;
        game->SetDamage(1, nullptr);
    }
    // Loses and waits until the panel's band has grown and its buttons respond.
    static void LoseAndShowPanel(GameController* game) {
        Lose(game);
        StepSeconds(3.0f);
    }

    // The first-shape collaborators' calls, in order, without the "first shape: " prefix,
    // with the achievements' reports (as the listener above logs them) and their record's
    // save line (written only while some row has progress) among them as the calls they are,
    // with the barrier controller's record lines among them as the calls that log them
    // (deleting the record, writing it; a save that finds the row whole logs nothing), and
    // the power-up controller's save line (written only while some power-up is unlocked).
    static std::vector<std::string> FirstShapeCalls() {
        static const std::string prefix = "first shape: ";
        static const std::string reportPrefix = vextest::AchievementReports::kPrefix;
        std::vector<std::string> calls;
        for (const vex::LogLine& line : vex::Log::Recent()) {
            if (line.text.rfind(prefix, 0) == 0) calls.push_back(line.text.substr(prefix.size()));
            else if (line.text.rfind(reportPrefix, 0) == 0)
                calls.push_back("AchivementController." + line.text.substr(reportPrefix.size()));
            else if (line.text == "Save AchivementDatas to Local") calls.push_back("AchivementController.SaveAchivementDatas()");
            else if (line.text == "Barrier datas removed from Local") calls.push_back("BarrierController.SaveBarrierDatas(true)");
            else if (line.text == "Save Barrier Datas to Local") calls.push_back("BarrierController.SaveBarrierDatas(false)");
            else if (line.text == "Save PowerUpDatas to Local") calls.push_back("PowerUpController.SavePowerUpDatas()");
            // The tower controller's own lines for the calls the game controller makes.
            else if (line.text == "Tower attack activation: true") calls.push_back("TowerController.TowerAttackActivation(true)");
            else if (line.text == "Tower attack activation: false") calls.push_back("TowerController.TowerAttackActivation(false)");
            else if (line.text == "Save Tower Datas to Local" || line.text == "No tower datas to save")
                calls.push_back("TowerController.SaveTowerLevelDatas()");
            else if (line.text == "Tower datas reset") calls.push_back("TowerController.ResetTowerDatas()");
        }
        return calls;
    }
    static bool Called(const std::string& call) {
        for (const std::string& c : FirstShapeCalls())
            if (c == call) return true;
        return false;
    }

    static vex::GameObject* Find(const char* name) { return vex::GameObject::Find(name); }
    // The text of the "WaveIndex" child of a named object ("" when it has none).
    static std::string WaveText(const char* owner) {
        vex::GameObject* go = Find(owner);
        if (!go) return "";
        vex::Transform* child = go->transform()->Find("WaveIndex");
        vex::Text* text = child ? child->gameObject()->GetComponent<vex::Text>() : nullptr;
        return text ? text->text() : "";
    }
    // Presses a button as a tap would; false when a tap could not press it now.
    static bool Press(const char* name) {
        vex::GameObject* go = Find(name);
        return go && vex::UiAutomation::Press(go);
    }
    static bool CanPress(const char* name) {
        vex::GameObject* go = Find(name);
        return go && vex::UiAutomation::CanPress(go);
    }

    static int PrefInt(std::string_view key, int fallback = 0) { return vex::Prefs::GetInt(key, fallback); }
    bool BarrierRecordExists() const { return std::filesystem::exists(dir_ / "BarrierDatas.json"); }
    // Puts a barrier record on disk, as a run with damaged barriers would have.
    void WriteBarrierRecord() const {
        std::ofstream(dir_ / "BarrierDatas.json") << R"({"barrierHealths":[40,50,0,50,50,50]})";
    }
    // Puts a power-up record on disk: the meteor unlocked and cooling with 30 s left.
    // Some achievement progress, so that the achievements' save writes (and logs).
    void WriteAchievementProgressRecord() const {
        std::ofstream(dir_ / "AchivementDatas.json")
            << R"({"achivementDatas":[{"ID":"Hunter","achivementValue":3,"achivementLevel":0}]})";
    }
    void WriteCoolingPowerUpRecord() const {
        std::ofstream(dir_ / "PowerUpDatas.json")
            << R"({"allPowerUpDatas":[{"ID":"Meteor","powerUpLevel":1,"powerUpCooldown":30.0}]})";
    }

    // Analytics events sent so far (names only).
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> names;
        for (const vex::ServiceRecord& r : analytics_->records)
            if (r.kind == "event") names.push_back(r.name);
        return names;
    }
    const vex::ServiceRecord* AnalyticsRecord(const std::string& name) const {
        for (const vex::ServiceRecord& r : analytics_->records)
            if (r.name == name) return &r;
        return nullptr;
    }

    vex::test::TempDir dir_;
    std::string savedDir_;
    vex::RecordingHaptics* haptics_ = nullptr;
    vex::RecordingAnalytics* analytics_ = nullptr;
    vex::ManualRewardedAds* network_ = nullptr;
};

}  // namespace vexgame::test
