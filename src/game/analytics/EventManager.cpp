/*
 * Passes game events on to as many as three services: the crash reporter's log, the analytics
 * service and the social network's app events. A Send operation with a social counterpart writes
 * to the others itself and ends by calling a Log helper, which builds the social event, so
 * changing what is sent can mean changing both halves. One manager lives on across scenes: Awake
 * claims `instance`, and Start, which runs after it, sets up analytics and the social service.
 * User properties go to analytics once, held back afterwards by a stored key.
 */
#include "game/analytics/EventManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/services/Analytics.h"
#include "engine/services/CrashReports.h"
#include "engine/services/SocialEvents.h"
#include "game/run/Constants.h"

namespace vexgame {
namespace {

using vex::Analytics;
using vex::CrashReports;
using vex::SocialEvents;

// The text that goes with a rewarded-video type.
std::string RewardAdTypeName(int rewardAdType) {
    if (rewardAdType == 1) return "TryAgain";
    if (rewardAdType == 2) return "NearestWave";
    return "";
}

}  // namespace

// ---- lifecycle ----

void EventManager::Awake() {
    // A second manager removes its own object and leaves `instance` as it is. Destroy does not cut
    // this method short, so the return is needed to keep the pointer from being overwritten.
    if (instance != nullptr && instance != this) {
        vex::Destroy(gameObject());
        return;
    }
    instance = this;
    vex::SceneManager::DontDestroyOnLoad(gameObject());
}

void EventManager::Start() {
    if (instance != this) return;  // a duplicate on its way out starts nothing
    Analytics::Get().Initialize(Analytics::kSecondService);
    ActivateSocial();
}

void EventManager::OnApplicationPause(bool paused) {
    // Only the return from a pause counts as a new activation; Start covers the launch.
    if (instance != this || paused) return;
    ActivateSocial();
}

void EventManager::OnDestroy() {
    // A duplicate is destroyed too, and it must not clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

void EventManager::ActivateSocial() {
    SocialEvents& social = SocialEvents::Get();
    // Activation has to follow initialisation, so the first call hands it over as the callback.
    // The lambda captures nothing and fetches the service again, so it does not rely on this
    // manager still being there when it runs.
    if (social.IsInitialized()) social.ActivateApp();
    else social.Init([] { SocialEvents::Get().ActivateApp(); });
}

// ---- operations ----

void EventManager::TutorialBegin() {
    CrashReports::Get().LogCustom("Tutorial Begin");
    Analytics::Get().LogEvent(Analytics::kTutorialBegin);
}

void EventManager::TutorialCompleted() {
    CrashReports::Get().LogCustom("Tutorial Completed");
    Analytics::Get().LogEvent(Analytics::kTutorialComplete);
    LogCompleteTutorialEvent("FirstTutorial", "0", true);
}

void EventManager::RewardAdWatched(int rewardAdType, int currentWaveIndex, int targetWaveIndex) {
    // Type 1 gives the event name RewardAd-TryAgain and type 2 RewardAd-NearestWave; the same name
    // serves as the content type of the social event.
    std::string type = RewardAdTypeName(rewardAdType);
    CrashReports::Get().LogCustom("RewardAd Watched : " + type);
    Analytics::Get().LogEvent("RewardAd-" + type, {{std::string(Analytics::kParamLevel), int64_t{currentWaveIndex}},
                                                   {std::string(Analytics::kParamValue), int64_t{targetWaveIndex}}});
    LogViewContentEvent("RewardAd-" + type, currentWaveIndex, targetWaveIndex);
}

void EventManager::SendAchievementClaimLog(const std::string& achievementID) {
    // The ID goes out twice, as achievement and as item, so a report can be built on either
    // parameter.
    Analytics::Get().LogEvent("AchievementClaimed", {{std::string(Analytics::kParamAchievementId), achievementID},
                                                     {std::string(Analytics::kParamItemId), achievementID}});
    LogAchievementClaimEvent(achievementID);
}

void EventManager::SendTowerUnlockLog(const std::string& towerID) {
    CrashReports::Get().LogCustom("Tower Unlocked ID : " + towerID);
    // An exception from analytics is logged and held here, so it does not reach the caller and the
    // social event below is still sent. The second handler is for thrown values that do not derive
    // from std::exception.
    try {
        Analytics::Get().LogEvent("TowerUnlocked", {{std::string(Analytics::kParamItemName), towerID}});
    } catch (const std::exception& e) {
        CrashReports::Get().LogException(kTowerUnlockFailure, "thrown exception", e.what());
    } catch (...) {
        CrashReports::Get().LogException(kTowerUnlockFailure, "thrown exception", "unknown error");
    }
    LogTowerUnlockEvent(towerID);
}

void EventManager::SendTowerLevelUpLog(const std::string& towerID, int towerLevel) {
    Analytics::Get().LogEvent("TowerLevelUp", {{std::string(Analytics::kParamItemName), towerID},
                                               {std::string(Analytics::kParamLevel), int64_t{towerLevel}}});
    LogTowerLevelUpEvent(towerID, towerLevel);
}

void EventManager::SendPowerUpUnlockLog(const std::string& powerUpID, int waveIndex) {
    CrashReports::Get().LogCustom("Power Up Unlocked ID : " + powerUpID);
    Analytics::Get().LogEvent("PowerUpUnlocked",
                              {{std::string(Analytics::kParamItemName), powerUpID}, {"Wave", int64_t{waveIndex}}});
    LogPowerUpUnlockEvent(powerUpID, waveIndex);
}

void EventManager::SendPowerUpLevelUpLog(const std::string& powerUpID, int powerUpLevel) {
    Analytics::Get().LogEvent("PowerUpLevelUp", {{std::string(Analytics::kParamItemName), powerUpID},
                                                 {std::string(Analytics::kParamLevel), int64_t{powerUpLevel}}});
    LogPowerUpLevelUpEvent(powerUpID, powerUpLevel);
}

void EventManager::SendPowerUpUsageLog(const std::string& powerUpID) {
    // Listeners inside the game are told before any service, so they run even if a later call
    // throws.
    PowerUpUsed.Invoke(powerUpID);
    CrashReports::Get().LogCustom("Power Up Usage ID : " + powerUpID);
    Analytics::Get().LogEvent("PowerUpUsage", {{std::string(Analytics::kParamItemName), powerUpID}});
    LogPowerUpUsageLog(powerUpID);
}

void EventManager::SendWaveCompletedLog(int level) {
    std::string n = std::to_string(level);
    // Ends the level that SendWaveStartLog opened. Both turn the number they get into text as it
    // is, so start and end carry the same name only when callers pass the same number for a wave.
    CrashReports::Get().LevelEnd(n);
    CrashReports::Get().LogCustom("Wave Completed : " + n);
    // A finished wave is sent as the standard level-up event, so its level is the completed wave
    // and not a player level.
    Analytics::Get().LogEvent(Analytics::kLevelUp, {{std::string(Analytics::kParamLevel), int64_t{level}}});
    LogLevelUpEvent(level);
}

void EventManager::SendBossKilledLog(int levelIndex) {
    CrashReports::Get().LogCustom("Boss Killed: " + std::to_string(levelIndex), {{"Boss Index", int64_t{levelIndex}}});
    // The same number is sent under the standard level parameter and under a name of its own; game
    // over, gem destroyed and daily reward follow this pattern, so change both entries together.
    Analytics::Get().LogEvent("BossKilled", {{std::string(Analytics::kParamLevel), int64_t{levelIndex}},
                                             {"BossLevel", int64_t{levelIndex}}});
    LogBossKilledEvent(levelIndex);
}

void EventManager::SendGameOverLog(int levelIndex) {
    CrashReports::Get().LogCustom("Game Over", {{"Wave Index", int64_t{levelIndex}}});
    Analytics::Get().LogEvent("GameOver", {{std::string(Analytics::kParamLevel), int64_t{levelIndex}},
                                           {"Level", int64_t{levelIndex}}});
    LogGameOverEvent(levelIndex);
}

void EventManager::SendGemDestroyedLog(int levelIndex) {
    CrashReports::Get().LogCustom("Gem Destroyed", {{"Wave Index", int64_t{levelIndex}}});
    Analytics::Get().LogEvent("GemDestroyed", {{std::string(Analytics::kParamLevel), int64_t{levelIndex}},
                                               {"Level", int64_t{levelIndex}}});
    LogGemDestroyedEvent(levelIndex);
}

// The day is passed on unchanged, so whether counting starts at 0 or 1 is settled by the caller.
void EventManager::SendDailyRewardLog(int dayIndex) {
    CrashReports::Get().LogCustom("Daily Reward Collected", {{"Day Index", int64_t{dayIndex}}});
    Analytics::Get().LogEvent("DailyRewardCollected", {{std::string(Analytics::kParamLevel), int64_t{dayIndex}},
                                                       {"Day", int64_t{dayIndex}}});
    LogDailyRewardEvent(dayIndex);
}

void EventManager::SendInAppLog(const std::string& packageType) {
    CrashReports::Get().LogCustom("In App Purchase :" + packageType);
    Analytics::Get().LogEvent("InApp", {{std::string(Analytics::kParamContentType), packageType},
                                        {"PackageType", packageType}});
    LogInAppEvent(packageType);
}

void EventManager::SendGemExhanceLog(const std::string& exchangeType, int waveIndex) {
    CrashReports::Get().LogCustom("Gem Exchange Used", {{"Exchange Type", exchangeType}, {"Wave Index", int64_t{waveIndex}}});
    Analytics::Get().LogEvent("GemExhange", {{"Wave", int64_t{waveIndex}}, {"ExchangeType", exchangeType}});
    LogGemExhangeEvent(waveIndex, exchangeType);
}

// ---- the social network's app events ----

void EventManager::LogCompleteTutorialEvent(const std::string& contentData, const std::string& contentId, bool success) {
    // The fb_ names are predefined by the social network and have to stay exactly as spelt;
    // success goes out as the integer 1 or 0.
    SocialEvents::Get().LogAppEvent("fb_mobile_tutorial_completion", {{"fb_content_type", contentData},
                                                                      {"fb_content_id", contentId},
                                                                      {"fb_success", int64_t{success ? 1 : 0}}});
}

// The target wave is carried in the fb_currency field, so a figure seen there in the reports is a
// wave number and not money.
void EventManager::LogViewContentEvent(const std::string& contentType, int currentWaveIndex, int targetWaveIndex) {
    SocialEvents::Get().LogAppEvent("fb_mobile_content_view", {{"fb_content_type", contentType},
                                                               {"fb_level", int64_t{currentWaveIndex}},
                                                               {"fb_currency", int64_t{targetWaveIndex}}});
}

void EventManager::LogAchievementClaimEvent(const std::string& description) {
    SocialEvents::Get().LogAppEvent("AchievementClaimed", {{"fb_description", description}});
}

void EventManager::LogTowerUnlockEvent(const std::string& towerType) {
    SocialEvents::Get().LogAppEvent("TowerUnlocked", {{"TowerType", towerType}});
}

void EventManager::LogTowerLevelUpEvent(const std::string& towerType, int level) {
    SocialEvents::Get().LogAppEvent("TowerLevelUp", {{"TowerType", towerType}, {"Level", int64_t{level}}});
}

void EventManager::LogPowerUpUnlockEvent(const std::string& powerUpType, int wave) {
    SocialEvents::Get().LogAppEvent("PowerUpUnlocked", {{"PowerUpType", powerUpType}, {"Wave", int64_t{wave}}});
}

void EventManager::LogPowerUpLevelUpEvent(const std::string& powerUpType, int level) {
    SocialEvents::Get().LogAppEvent("PowerUpLevelUp", {{"PowerUpType", powerUpType}, {"Level", int64_t{level}}});
}

void EventManager::LogPowerUpUsageLog(const std::string& powerUpType) {
    SocialEvents::Get().LogAppEvent("PowerUpUsage", {{"PowerUpType", powerUpType}});
}

void EventManager::LogLevelUpEvent(int value) {
    SocialEvents::Get().LogAppEvent("LevelUp", {{"Value", int64_t{value}}});
}

void EventManager::LogBossKilledEvent(int bossLevel) {
    SocialEvents::Get().LogAppEvent("BossKilled", {{"BossLevel", int64_t{bossLevel}}});
}

void EventManager::LogGameOverEvent(int level) {
    SocialEvents::Get().LogAppEvent("GameOver", {{"Level", int64_t{level}}});
}

void EventManager::LogGemDestroyedEvent(int level) {
    SocialEvents::Get().LogAppEvent("GemDestroyed", {{"Level", int64_t{level}}});
}

void EventManager::LogDailyRewardEvent(int day) {
    SocialEvents::Get().LogAppEvent("DailyRewardCollected", {{"Day", int64_t{day}}});
}

void EventManager::LogInAppEvent(const std::string& packageType) {
    SocialEvents::Get().LogAppEvent("InApp", {{"PackageType", packageType}});
}

// The exchange type is sent as PackageType, the name LogInAppEvent uses for purchases, while
// analytics gets it as ExchangeType; a comparison between the two services has to allow for that.
// The wave comes first here, the reverse of SendGemExhanceLog.
void EventManager::LogGemExhangeEvent(int wave, const std::string& packageType) {
    SocialEvents::Get().LogAppEvent("GemExhange", {{"Wave", int64_t{wave}}, {"PackageType", packageType}});
}

// ---- direct records ----

void EventManager::SendUserPropertyOnce(std::string_view guardKey, std::string_view property, std::string_view value) {
    // The key's presence is the guard, not its value: any stored number, even 0, holds the
    // property back until the key is deleted.
    if (vex::Prefs::HasKey(guardKey)) return;
    // Sending the property again after a crash is harmless, so its guard needs no commit
    // of its own.
    vex::Prefs::SetIntWithNextWrite(guardKey, 1);
    Analytics::Get().SetUserProperty(property, value);
}

void EventManager::SendBossKillerProperty() { SendUserPropertyOnce(Constants::bossKillerLog, "BossKiller"); }

void EventManager::SendTutorialCompletedProperty() {
    SendUserPropertyOnce(Constants::tutorialCompletedLog, "TutorialCompleted");
}

// Goes to the crash reporter alone, where SendWaveCompletedLog ends the level of the same name.
void EventManager::SendWaveStartLog(int waveIndex) { CrashReports::Get().LevelStart(std::to_string(waveIndex)); }

void EventManager::SendRateUsLog(int ratingIndex) {
    // The number follows the full stop directly: 5 is logged as Rate us clicked.5.
    CrashReports::Get().LogCustom("Rate us clicked." + std::to_string(ratingIndex));
}

}  // namespace vexgame
