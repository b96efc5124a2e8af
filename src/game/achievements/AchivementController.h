#pragma once
// AchivementController: the tiered achievements, fed by game events, and their saved record
// "AchivementDatas". Gameplay code reaches it through `instance` and reports each kind of
// event through its own operation (waves and bosses from the game controller, kills from the
// wave controller, every coin and gem change from the wallet, tower buys and sales from the
// tower menu, type and power-up levels from the upgrade panels, power-up uses from the four
// power-ups, videos, exchanges and daily gifts from the store); each operation tells the rows
// of that kind through one subject. It keeps the badge on the AWARDS tab (a plain badge for
// one ready row, a count for more) pulsing now and then, and saves the rows' progress when
// the game is paused, quits or restarts.
//
// A claim stores the row's raised level before its gems are credited (StoreClaimAndPay), so a
// crash between the two never takes back a level the player was paid for.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/achievements/AchivementDatas.h"
#include "game/achievements/Subject.h"

namespace vexgame {

class Achivement;

class AchivementController : public vex::Component {
public:
    // The live controller; set at set-up, cleared when it goes.
    static inline AchivementController* instance = nullptr;
    // The record's name in the data folder.
    static constexpr const char* kRecordName = "AchivementDatas";

    // The rows, in the order of attachment, loading and saving (set by the scene).
    std::vector<vex::Ref<Achivement>> observers;

    // One subject per kind of report.
    Subject killTheBossSubject;
    Subject waveCompleteSubject;
    Subject buyTowerSubject;
    Subject sellTowerSubject;
    Subject killEnemySubject;
    Subject collectCoinSubject;
    Subject collectGemSubject;
    Subject spendCoinSubject;
    Subject spendGemSubject;
    Subject useMeteorPowerUpSubject;
    Subject useArrowRainPowerUpSubject;
    Subject useLightningPowerUpSubject;
    Subject useTowerBoostPowerUpSubject;
    Subject upgradeTowerSubject;
    Subject upgradePowerUpSubject;
    Subject watchRewardAdSubject;
    Subject useGemExchangeSubject;
    Subject getDailyGiftSubject;

    // The plain badge (one ready row) and the counting badge (more; its first text shows how many).
    vex::Ref<vex::GameObject> notifyObject;
    vex::Ref<vex::GameObject> notifyObjectWithCount;

    AchivementDatas achivementDatas;
    bool notifyAnimationIsActive = false;
    // Seconds until the next badge pulse.
    float notifyIconTimePeriod = 0.0f;

    // Reports, each adding `value` to the count of every row of its kind.
    void WaveComplete(int value);
    void KillTheBoss(int value);
    void BuyTower(int value);
    void SellTower(int value);
    void KillEnemy(int value);
    void CollectCoin(int value);
    void CollectGem(int value);
    void SpendCoin(int value);
    void SpendGem(int value);
    void UseMeteorPowerUp(int value);
    void UseArrowRainPowerUp(int value);
    void UseLightningPowerUp(int value);
    void UseTowerBoostPowerUp(int value);
    void UpgradeTower(int value);
    void UpgradePowerUp(int value);
    void WatchRewardAd(int value);
    void UseGemExchange(int value);
    void GetDailyGift(int value);

    // Writes the rows with progress; writes nothing (keeping any earlier file) when none has any.
    void SaveAchivementDatas();
    // Detaches a row from the subject or subjects of its kind.
    void RemoveObserver(Achivement* row);
    // Recounts the ready rows and shows the matching badge.
    void UnlockCheck();
    // Starts one pulse of the shown badge, or stops any pulse and rests both at scale 1.
    void SetNotifyAnimationState(bool state);
    // A claim's payment: the record with `row` one level up is stored first, then the wallet
    // is credited `prize` gems. The one place a claim touches the saved state.
    void StoreClaimAndPay(const Achivement& row, int prize);

    // The number the badge shows: 0 when hidden, 1 for the plain badge, else the count.
    int BadgeCount() const;
    // Each row's ID, type, level, value, limit, ready and completed, in `observers` order.
    nlohmann::ordered_json DumpRows() const;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Attaches the rows and loads their progress, once (at the start, or at an earlier report).
    void SetUp();
    // The subject a row of `type` counts on (UsePowerUp has four, handled by the caller).
    Subject* SubjectOf(int type);
    void AttachRow(Achivement* row);
    void GetAchivementDatas();
    // Rebuilds the record from the rows, `claimed` counted at `claimedLevel`; false when empty.
    bool RebuildRecord(const Achivement* claimed, int claimedLevel);
    void Report(Subject& subject, int value);

    bool setUp_ = false;
};

}  // namespace vexgame
