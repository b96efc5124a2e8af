/*
 * Passes game events to the achievement rows, keeps their progress in storage and drives the badge
 * for claimable ones. An event method goes through Report to a subject, whose rows update
 * themselves and call UnlockCheck when they become ready. SetUp must have attached the rows and
 * loaded the record before an event counts, so Report runs it if Start has not. The record is
 * written on pause, on quit and with each claim; the observers list is the common source for
 * loading, saving and counting.
 */
#include "game/ui/BadgePulse.h"
#include "game/achievements/AchivementController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/achievements/Achivement.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Storage.h"

namespace vexgame {

namespace {


// DumpRows indexes this by the numeric value of AchivementType, so the order must follow the enum
// and a new type needs its name at the matching place.
constexpr const char* kTypeNames[kAchivementTypeCount] = {
    "WaveComplete",        "KillTheBoss",          "BuyTower",      "SellTower",      "KillEnemy",
    "CollectCoin",         "CollectGem",           "SpendCoin",     "SpendGem",       "UseMeteorPowerUp",
    "UseArrowRainPowerUp", "UseLightningPowerUp",  "UseTowerBoostPowerUp", "UsePowerUp", "UpgradeTower",
    "UpgradePowerUp",      "WatchRewardAd",        "UseGemExchange", "GetDailyGift",
};

// A stored count as the row keeps it: never negative.
float StoredValue(int v) { return static_cast<float>(std::max(v, 0)); }
// The count as the record keeps it, truncated toward zero and within an int.
int RecordValue(float v) {
    // Written as a negated test so that NaN gives 0 as well as zero and negative counts.
    if (!(v > 0)) return 0;
    // As a float, INT_MAX rounds up to 2147483648, so everything below this test fits an int;
    // casting a larger float would be undefined.
    if (v >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

}  // namespace

void AchivementController::Awake() {
    // The first controller to wake keeps the role; a later one does not replace it.
    if (instance == nullptr) instance = this;
}

void AchivementController::Start() { SetUp(); }

void AchivementController::OnDestroy() {
    // Only the registered controller clears the pointer, so destroying a second one leaves the
    // first reachable.
    if (instance == this) instance = nullptr;
}

void AchivementController::SetUp() {
    // Start and an early Report can both arrive here. A second pass would load the record again
    // and overwrite counts gained since the first.
    if (setUp_) return;
    setUp_ = true;
    // An early Report may come before Awake, and the rows reach this controller through instance
    // while they load.
    if (instance == nullptr) instance = this;
    for (const vex::Ref<Achivement>& entry : observers)
        if (Achivement* row = entry.Get()) AttachRow(row);
    // Loading must follow attaching: a row restored as completed detaches itself through
    // RemoveObserver, and attaching it afterwards would leave it listening.
    GetAchivementDatas();
}

Subject* AchivementController::SubjectOf(int type) {
    switch (static_cast<AchivementType>(type)) {
        case AchivementType::WaveComplete: return &waveCompleteSubject;
        case AchivementType::KillTheBoss: return &killTheBossSubject;
        case AchivementType::BuyTower: return &buyTowerSubject;
        case AchivementType::SellTower: return &sellTowerSubject;
        case AchivementType::KillEnemy: return &killEnemySubject;
        case AchivementType::CollectCoin: return &collectCoinSubject;
        case AchivementType::CollectGem: return &collectGemSubject;
        case AchivementType::SpendCoin: return &spendCoinSubject;
        case AchivementType::SpendGem: return &spendGemSubject;
        case AchivementType::UseMeteorPowerUp: return &useMeteorPowerUpSubject;
        case AchivementType::UseArrowRainPowerUp: return &useArrowRainPowerUpSubject;
        case AchivementType::UseLightningPowerUp: return &useLightningPowerUpSubject;
        case AchivementType::UseTowerBoostPowerUp: return &useTowerBoostPowerUpSubject;
        // This type has no subject of its own; AttachRow and RemoveObserver spread it over the
        // four power-up subjects.
        case AchivementType::UsePowerUp: return nullptr;
        case AchivementType::UpgradeTower: return &upgradeTowerSubject;
        case AchivementType::UpgradePowerUp: return &upgradePowerUpSubject;
        case AchivementType::WatchRewardAd: return &watchRewardAdSubject;
        case AchivementType::UseGemExchange: return &useGemExchangeSubject;
        case AchivementType::GetDailyGift: return &getDailyGiftSubject;
    }
    // Reached for a number that matches no enumerator; the callers treat null as nothing to
    // attach.
    return nullptr;
}

void AchivementController::AttachRow(Achivement* row) {
    const int type = static_cast<int>(row->achivementType);
    if (row->achivementType == AchivementType::UsePowerUp) {
        // Every power-up's use counts: meteor, arrow rain, lightning, tower boost.
        useMeteorPowerUpSubject.AddObserver(row);
        useArrowRainPowerUpSubject.AddObserver(row);
        useLightningPowerUpSubject.AddObserver(row);
        useTowerBoostPowerUpSubject.AddObserver(row);
        return;
    }
    // A row with an out-of-range type is not attached to a subject, yet it still loads, shows and
    // saves its progress.
    if (type < 0 || type >= kAchivementTypeCount) return;
    if (Subject* subject = SubjectOf(type)) subject->AddObserver(row);
}

// Mirrors AttachRow. A type attached to several subjects there must be removed from the same ones
// here, or a completed row keeps receiving reports.
void AchivementController::RemoveObserver(Achivement* row) {
    if (!row) return;
    if (row->achivementType == AchivementType::UsePowerUp) {
        useMeteorPowerUpSubject.RemoveObserver(row);
        useArrowRainPowerUpSubject.RemoveObserver(row);
        useLightningPowerUpSubject.RemoveObserver(row);
        useTowerBoostPowerUpSubject.RemoveObserver(row);
        return;
    }
    const int type = static_cast<int>(row->achivementType);
    if (type < 0 || type >= kAchivementTypeCount) return;
    if (Subject* subject = SubjectOf(type)) subject->RemoveObserver(row);
}

void AchivementController::GetAchivementDatas() {
    std::optional<AchivementDatas> saved = Storage::GetData(achivementDatas, kRecordName);
    if (!saved) {
        // Without a stored record every row starts from zero, including rows that had values set
        // beforehand.
        achivementDatas = AchivementDatas{};
        vex::Log::Info("Create New AchivementDatas");
        for (const vex::Ref<Achivement>& entry : observers)
            if (Achivement* row = entry.Get()) {
                row->value = 0;
                row->achivementLevel = 0;
            }
    } else {
        achivementDatas = std::move(*saved);
        vex::Log::Info("Read AchivementDatas from Local");
        for (const vex::Ref<Achivement>& entry : observers) {
            Achivement* row = entry.Get();
            if (!row) continue;
            // Zeroed before the search, so a row with no entry in the record starts fresh. When an
            // ID occurs twice in the record, the first entry wins.
            row->value = 0;
            row->achivementLevel = 0;
            for (const AchivementData& data : achivementDatas.achivementDatas) {
                if (data.ID != row->ID) continue;
                // Clamped to the row's range: a level past the last one reads as completed.
                row->value = StoredValue(data.achivementValue);
                row->achivementLevel = std::clamp(data.achivementLevel, 0, row->LevelCount());
                break;
            }
        }
    }
    // Runs after all values are restored, for both the new and the loaded record. Each row that
    // turns out ready calls UnlockCheck, so the last such call leaves the full count on the badge.
    for (const vex::Ref<Achivement>& entry : observers)
        if (Achivement* row = entry.Get()) {
            row->SetAchivementLimit();
            row->SetStarStates();
        }
}

// Writes claimedLevel for the claimed row, whose own level is not raised yet: a row at level 1
// claimed with 2 is stored as 2. Pass null to store all rows as they are. Returns false when no
// row has progress.
bool AchivementController::RebuildRecord(const Achivement* claimed, int claimedLevel) {
    achivementDatas.achivementDatas.clear();
    for (const vex::Ref<Achivement>& entry : observers) {
        const Achivement* row = entry.Get();
        if (!row) continue;
        const int level = row == claimed ? claimedLevel : row->achivementLevel;
        // Rows without progress are left out; loading gives them zero anyway.
        if (row->value > 0 || level > 0) achivementDatas.achivementDatas.push_back({row->ID, RecordValue(row->value), level});
    }
    return !achivementDatas.achivementDatas.empty();
}

void AchivementController::SaveAchivementDatas() {
    // With no progress at all nothing is written, so whatever is already stored stays.
    if (!RebuildRecord(nullptr, 0)) return;
    vex::Log::Info("Save AchivementDatas to Local");
    Storage::SaveData(achivementDatas, kRecordName);
}

void AchivementController::StoreClaimAndPay(const Achivement& row, int prize) {
    // The raised level and the gems it pays are stored as one: after a crash at any instant
    // the player has both or neither.
    Storage::Transaction claim;
    if (RebuildRecord(&row, row.achivementLevel + 1)) {
        vex::Log::Info("Save AchivementDatas to Local");
        Storage::SaveData(achivementDatas, kRecordName);
    }
    if (CurrencyController* wallet = CurrencyController::instance) wallet->AddGem(prize);
    // The commit comes last so that the record and the gems fall into the same transaction. The
    // caller raises the row's level in memory only after this returns.
    claim.Commit();
}

void AchivementController::OnApplicationPause(bool paused) {
    // Saved on pause as well as on quit, since a mobile system may end a paused app without a quit
    // call.
    if (paused) SaveAchivementDatas();
}

void AchivementController::OnApplicationQuit() { SaveAchivementDatas(); }

// Recounts all rows on each call instead of keeping a running total, so rows may call it after any
// change of their ready flag, in any order.
void AchivementController::UnlockCheck() {
    int ready = 0;
    for (const vex::Ref<Achivement>& entry : observers)
        if (const Achivement* row = entry.Get(); row && row->isReadyToCollect) ++ready;
    vex::GameObject* plain = notifyObject.Get();
    vex::GameObject* counting = notifyObjectWithCount.Get();
    // Nothing to claim hides both badges and stops the pulse at once. Clearing the wait lets the
    // next ready row pulse on the first fixed step.
    if (ready == 0) {
        if (plain) plain->SetActive(false);
        if (counting) counting->SetActive(false);
        notifyAnimationIsActive = false;
        SetNotifyAnimationState(false);
        notifyIconTimePeriod = 0.0f;
        return;
    }
    // One ready row shows the plain badge; more show the counting one, so three ready rows show
    // "3". The other badge is hidden, and BadgeCount relies on that.
    if (ready == 1) {
        if (plain) plain->SetActive(true);
        if (counting) counting->SetActive(false);
    } else {
        if (plain) plain->SetActive(false);
        if (counting) {
            counting->SetActive(true);
            if (vex::Text* count = counting->GetComponentInChildren<vex::Text>(true)) count->SetText(std::to_string(ready));
        }
    }
    // Only allows the pulse; FixedUpdate starts it when the wait has run out.
    notifyAnimationIsActive = true;
}

void AchivementController::SetNotifyAnimationState(bool state) {
    // Both badges get the state, whichever is visible, so switching between them does not lose it.
    BadgePulse::Set(notifyObject.Get(), state);
    BadgePulse::Set(notifyObjectWithCount.Get(), state);
}

void AchivementController::FixedUpdate() {
    if (!notifyAnimationIsActive) return;
    // Counts the wait down in fixed steps and pulses on the step after it reaches zero or less. A
    // wait of 0.05 with steps of 0.02 goes 0.03, 0.01, -0.01, and the fourth step pulses and draws
    // a new random wait.
    if (notifyIconTimePeriod > 0) {
        notifyIconTimePeriod -= vex::Time::fixedDeltaTime();
        return;
    }
    notifyIconTimePeriod = vex::Random::Range(BadgePulse::kPeriodMin, BadgePulse::kPeriodMax);
    SetNotifyAnimationState(true);
}

int AchivementController::BadgeCount() const {
    const vex::GameObject* plain = notifyObject.Get();
    const vex::GameObject* counting = notifyObjectWithCount.Get();
    // Answers from the badge that is showing: the counting one gives a fresh count of ready rows,
    // the plain one 1, neither 0. A change of ready rows therefore appears only after UnlockCheck
    // has switched the badges.
    if (counting && counting->activeSelf()) {
        int ready = 0;
        for (const vex::Ref<Achivement>& entry : observers)
            if (const Achivement* row = entry.Get(); row && row->isReadyToCollect) ++ready;
        return ready;
    }
    return plain && plain->activeSelf() ? 1 : 0;
}

nlohmann::ordered_json AchivementController::DumpRows() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const vex::Ref<Achivement>& entry : observers) {
        const Achivement* row = entry.Get();
        if (!row) continue;
        const int type = static_cast<int>(row->achivementType);
        nlohmann::ordered_json e;
        e["ID"] = row->ID;
        // A type outside the table is written as its number, so a wrongly configured row still
        // appears in the dump.
        e["type"] = type >= 0 && type < kAchivementTypeCount ? nlohmann::ordered_json(kTypeNames[type])
                                                             : nlohmann::ordered_json(type);
        e["level"] = row->achivementLevel;
        // Uses the record's own conversion, so the dumped count equals the one that would be
        // saved.
        e["value"] = RecordValue(row->value);
        e["limit"] = RecordValue(row->achivementLimit);
        e["ready"] = row->isReadyToCollect;
        e["completed"] = row->IsCompleted();
        list.push_back(std::move(e));
    }
    return list;
}

void AchivementController::Report(Subject& subject, int value) {
    // An event may come before Start. Counting it first would lose it, because loading then
    // overwrites the row's value.
    if (!setUp_) SetUp();
    // Sent as an increment: a value of 5 adds 5 to each attached row's count.
    subject.Notify(static_cast<float>(value), true);
}

void AchivementController::WaveComplete(int value) { Report(waveCompleteSubject, value); }
void AchivementController::KillTheBoss(int value) { Report(killTheBossSubject, value); }
void AchivementController::BuyTower(int value) { Report(buyTowerSubject, value); }
void AchivementController::SellTower(int value) { Report(sellTowerSubject, value); }
void AchivementController::KillEnemy(int value) { Report(killEnemySubject, value); }
void AchivementController::CollectCoin(int value) { Report(collectCoinSubject, value); }
void AchivementController::CollectGem(int value) { Report(collectGemSubject, value); }
void AchivementController::SpendCoin(int value) { Report(spendCoinSubject, value); }
void AchivementController::SpendGem(int value) { Report(spendGemSubject, value); }
// One call with 1 adds 1 to the meteor rows and also to the UsePowerUp rows, which listen to this
// subject and the next three.
void AchivementController::UseMeteorPowerUp(int value) { Report(useMeteorPowerUpSubject, value); }
void AchivementController::UseArrowRainPowerUp(int value) { Report(useArrowRainPowerUpSubject, value); }
void AchivementController::UseLightningPowerUp(int value) { Report(useLightningPowerUpSubject, value); }
void AchivementController::UseTowerBoostPowerUp(int value) { Report(useTowerBoostPowerUpSubject, value); }
void AchivementController::UpgradeTower(int value) { Report(upgradeTowerSubject, value); }
void AchivementController::UpgradePowerUp(int value) { Report(upgradePowerUpSubject, value); }
void AchivementController::WatchRewardAd(int value) { Report(watchRewardAdSubject, value); }
void AchivementController::UseGemExchange(int value) { Report(useGemExchangeSubject, value); }
void AchivementController::GetDailyGift(int value) { Report(getDailyGiftSubject, value); }

}  // namespace vexgame
