/*
 * Hands out the daily gift from a shuffled deck kept in Prefs as one '-'-joined string.
 * CollectDailyGift checks that the package is ready, restarts its period and opens it; opening
 * draws the front entry, saves the shortened deck and records the prize as owed, and PayOwedPrize
 * credits the wallet after a delay. The collect button's interactable state doubles as the "can be
 * collected" state, so the methods that switch it also decide whether a gift can be taken. The
 * animations run on unscaled time, so the game's speed does not affect them.
 */
#include "game/store/DailyGiftController.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/run/Storage.h"
#include "game/store/NotificationController.h"
#include "game/store/PackageTimeChecker.h"
#include "game/store/StoreController.h"

namespace vexgame {
namespace {

void SetActive(const vex::Ref<vex::GameObject>& ref, bool on) {
    if (vex::GameObject* go = ref.Get()) go->SetActive(on);
}

std::string Join(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "-" : "") + list[i];
    return out;
}

// Undoes Join: "2 Coin-5 Gem" gives "2 Coin" and "5 Gem". Empty text gives one empty entry rather
// than an empty list, so GetRandomGift tests for empty text first.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find('-', start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

}  // namespace

// Accepts a number, a space and a name. A '-' anywhere is refused because it separates entries in
// the saved deck. Coin entries hold a multiplier from 0 to 1000 that may be fractional; others
// need a whole count. "1.5 Coin" passes, while "1.5 Gem" fails because parsing stops at the point,
// before the end of the number.
bool DailyGiftController::IsGiftEntry(const std::string& gift) {
    const size_t space = gift.find(' ');
    if (space == std::string::npos || space == 0 || space + 1 >= gift.size() || gift.find('-') != std::string::npos)
        return false;
    const std::string number = gift.substr(0, space);
    if (gift.find("Coin") != std::string::npos) {
        char* end = nullptr;
        const double m = std::strtod(number.c_str(), &end);
        return end == number.c_str() + number.size() && m >= 0 && m <= 1000;
    }
    int n = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    return ec == std::errc() && ptr == number.data() + number.size() && n >= 0;
}

// Coins scale with `coinValue` and drop the fraction: "1.5 Coin" at 25 is 37.5, paid as 37. Any
// entry without "Coin" in it counts as gems and ignores `coinValue`, so "5 Gem" is 5. A number
// that does not parse gives 0.
DailyGiftController::Prize DailyGiftController::PrizeOf(const std::string& gift, int coinValue) {
    Prize prize;
    const std::string number = gift.substr(0, gift.find(' '));
    if (gift.find("Coin") != std::string::npos) {
        const double multiplier = std::strtod(number.c_str(), nullptr);
        prize.isCoin = true;
        prize.amount = multiplier > 0 ? static_cast<int>(static_cast<double>(coinValue) * multiplier) : 0;
    } else {
        prize.isCoin = false;
        int n = 0;
        std::from_chars(number.data(), number.data() + number.size(), n);
        prize.amount = n > 0 ? n : 0;
    }
    return prize;
}

// The active branch leaves the package picture as it is; PackageRefresh is the one that puts the
// active picture back.
void DailyGiftController::StartEvents(bool isActive) {
    vex::Button* button = packageCollectButton.Get();
    if (isActive) {
        if (vex::Text* text = timerText.Get()) text->SetText("FREE");
        if (button) button->SetInteractable(true);
        SetActive(timerImage, false);
    } else {
        if (vex::Image* image = packageImage.Get()) image->SetSprite(packagePassiveImage);
        if (button) button->SetInteractable(false);
        SetActive(timerImage, true);
    }
}

void DailyGiftController::PackageRefresh() {
    if (vex::Text* text = timerText.Get()) text->SetText("FREE");
    SetActive(timerImage, false);
    if (vex::Image* image = packageImage.Get()) image->SetSprite(packageActiveImage);
    if (vex::Button* button = packageCollectButton.Get()) button->SetInteractable(true);
}

bool DailyGiftController::GetPackageState() const {
    const vex::Button* button = packageCollectButton.Get();
    return button && button->interactable();
}

// Can be called repeatedly with the same value: a request to shake while already shaking changes
// nothing, so the loop is not restarted. Otherwise the first block clears old tweens and
// straightens the package, since a shake killed in mid-swing would leave it tilted, and a start
// request then falls through to the endless shake.
void DailyGiftController::PackageShakeAnimations(bool active) {
    vex::Transform* t = packageTransform.Get();
    if (!t) return;
    if (!active || !shakeFlag) {
        vex::Tweens::KillAll(t);
        t->SetLocalEulerAngles({0, 0, 0});
        shakeFlag = false;
    }
    if (!active || shakeFlag) return;
    vex::TransformTweens::ShakeRotation(t, kShakeDuration, {0, 0, 10}, 10.0f, 90.0f, true)
        .SetLoops(-1, vex::LoopType::Restart)
        .SetUnscaled();
    shakeFlag = true;
}

void DailyGiftController::CollectDailyGift() {
    PackageTimeChecker* package = packageTimeChecker.Get();
    // Opening disables the button, so a second tap fails GetPackageState and cannot draw another
    // gift.
    if (!package || !package->rewardCanBeEarned || !GetPackageState()) return;
    // The restarted period, the shortened deck, the opened count and the owed prize together.
    Storage::Transaction opening;
    package->CollectReward();
    OpenSelectedGiftPackage();
    opening.Commit();
}

void DailyGiftController::OpenSelectedGiftPackage() {
    vex::Image* image = packageImage.Get();
    if (image) {
        // Old tweens are killed before either fade is created; a kill placed after this point
        // would also remove the new ones.
        vex::Tweens::KillAll(image);
        vex::UiTweens::Fade(image, 0.0f, 1.0f).SetEase(vex::Ease::Linear).SetUnscaled();
    }
    if (vex::Image* glow = packageLightImage.Get()) {
        vex::Tweens::KillAll(glow);
        vex::Tweens::KillAll(glow->transform());
        glow->transform()->SetLocalEulerAngles({0, 0, 0});
        vex::TransformTweens::LocalRotate(glow->transform(), {0, 0, 100}, 2.0f).SetEase(vex::Ease::Linear).SetUnscaled();
        vex::UiTweens::Fade(glow, 1.0f, 1.0f).SetEase(vex::Ease::Linear).SetLoops(2, vex::LoopType::Yoyo).SetUnscaled();
    }
    // The picture returns 3.5 seconds in, just as the prize text's 1 + 2 + 0.5 second sequence
    // ends. Its sprite is swapped when this fade starts, while the image is still fully
    // transparent, so the change is not seen. The Ref lets the callback do nothing if the
    // controller has gone by then.
    if (image) {
        vex::Ref<DailyGiftController> self = this;
        vex::UiTweens::Fade(image, 1.0f, 1.0f)
            .SetEase(vex::Ease::Linear)
            .SetDelay(3.5f)
            .SetUnscaled()
            .OnStart([self] {
                DailyGiftController* gift = self.Get();
                if (!gift) return;
                if (vex::Image* picture = gift->packageImage.Get()) picture->SetSprite(gift->packagePassiveImage);
                SetActive(gift->timerImage, true);
            });
    }

    PackageShakeAnimations(false);
    if (vex::Button* button = packageCollectButton.Get()) button->SetInteractable(false);

    const std::string gift = GetRandomGift();
    // Removes just the first match, so equal entries further down the deck keep their own turns.
    for (auto it = activeGiftList.begin(); it != activeGiftList.end(); ++it)
        if (*it == gift) {
            activeGiftList.erase(it);
            break;
        }
    SaveGiftList();
    GetPackagePrize(gift);

    if (AchivementController::instance) AchivementController::instance->GetDailyGift(1);
    // The count includes this opening: a stored 4 becomes 5, and 5 is what the log receives.
    const int opened = vex::Prefs::GetInt(Constants::dailyRewardDayIndex) + 1;
    vex::Prefs::SetInt(Constants::dailyRewardDayIndex, opened);
    Storage::AfterCommit([opened] { EventManager::IfPresent([opened](EventManager& e) { e.SendDailyRewardLog(opened); }); });

    if (!notifFlag) {
        notifFlag = true;
        if (vex::GameObject* data = vex::GameObject::Find("GameDataController"))
            if (auto* notifications = data->GetComponent<NotificationController>()) notifications->DailyNotificationCheck();
    }
}

// The chance lies in the shuffle, not in the draw: the front entry is taken, so a full deck is
// used up before any entry is dealt again. The entry is only read here; the caller removes and
// saves.
std::string DailyGiftController::GetRandomGift() {
    activeGiftsString = vex::Prefs::GetString(kGiftListKey);
    if (activeGiftsString.empty()) RefreshGiftList();
    if (activeGiftsString.empty()) return {};
    activeGiftList = Split(activeGiftsString);
    return activeGiftList.front();
}

// Shuffles a copy, leaving `originalGiftList` in its order. Prefs are not written here;
// SaveGiftList does that after the drawn entry has been removed.
void DailyGiftController::RefreshGiftList() {
    activeGiftList.clear();
    for (const std::string& entry : originalGiftList) activeGiftList.push_back(entry);
    Constants::Shuffle(activeGiftList, static_cast<int>(activeGiftList.size()));
    activeGiftsString = Join(activeGiftList);
}

void DailyGiftController::SaveGiftList() {
    activeGiftsString = Join(activeGiftList);
    vex::Prefs::SetString(kGiftListKey, activeGiftsString);
}

void DailyGiftController::GetPackagePrize(const std::string& gift) {
    if (gift.empty()) return;
    // The amount is fixed at opening, so a later change in the store's coin value does not alter a
    // prize already owed.
    const int base = storeController ? storeController->GetDailyGiftCoinValue() : 0;
    const Prize prize = PrizeOf(gift, base);
    vex::Text* shown = prize.isCoin ? prizeTextCoin.Get() : prizeTextGem.Get();
    if (shown) {
        shown->SetText(std::to_string(prize.amount));
        shown->gameObject()->SetActive(true);
        vex::Transform* t = shown->transform();
        vex::Tweens::KillAll(t);
        t->SetLocalScale({0, 0, 1});
        vex::Tweens::NewSequence()
            .Append(vex::TransformTweens::Scale(t, {1, 1, 1}, 1.0f).SetEase(vex::Ease::OutBack))
            .AppendInterval(2.0f)
            .Append(vex::TransformTweens::Scale(t, {0, 0, 1}, 0.5f).SetEase(vex::Ease::Linear))
            .SetUnscaled();
    }
    // Owed now, with the opening; paid a second later.
    vex::Prefs::SetString(kOwedPrizeKey, std::string(prize.isCoin ? "Coin " : "Gem ") + std::to_string(prize.amount));
    // Should this call not run, the owed key stays in Prefs and a later PayOwedPrize can still pay
    // it.
    vex::Tweens::DelayedCall(kPayDelay, [] { PayOwedPrize(); }, true).SetLink(this);
}

// Pays the recorded prize once. Without a wallet it returns false and keeps the record for another
// try; deleting the key on payment makes a repeated call return false.
bool DailyGiftController::PayOwedPrize() {
    if (!vex::Prefs::HasKey(kOwedPrizeKey)) return false;
    CurrencyController* wallet = CurrencyController::instance;
    if (!wallet) return false;
    const std::string owed = vex::Prefs::GetString(kOwedPrizeKey);
    const size_t space = owed.find(' ');
    int amount = 0;
    // For "Coin 300" the space is at index 4, so parsing starts at index 5 and gives 300. Text
    // without a space leaves 0, and the clamp below holds the result between 0 and 1,000,000.
    if (space != std::string::npos)
        std::from_chars(owed.data() + space + 1, owed.data() + owed.size(), amount);
    amount = std::max(0, std::min(amount, 1000000));
    // The credit and the removal of the record belong to one transaction, so that the balance and
    // the debt change together.
    Storage::Transaction payment;
    if (owed.rfind("Coin ", 0) == 0) wallet->AddCoin(amount);
    else if (owed.rfind("Gem ", 0) == 0) wallet->AddGem(amount);
    vex::Prefs::DeleteKey(kOwedPrizeKey);
    payment.Commit();
    return true;
}

}  // namespace vexgame
