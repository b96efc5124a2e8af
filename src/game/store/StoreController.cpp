/*
 * Keeps the store panel's amounts, payouts and badges in step with the game. Opening tab 0 reads
 * pack 0's coin amount into cachedCoinValue, and the exchange buttons, the free gift and the video
 * coins are refreshed from there, so another tab shows amounts from the last such read. The gem
 * exchange and the video coins are each paid inside a Storage transaction. The badges follow a
 * second path: Update recounts the ready packages, CheckPackageTimers sets the badges when the
 * number changed, and FixedUpdate pulses them while one is lit.
 */
#include "game/ui/BadgePulse.h"
#include "game/store/StoreController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/currency/CurrencyController.h"
#include "game/defences/BossSystem.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/run/Storage.h"
#include "game/store/AdManager.h"
#include "game/store/DailyGiftController.h"
#include "game/store/InAppPurchaseController.h"
#include "game/store/InAppSystem.h"
#include "game/store/PackageTimeChecker.h"
#include "game/store/PackageTimer.h"
#include "game/store/TimeChecker.h"
#include "game/ui/SpriteMap.h"

namespace vexgame {
namespace {


void SetActive(const vex::Ref<vex::GameObject>& ref, bool on) {
    if (vex::GameObject* go = ref.Get()) go->SetActive(on);
}

}  // namespace

int StoreController::GemCostOf(int packageIndex) {
    switch (packageIndex) {
        case 0: return 25;
        case 1: return 100;
        case 2: return 175;
        default: return 0;
    }
}

void StoreController::Start() {
    // A daily gift opened just before the game last ended is paid now if it was not yet.
    DailyGiftController::PayOwedPrize();
    // Tab 0 comes first because opening it fills cachedCoinValue, on which the free gift and the
    // video coins depend.
    OpenStorePanelTab(0);
    if (InAppSystem::instance) InAppSystem::instance->storeController = this;
    Invoke([this] { CheckStoreButtons(); }, kFirstCheckDelay);
}

// Walks the tab buttons and switches the page with the same number, so a page without a tab button
// keeps its state. An index outside the tabs, such as -1, leaves every tab button clickable and
// turns those pages off.
void StoreController::OpenStorePanelTab(int index) {
    tabIndex = index;
    vex::Transform* tabs = tabButtons.Get();
    vex::Transform* pages = storePanels.Get();
    if (tabs) {
        for (int i = 0; i < tabs->childCount(); ++i) {
            const bool open = i == index;
            if (auto* button = tabs->GetChild(i)->gameObject()->GetComponent<vex::Button>()) button->SetInteractable(!open);
            if (pages && i < pages->childCount()) pages->GetChild(i)->gameObject()->SetActive(open);
        }
    }
    // The pages share one scroll view, so its content must follow the open page; otherwise
    // dragging would still move the page opened before.
    if (pages && index >= 0 && index < pages->childCount())
        if (auto* scroll = pages->gameObject()->GetComponent<vex::ScrollRect>())
            scroll->SetContent(pages->GetChild(index)->gameObject()->GetComponent<vex::RectTransform>());
    if (index == 0) {
        SetCoinExchangeAmounts();
    } else {
        SetCoinGift();
        SetRewardAdGift();
    }
}

void StoreController::SetCoinExchangeAmounts() {
    CurrencyController* wallet = CurrencyController::instance;
    if (!wallet) return;
    const int amount = wallet->GetLevelCoinValueForExchangePack(0);
    // Pack 0 stands for the whole set: while its amount is unchanged, neither the other packs'
    // texts nor the click handlers are rebuilt. The amounts of all packs are therefore expected to
    // move together.
    if (amount == cachedCoinValue) return;
    cachedCoinValue = amount;
    for (size_t i = 0; i < gemExhangeButtons.size(); ++i) {
        const int index = static_cast<int>(i);
        const int coins = wallet->GetLevelCoinValueForExchangePack(index);
        if (i < gemExchangePrizes.size())
            if (vex::Text* text = gemExchangePrizes[i].Get()) text->SetText(std::to_string(coins));
        if (vex::Button* button = gemExhangeButtons[i].Get()) {
            // Old handlers go first, or each refresh would add one more and a single click would
            // run several exchanges.
            button->onClick.Clear();
            // The handler holds a reference instead of a bare this, so a click after the store is
            // gone does nothing. The coins are captured too, so a click pays the amount written on
            // the pack.
            vex::Ref<StoreController> self = this;
            button->onClick.Connect([self, index, coins] {
                if (StoreController* store = self.Get()) store->GemExchange(index, coins);
            });
        }
    }
    SetCoinGift();
    SetRewardAdGift();
}

void StoreController::GemExchange(int packageIndex, int coinValue) {
    CurrencyController* wallet = CurrencyController::instance;
    if (!wallet) return;
    const int cost = GemCostOf(packageIndex);
    // Having exactly the price is enough: pack 1 costs 100, so 100 gems pass and leave 0, while 99
    // are turned away before anything changes.
    if (wallet->targetGemCount < cost) {
        vex::Log::Info("Not enough gem for GemExchange ");
        return;
    }
    {
        // The coins and the gems they cost are stored as one.
        Storage::Transaction exchange;
        wallet->AddCoin(coinValue);
        wallet->AddGem(-cost);
        if (AchivementController::instance) AchivementController::instance->UseGemExchange(1);
        exchange.Commit();
    }
    vex::Haptics::Get().LightImpact();
    const BossSystem* boss = GameController::instance ? GameController::instance->bossSystem.Get() : nullptr;
    const int realWave = boss ? boss->GetRealWaveIndex() : (GameController::instance ? GameController::instance->waveIndex : 0);
    const std::string type = "Package-" + std::to_string(packageIndex);
    // Type and wave are captured by value, since the callback may run after this method has
    // returned.
    Storage::AfterCommit([type, realWave] {
        EventManager::IfPresent([&](EventManager& events) { events.SendGemExhanceLog(type, realWave); });
    });
}

void StoreController::SetCoinGift() {
    if (vex::Text* text = coinGiftText.Get()) text->SetText(std::to_string(CoinGiftOf(cachedCoinValue)));
}

// Pays from the same cached amount that SetCoinGift writes, so the text and the payment agree: 130
// gives 130 / 4 = 32, the fraction dropped.
void StoreController::GetCoinGift() {
    if (CurrencyController::instance) CurrencyController::instance->AddCoin(CoinGiftOf(cachedCoinValue));
}

// With a pack-0 amount of 130 the text reads 130 / 2 + 20 = 85, the sum CollectRewardAdCoins pays.
void StoreController::SetRewardAdGift() {
    if (vex::Text* text = rewardAdGiftText.Get()) text->SetText(std::to_string(RewardAdGiftOf(cachedCoinValue)));
}

void StoreController::CheckStoreButtons() {
    if (InAppSystem::instance)
        if (InAppPurchaseController* controller = InAppSystem::instance->GetComponent<InAppPurchaseController>())
            controller->SetStoreValues();
    CheckRewardedAdForButton();
}

void StoreController::SetVideoButton(bool interactable) {
    vex::Button* button = rewardAdButton.Get();
    if (!button) return;
    button->SetInteractable(interactable);
    vex::Transform* watch = button->transform()->Find("Watch");
    vex::Text* caption = watch ? watch->gameObject()->GetComponent<vex::Text>() : nullptr;
    if (caption && SpriteMap::instance) SpriteMap::instance->UpgradeTextOperation(caption, interactable);
}

void StoreController::CheckRewardedAdForButton() {
    if (AdManager::instance && AdManager::instance->RewardedVideoIsReady() && rewardVideoCount <= 1) {
        SetVideoButton(true);
        return;
    }
    // The counter sets the wait as well as the limit: it goes to 1, 2 and 3, giving waits of 10,
    // 20 and 30 s, so the re-checks fall 10, 30 and 60 s after the first check. It is not reset
    // here, so later calls share the same three tries.
    if (rewardVideoChecker <= 2) {
        rewardVideoChecker += 1;
        Invoke([this] { CheckRewardedAdForButton(); }, static_cast<float>(rewardVideoChecker) * 10.0f);
    }
}

void StoreController::ShowRewardedVideoForCoins() {
    if (!AdManager::instance || !AdManager::instance->RewardedVideoIsReady()) return;
    vex::Haptics::Get().LightImpact();
    AdManager::instance->rewardType = 1;
    AdManager::instance->ShowRewardedVideo();
}

void StoreController::CollectRewardAdCoins() {
    {
        // The video's coins and the achievement count they make are stored as one.
        Storage::Transaction reward;
        if (CurrencyController::instance) CurrencyController::instance->AddCoin(RewardAdGiftOf(cachedCoinValue));
        if (AchivementController::instance) AchivementController::instance->WatchRewardAd(1);
        reward.Commit();
    }
    rewardVideoCount += 1;
    // The equality holds once, when the count goes from 2 to 3. CheckRewardedAdForButton stops
    // enabling at 2 already, so it does not switch the button back on afterwards.
    if (rewardVideoCount == kMaxVideos) SetVideoButton(false);
}

void StoreController::CheckPackageTimers() {
    int count = 0;
    // An empty std::function is skipped, since calling one throws.
    for (const std::function<bool()>& ready : packageTimers)
        if (ready && ready()) ++count;
    // Stored before the early return, because Update compares its own count with it to decide
    // whether the badges are stale.
    shownCount_ = count;
    if (count == 0) {
        SetActive(notifyObject, false);
        SetActive(notifyObjectWithCount, false);
        SetActive(notifyObjectInnerTab, false);
        SetActive(notifyObjectInnerTabWithCount, false);
        notifyAnimationIsActive = false;
        SetNotifyAnimationState(false);
        // With the wait back at 0, the next badge to light pulses on the first fixed step instead
        // of sitting out a leftover period.
        notifyIconTimePeriod = 0;
        return;
    }
    if (count == 1) {
        SetActive(notifyObject, true);
        SetActive(notifyObjectInnerTab, true);
        SetActive(notifyObjectWithCount, false);
        SetActive(notifyObjectInnerTabWithCount, false);
    } else {
        SetActive(notifyObject, false);
        SetActive(notifyObjectInnerTab, false);
        for (const vex::Ref<vex::GameObject>* ref : {&notifyObjectWithCount, &notifyObjectInnerTabWithCount}) {
            vex::GameObject* badge = ref->Get();
            if (!badge) continue;
            badge->SetActive(true);
            if (vex::Text* text = badge->GetComponentInChildren<vex::Text>(true)) text->SetText(std::to_string(count));
        }
    }
    notifyAnimationIsActive = true;
}

// Only the entry tab's pair pulses; the inner tab's badges are just switched on and off.
void StoreController::SetNotifyAnimationState(bool state) {
    BadgePulse::Set(notifyObject.Get(), state);
    BadgePulse::Set(notifyObjectWithCount.Get(), state);
}

void StoreController::FixedUpdate() {
    if (!notifyAnimationIsActive) return;
    // The step that finds the wait at 0 or below draws the next one and starts the pulse. A draw
    // of 0.5 gives a wait halfway between kPeriodMin and kPeriodMax.
    if (notifyIconTimePeriod > 0) {
        notifyIconTimePeriod -= vex::Time::fixedDeltaTime();
        return;
    }
    // The pulse's own generator: a badge that happens to be lit never changes what the shared
    // generator deals the battle in a seeded run.
    notifyIconTimePeriod = BadgePulse::kPeriodMin +
                           static_cast<float>(pulseRandom_.NextDouble()) * (BadgePulse::kPeriodMax - BadgePulse::kPeriodMin);
    SetNotifyAnimationState(true);
}

// Counts afresh instead of returning shownCount_, so just after a package turns ready the result
// can be ahead of the number on the badge until Update recounts.
int StoreController::BadgeCount() const {
    const vex::GameObject* counting = notifyObjectWithCount.Get();
    if (counting && counting->activeSelf()) {
        int ready = 0;
        for (const std::function<bool()>& r : packageTimers)
            if (r && r()) ++ready;
        return ready;
    }
    const vex::GameObject* plain = notifyObject.Get();
    return plain && plain->activeSelf() ? 1 : 0;
}

void StoreController::CheckDailyPackageAnimationState(bool isActive) {
    // The daily gift shakes while it is ready and the store is open.
    storePanelIsActive = isActive;
    if (DailyGiftController* daily = dailyGiftController.Get())
        daily->PackageShakeAnimations(isActive && daily->GetPackageState());
}

void StoreController::Update() {
    if (packageTimers.empty()) return;
    recountIn_ -= vex::Time::unscaledDeltaTime();
    if (recountIn_ > 0) return;
    recountIn_ = kBadgeRecountPeriod;
    int ready = 0;
    // This count comes from the two package lists, shownCount_ from packageTimers. Both must cover
    // the same packages, or the numbers would differ and CheckPackageTimers would run at every
    // recount.
    for (const vex::Ref<PackageTimeChecker>& ref : timedPackages)
        if (const PackageTimeChecker* p = ref.Get(); p && p->ReadyNow()) ++ready;
    for (const vex::Ref<PackageTimer>& ref : gameTimePackages)
        if (const PackageTimer* p = ref.Get(); p && p->ReadyNow()) ++ready;
    if (ready != shownCount_) CheckPackageTimers();
}

void StoreController::BuyGemPack(int /*packIndex*/) { vex::Haptics::Get().LightImpact(); }

nlohmann::ordered_json StoreController::Dump() const {
    nlohmann::ordered_json out;
    out["tabIndex"] = tabIndex;
    out["cachedCoinValue"] = cachedCoinValue;
    out["coinGift"] = CoinGiftOf(cachedCoinValue);
    out["rewardAdGift"] = RewardAdGiftOf(cachedCoinValue);
    out["rewardVideoCount"] = rewardVideoCount;
    const vex::Button* video = rewardAdButton.Get();
    out["videoButtonInteractable"] = video ? nlohmann::ordered_json(video->interactable()) : nullptr;
    out["purchasingInitialized"] = InAppPurchaseController::instance && InAppPurchaseController::instance->IsInitialized();
    nlohmann::ordered_json prices = nlohmann::ordered_json::array();
    for (const vex::Ref<vex::Text>& ref : itemPrizes) {
        const vex::Text* text = ref.Get();
        // A missing text becomes null instead of being left out, so entry i still belongs to
        // itemPrizes[i].
        prices.push_back(text ? nlohmann::ordered_json(text->text()) : nullptr);
    }
    out["prices"] = std::move(prices);
    out["badge"] = BadgeCount();
    const TimeChecker* clock = TimeChecker::instance;
    out["trustedTime"] = clock ? clock->Dump()["trustedTime"] : nlohmann::ordered_json(nullptr);
    out["timeRequests"] = TimeChecker::timeRequests;
    nlohmann::ordered_json packages = nlohmann::ordered_json::array();
    // Missing packages are left out here, so positions follow the live ones, trusted-clock
    // packages first.
    for (const vex::Ref<PackageTimeChecker>& ref : timedPackages)
        if (const PackageTimeChecker* p = ref.Get()) packages.push_back(p->Dump());
    for (const vex::Ref<PackageTimer>& ref : gameTimePackages)
        if (const PackageTimer* p = ref.Get()) packages.push_back(p->Dump());
    out["packages"] = std::move(packages);
    out["giftList"] = vex::Prefs::GetString(DailyGiftController::kGiftListKey);
    out["dailyRewardDayIndex"] = vex::Prefs::GetInt(Constants::dailyRewardDayIndex);
    return out;
}

}  // namespace vexgame
