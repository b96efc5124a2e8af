#pragma once
// EventManager: the one place that turns game happenings into analytics records. Each
// happening goes to up to three outside services: the crash-reporting service's custom
// records, the analytics service's events (and user properties), and the social network's
// app events; a second analytics service is only initialised. The object survives scene
// loads and a second copy destroys itself. Callers reach it through `instance` and send
// nothing when there is none (IfPresent does that check).
//
// Within one operation the records go out in this order: crash reporting, analytics, social.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace vexgame {

class EventManager : public vex::Component {
public:
    static inline EventManager* instance = nullptr;

    // Runs fn with the live sender; sends nothing when there is none.
    template <class Fn>
    static void IfPresent(Fn&& fn) {
        if (instance) fn(*instance);
    }

    // The tutorial started / ended.
    void TutorialBegin();
    void TutorialCompleted();
    // A rewarded video paid for a game-over restart: type 1 retries the same wave
    // ("TryAgain"), type 2 the nearest checkpoint ("NearestWave").
    void RewardAdWatched(int rewardAdType, int currentWaveIndex, int targetWaveIndex);
    void SendAchievementClaimLog(const std::string& achievementID);
    // The analytics call alone is guarded: an error it raises becomes a crash-reporting
    // exception record and the social event is still sent.
    void SendTowerUnlockLog(const std::string& towerID);
    void SendTowerLevelUpLog(const std::string& towerID, int towerLevel);
    void SendPowerUpUnlockLog(const std::string& powerUpID, int waveIndex);
    void SendPowerUpLevelUpLog(const std::string& powerUpID, int powerUpLevel);
    void SendPowerUpUsageLog(const std::string& powerUpID);
    // Raised by SendPowerUpUsageLog with the power-up's ID, for the wave figures.
    static inline vex::Event<const std::string&> PowerUpUsed;
    // A record wave or a boss kill, with the global wave record.
    void SendWaveCompletedLog(int level);
    // A boss kill, with the 1-based boss number.
    void SendBossKilledLog(int levelIndex);
    void SendGameOverLog(int levelIndex);
    void SendGemDestroyedLog(int levelIndex);
    void SendDailyRewardLog(int dayIndex);
    void SendInAppLog(const std::string& packageType);
    void SendGemExhanceLog(const std::string& exchangeType, int waveIndex);

    // The social network's app events, with the same values as the operations above.
    void LogCompleteTutorialEvent(const std::string& contentData, const std::string& contentId, bool success);
    void LogViewContentEvent(const std::string& contentType, int currentWaveIndex, int targetWaveIndex);
    void LogAchievementClaimEvent(const std::string& description);
    void LogTowerUnlockEvent(const std::string& towerType);
    void LogTowerLevelUpEvent(const std::string& towerType, int level);
    void LogPowerUpUnlockEvent(const std::string& powerUpType, int wave);
    void LogPowerUpLevelUpEvent(const std::string& powerUpType, int level);
    void LogPowerUpUsageLog(const std::string& powerUpType);
    void LogLevelUpEvent(int value);
    void LogBossKilledEvent(int bossLevel);
    void LogGameOverEvent(int level);
    void LogGemDestroyedEvent(int level);
    void LogDailyRewardEvent(int day);
    void LogInAppEvent(const std::string& packageType);
    void LogGemExhangeEvent(int wave, const std::string& packageType);

    // Records other parts of the game send directly, kept here with the rest.
    // Sets the analytics user property once ever: nothing when guardKey is already stored,
    // else stores it as 1 and sets the property.
    void SendUserPropertyOnce(std::string_view guardKey, std::string_view property, std::string_view value = "1");
    // The first boss kill ever: "BossKiller" = "1", guarded by "BossKillerLog".
    void SendBossKillerProperty();
    // The tutorial's end: "TutorialCompleted" = "1", guarded by "TutorialCompletedLog".
    void SendTutorialCompletedProperty();
    // A wave starts: a crash-reporting level start named by the zero-based wave index.
    void SendWaveStartLog(int waveIndex);
    // The rating prompt's rate action: custom record "Rate us clicked." + the rating index.
    void SendRateUsLog(int ratingIndex);

    // Name of the exception record when the tower-unlock analytics call fails.
    static constexpr const char* kTowerUnlockFailure = "TowerUnlockAnalyticsException";

protected:
    void Awake() override;
    void Start() override;
    // Back from the background: report the app activation again.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    // Initialises the social network's events (first time) or reports an app activation.
    void ActivateSocial();
};

}  // namespace vexgame
