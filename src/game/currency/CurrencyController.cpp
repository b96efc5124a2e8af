#include "game/currency/CurrencyController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchivementController.h"
#include "game/audio/SoundAndMusic.h"
#include "game/currency/NumberOperations.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"

namespace vexgame {
namespace {

// A balance change that would pass the limits of a 32-bit balance stops at the limit
// instead of wrapping round to the other sign.
int SaturatingAdd(int balance, int value) {
    const long long sum = static_cast<long long>(balance) + value;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The size of a spending (or of 0) as the achievements count it.
int Magnitude(int value) { return value == INT_MIN ? INT_MAX : std::abs(value); }

void WriteCounters(const std::vector<vex::Ref<vex::Text>>& texts, int shown) {
    if (texts.empty()) return;
    const std::string text = NumberOperations::roundNumber(shown);
    for (const vex::Ref<vex::Text>& t : texts)
        if (vex::Text* label = t.Get()) label->SetText(text);
}

}  // namespace

void CurrencyController::Awake() {
    instance = this;
    // A balance below zero can only come from a tampered store; it reads as empty.
    gemCount = targetGemCount = std::max(0, vex::Prefs::GetInt(Constants::gemCount));
    coinCount = targetCoinCount = std::max(0, vex::Prefs::GetInt(Constants::coinCount));
    SetCoinCount();
    SetGemCount();
}

void CurrencyController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CurrencyController::OnApplicationPause(bool paused) {
    if (paused) vex::Prefs::Flush();
}

void CurrencyController::OnApplicationQuit() { vex::Prefs::Flush(); }

void CurrencyController::AddCoin(int value) { CreditCoin(value, false); }

void CurrencyController::AddPickedUpCoin(int value) { CreditCoin(value, value > 0); }

void CurrencyController::CreditCoin(int value, bool storeLater) {
    targetCoinCount = SaturatingAdd(targetCoinCount, value);
    StartCounting(false);
    if (storeLater) vex::Prefs::SetIntLater(Constants::coinCount, targetCoinCount);
    else vex::Prefs::SetInt(Constants::coinCount, targetCoinCount);
    CoinOperation.Invoke();
    AchivementController* achievements = AchivementController::instance;
    if (value > 0) {
        if (achievements) achievements->CollectCoin(value);
        return;
    }
    if (achievements) achievements->SpendCoin(Magnitude(value));
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayRandomCoinSound(1.0f);
}

void CurrencyController::AddGem(int value) {
    targetGemCount = SaturatingAdd(targetGemCount, value);
    // Gems spent while a prize is still flying come out of it first: the counters never
    // hold back more than the balance, so they never count below 0.
    heldGems_ = std::clamp(heldGems_, 0, std::max(targetGemCount, 0));
    StartCounting(true);
    vex::Prefs::SetInt(Constants::gemCount, targetGemCount);
    GemOperation.Invoke();
    AchivementController* achievements = AchivementController::instance;
    if (value > 0) {
        if (achievements) achievements->CollectGem(value);
        return;
    }
    if (achievements) achievements->SpendGem(Magnitude(value));
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayRandomCoinSound(1.0f);
}

void CurrencyController::AddGemHeld(int value) {
    if (value <= 0) {
        AddGem(value);
        return;
    }
    const int before = targetGemCount;
    targetGemCount = SaturatingAdd(targetGemCount, value);
    heldGems_ = SaturatingAdd(heldGems_, targetGemCount - before);
    vex::Prefs::SetInt(Constants::gemCount, targetGemCount);
    GemOperation.Invoke();
    if (AchivementController::instance) AchivementController::instance->CollectGem(value);
}

void CurrencyController::ReleaseHeldGems(int value) {
    if (value <= 0 || heldGems_ <= 0) return;
    heldGems_ -= std::min(value, heldGems_);
    StartCounting(true);
}

void CurrencyController::CreditGemPrize(int value) {
    if (value <= 0) return;
    if (instance) {
        instance->AddGemHeld(value);
        return;
    }
    vex::Prefs::SetInt(Constants::gemCount, SaturatingAdd(vex::Prefs::GetInt(Constants::gemCount), value));
}

bool CurrencyController::TryToBuy(int prize) {
    if (targetCoinCount < prize) return false;
    AddCoin(prize == INT_MIN ? INT_MAX : -prize);
    return true;
}

int CurrencyController::GetLevelCoinValueForExchangePack(int exchangePackIndex) const {
    const int wave = GameController::instance ? GameController::instance->waveIndex
                                              : vex::Prefs::GetInt(Constants::waveIndex);
    const int base = std::max(50, (wave / 3) * 50);
    switch (exchangePackIndex) {
        case 1: return base * 5;
        case 2: return base * 10;
        default: return base;
    }
}

void CurrencyController::SetCoinCount() { WriteCounters(coinCountTexts, coinCount); }

void CurrencyController::SetGemCount() { WriteCounters(gemCountTexts, gemCount); }

// Each change restarts the counting from what the counters show now. The newest animation
// alone decides what is shown (it is written last on every frame and ends last), so the
// earlier one is stopped rather than left to write values that are overwritten anyway.
void CurrencyController::StartCounting(bool gem) {
    Counting& counting = gem ? gemCounting_ : coinCounting_;
    counting.tween.Kill();
    counting.from = gem ? gemCount : coinCount;
    counting.tween = vex::Tweens::To([] { return 0.0f; }, [this, gem](float f) { ShowFraction(gem, f); }, 1.0f,
                                     kCountingDuration)
                         .SetEase(vex::Ease::Linear)
                         .SetUnscaled()
                         .SetTarget(gem ? static_cast<const void*>(&gemCount) : &coinCount)
                         .SetLink(vex::Ref<vex::Object>(this))
                         .OnUpdate([this, gem] { gem ? SetGemCount() : SetCoinCount(); })
                         .OnComplete([this, gem] {
                             // Land exactly on the balance, whatever the rounding on the way.
                             ShowFraction(gem, 1.0f);
                             gem ? SetGemCount() : SetCoinCount();
                         });
}

void CurrencyController::ShowFraction(bool gem, float fraction) {
    const Counting& counting = gem ? gemCounting_ : coinCounting_;
    // Gems of a prize still in flight are not shown yet.
    const int target = gem ? SaturatingAdd(targetGemCount, -heldGems_) : targetCoinCount;
    // In 64 bits and doubles: a balance near the 32-bit limit counts to its exact value.
    const long long change = static_cast<long long>(target) - counting.from;
    const long long shown =
        fraction >= 1.0f ? target : counting.from + std::llround(static_cast<double>(change) * fraction);
    (gem ? gemCount : coinCount) = static_cast<int>(shown);
}

void CurrencyController::SpeedX2ButtonClick() {
    vex::Haptics::Get().LightImpact();
    vex::Image* button = speedx2Button.Get();
    vex::GameObject* sparkle = speedx2ButtonSparkle.Get();
    if (vex::Time::timeScale() == 1.0f) {
        vex::Time::SetTimeScale(2);
        if (button) button->SetSprite(x2ButtonActiveSprite);
        if (sparkle) {
            sparkle->SetActive(true);
            vex::Transform* t = sparkle->transform();
            vex::Tweens::KillAll(t);
            // One degree clockwise at a time, endlessly, at the sparkle's speed; on real
            // time like the rest of the interface, so it spins at that speed on screen.
            vex::TransformTweens::LocalRotate(t, {0, 0, -1}, kSparkleSpeed)
                .SetRelative()
                .SetSpeedBased()
                .SetEase(vex::Ease::Linear)
                .SetLoops(-1, vex::LoopType::Incremental)
                .SetUnscaled();
        }
    } else {
        vex::Time::SetTimeScale(1);
        if (button) button->SetSprite(x2ButtonPassiveSprite);
        if (sparkle) {
            sparkle->SetActive(false);
            vex::Tweens::KillAll(sparkle->transform());
        }
    }
}

void CurrencyController::GameOverEvents() {
    if (vex::Time::timeScale() > 1.0f) SpeedX2ButtonClick();
}

}  // namespace vexgame
