/*
 * Carries a menu entry from locked to its last level and keeps its button, price and figures up to
 * date. A level changes in two ways, SetLevel for a restored one and BuyLevel for a paid one, and
 * both then apply the table row before they refresh the texts. UnlockCheck restyles the button at
 * start and on gem and record events. The derived entry supplies its fields and table rows through
 * virtual calls, so the table has to be loaded before a level is set.
 */
#include "game/powerups/UpgradablePowerUp.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/currency/CurrencyController.h"
#include "game/currency/NumberOperations.h"
#include "game/powerups/PowerUp.h"
#include "game/powerups/PowerUpController.h"
#include "game/run/GameController.h"
#include "game/run/Storage.h"
#include "game/ui/LevelUpEffector.h"
#include "game/ui/PriceTag.h"
#include "game/ui/SpriteMap.h"

namespace vexgame {

namespace {

// Where the price sits beside its gem icon.
constexpr float kCostTextWithGemX = 7.2f;

void SetText(vex::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Compared with requaredLevel - 1 throughout: an entry that requires wave 5 opens once this is 4.
// Without a game controller it is 0, which opens only entries that require wave 1 or lower.
int LastReachedWave() { return GameController::instance ? GameController::instance->lastReachedWave : 0; }

int GemBalance() { return CurrencyController::instance ? CurrencyController::instance->targetGemCount : 0; }

vex::GameObject* GemIconOf(vex::Text* costText) {
    if (!costText || costText->transform()->childCount() == 0) return nullptr;
    return costText->transform()->GetChild(0)->gameObject();
}

}  // namespace

int UpgradablePowerUp::NextPrice() const {
    if (!isUnlocked) return baseCost;
    // Row level - 1 holds the price of leaving the current level. With three rows, level 1 pays
    // row 0, level 3 pays row 2, and level 4 has no row and yields 0.
    const int row = level - 1;
    return row >= 0 && row < RowCount() ? RowUpgradeCost(row) : 0;
}

PowerUp* UpgradablePowerUp::FindPowerUp() {
    if (!powerUp) powerUp = GetComponent<PowerUp>();
    return powerUp.Get();
}

vex::Image* UpgradablePowerUp::UpgradeButtonImage() {
    if (!_upgradeButtonImage)
        if (vex::Button* button = upgradeButton.Get()) _upgradeButtonImage = button->GetComponent<vex::Image>();
    return _upgradeButtonImage.Get();
}

// Changes the level without looking at gems or waves; BuyLevel makes those checks. An extraLevel
// below 1 leaves the level alone but still refreshes the display.
void UpgradablePowerUp::LevelUp(int extraLevel) {
    vex::Log::Info("Power Up Level Up");
    if (extraLevel >= 1) {
        if (!isUnlocked) {
            isUnlocked = true;
            level += extraLevel - 1;  // a plain unlock stays at level 1
        } else if (level - 2 < maxLevel) {
            level += extraLevel;
        }
        // A level beyond the table has no figures, no price and nothing to save.
        level = std::clamp(level, 1, maxLevel + 1);
    }
    // The figures are applied before the texts are refreshed, because RefreshUITexts reads them
    // back from the entry's fields.
    SetPowerUpVariables();
    RefreshPowerUpCost();
    RefreshUITexts();
    RefreshPowerUpLevelText();
    // An unlock ends at level 1 and so does not count as an upgrade for the achievement.
    if (extraLevel == 1 && level >= 2 && AchivementController::instance)
        AchivementController::instance->UpgradePowerUp(1);
    if (LevelUpEffector::instance)
        if (vex::Transform* badge = powerUpLevelBG.Get())
            LevelUpEffector::instance->LevelAnim(badge->parent() ? badge->parent() : badge);
    vex::Haptics::Get().LightImpact();
    // Announced once the purchase is stored (at once outside a purchase).
    const int wave = GameController::instance ? GameController::instance->waveIndex : 0;
    // The ID, level and wave are copied into the callback, since it may run later, when the entry
    // has moved on. A reached level of 1 can only be an unlock; higher ones are reported as
    // level-ups.
    Storage::AfterCommit([id = ID, reached = level, wave] {
        if (!EventManager::instance) return;
        if (reached == 1)
            EventManager::instance->SendPowerUpUnlockLog(id, wave);
        else
            EventManager::instance->SendPowerUpLevelUpLog(id, reached);
    });
}

void UpgradablePowerUp::BuyLevel(int extraLevel) {
    // Nothing to buy past the last level, nor before the required wave.
    if (isUnlocked && level - 1 >= RowCount()) return;
    if (!isUnlocked && LastReachedWave() < requaredLevel - 1) return;
    // The price is taken before the level changes. Asked for afterwards, an unlock would cost row
    // 0's price instead of baseCost.
    const int price = NextPrice();
    if (GemBalance() < price) return;
    // The gems and the level they buy are stored as one.
    Storage::Transaction purchase;
    // The qualified name calls the base version directly. A virtual call would land in
    // TabledPowerUp::LevelUp, which calls BuyLevel again without end.
    UpgradablePowerUp::LevelUp(extraLevel);
    vex::Log::Info(LevelUpLine());
    // Must follow LevelUp, which has just written the new row into the fields that this hands to
    // the power-up.
    RefreshPowerUpAfterPurchase();
    if (CurrencyController::instance) CurrencyController::instance->AddGem(-price);
    UnlockPowerUpButton();
    // Saved before the commit, so the new level belongs to the same transaction as the gems.
    if (PowerUpController* owner = Owner()) owner->SavePowerUpDatas();
    purchase.Commit();
}

PowerUpController* UpgradablePowerUp::Owner() const {
    if (PowerUpController* above = GetComponentInParent<PowerUpController>()) return above;
    return GameController::instance ? GameController::instance->powerUpController.Get() : nullptr;
}

// Adds to the level rather than setting it, so it expects the entry to be at its starting level 1:
// a saved 3 gives 1 + 2 = 3. With a table of two rows a saved 9 ends at 3.
void UpgradablePowerUp::SetLevel(int levelIndex) {
    if (levelIndex <= 0) return;
    UnlockPowerUpButton();
    isUnlocked = true;
    level += levelIndex - 1;
    // A saved level the table no longer reaches is read as the last level.
    level = std::clamp(level, 1, std::max(1, maxLevel + 1));
    SetPowerUpVariables();
    RefreshPowerUpCost();
    RefreshUITexts();
    RefreshPowerUpLevelText();
}

void UpgradablePowerUp::UnlockPowerUpButton() {
    if (vex::GameObject* mask = powerUpMask.Get())
        if (mask->activeSelf()) mask->SetActive(false);
}

void UpgradablePowerUp::SetPowerUpVariables() {
    // Row k belongs to level k + 2, so level 2 takes row 0 and level 1 has no row to take.
    if (level <= 1) return;
    if (level - 2 >= RowCount()) {
        vex::Log::Info("MAX > SetPowerUpVariables()");
        return;
    }
    ApplyFigures(RowFigures(level - 2));
}

bool UpgradablePowerUp::CheckUnlockState() {
    return !isUnlocked && LastReachedWave() >= requaredLevel - 1 && GemBalance() >= baseCost;
}

void UpgradablePowerUp::RefreshPowerUpCost() {
    vex::Text* cost = upgradeCostText.Get();
    if (!isUnlocked) {
        SetText(upgradeButtonText.Get(), "UNLOCK");
        SetText(cost, std::to_string(baseCost));
        return;
    }
    // With three rows, levels 1 to 3 offer an upgrade at the price in row level - 1, and level 4
    // falls through to "MAX".
    if (level - 1 < maxLevel) {
        SetText(upgradeButtonText.Get(), "UPGRADE");
        if (level - 1 < RowCount()) SetText(cost, std::to_string(RowUpgradeCost(level - 1)));
        return;
    }
    SetText(upgradeButtonText.Get(), "MAX");
    if (vex::Button* button = upgradeButton.Get()) button->SetInteractable(false);
    SetText(cost, "-");
}

void UpgradablePowerUp::RefreshUITexts() {
    if (level - 2 >= RowCount()) return;
    const Figures now = CurrentFigures();
    const FigureTexts texts = Texts();
    const std::string unit = SecondUnit();
    SetText(texts.bonus, NumberOperations::FormatDecimals(now.bonus * 100.0f, 1) + "%");
    SetText(texts.second, SecondPrefix() + NumberOperations::FormatDecimals(now.second, 1) + unit);
    SetText(texts.cooldown, std::to_string(now.cooldown) + " sec");
    // Row level - 1 is the next level's row, and the texts show the difference: a bonus going from
    // 1.25 to 1.5 is a gain of 25 percent.
    if (level - 1 < RowCount()) {
        const Figures next = RowFigures(level - 1);
        SetText(texts.bonusNext, "+" + NumberOperations::FormatDecimals((next.bonus - now.bonus) * 100.0f, 1) + "%");
        SetText(texts.secondNext, "+" + NumberOperations::FormatDecimals(next.second - now.second, 1) + unit);
        // No plus sign here, because a shorter cooldown brings its own minus: from 45 to 40 it
        // reads "-5 sec".
        SetText(texts.cooldownNext, std::to_string(next.cooldown - now.cooldown) + " sec");
    } else {
        SetText(texts.bonusNext, "Max");
        SetText(texts.secondNext, "Max");
        SetText(texts.cooldownNext, "Max");
    }
}

void UpgradablePowerUp::RefreshPowerUpTimes(float duration, float cooldown) {
    if (PowerUp* p = FindPowerUp()) p->RefreshParameters(duration, cooldown, -1);
}

UpgradablePowerUp::Figures UpgradablePowerUp::CurrentFigures() {
    const FigureFields f = Fields();
    return {f.bonus, f.second, f.cooldown};
}

void UpgradablePowerUp::ApplyFigures(const Figures& figures) {
    // Fields() returns references, so these assignments write straight into the derived entry's
    // own members. CurrentFigures, by contrast, returns copies.
    const FigureFields f = Fields();
    f.bonus = figures.bonus;
    f.second = figures.second;
    f.cooldown = figures.cooldown;
}

UpgradablePowerUp::FigureTexts UpgradablePowerUp::Texts() {
    const FigureFields f = Fields();
    return {f.bonusText.Get(),    f.bonusTextNext.Get(), f.secondText.Get(),
            f.secondTextNext.Get(), f.cooldownText.Get(), f.cooldownTextNext.Get()};
}

// Used while the entry is locked; the texts for the next level's gain are left untouched.
void UpgradablePowerUp::ShowLevelOneFigures() {
    const Figures now = CurrentFigures();
    const FigureTexts texts = Texts();
    SetText(texts.bonus, NumberOperations::FormatDecimals(now.bonus * 100.0f, 1) + "%");
    SetText(texts.second, SecondPrefix() + NumberOperations::FormatDecimals(now.second, 1) + SecondUnit());
    SetText(texts.cooldown, std::to_string(now.cooldown) + " sec");
}

void UpgradablePowerUp::RefreshPowerUpCostForUnlock() {
    // The button can be pressed even when the gems fall short; BuyLevel then returns without
    // buying.
    if (vex::Button* button = upgradeButton.Get()) button->SetInteractable(true);
    if (vex::Image* image = UpgradeButtonImage())
        if (SpriteMap::instance) image->SetSprite(SpriteMap::instance->buttonPurpleSprite);
    vex::Text* cost = upgradeCostText.Get();
    SetText(cost, std::to_string(baseCost));
    // Start hides the icon and centres the text while the wave is not reached. This undoes both,
    // and the check on the icon keeps it from moving the price on later calls.
    if (vex::GameObject* gem = GemIconOf(cost); gem && !gem->activeSelf()) {
        gem->SetActive(true);
        if (vex::RectTransform* rt = cost->rectTransform())
            rt->SetAnchoredPosition({kCostTextWithGemX, rt->anchoredPosition().y});
    }
    if (PowerUpController* controller = GetComponent<PowerUpController>()) controller->PowerUpUnlockCheck();
}

void UpgradablePowerUp::RefreshPowerUpLevelText() {
    if (!isUnlocked) return;
    // Only a badge still below full size is animated, so later level-ups change just the number.
    if (vex::Transform* badge = powerUpLevelBG.Get())
        if (badge->localScale().x < 1.0f) vex::TransformTweens::Scale(badge, vex::Vector3{1, 1, 1}, 0.5f).SetUnscaled();
    SetText(powerUpLevelText.Get(), std::to_string(level));
}

void UpgradablePowerUp::UnlockCheck() {
    vex::Button* button = upgradeButton.Get();
    if (level - 1 < maxLevel) {
        if (isUnlocked) {
            const bool affordable = GemBalance() >= NextPrice();
            if (button) button->SetInteractable(affordable);
            if (vex::Image* image = UpgradeButtonImage(); image && SpriteMap::instance)
                image->SetSprite(affordable ? SpriteMap::instance->buttonGreenSprite
                                            : SpriteMap::instance->buttonPassiveSprite);
        } else if (LastReachedWave() >= requaredLevel - 1) {
            RefreshPowerUpCostForUnlock();
        }
        // Before the required wave the price text reads "Level n" instead of a price, so it is not
        // styled as one.
        if (isUnlocked || LastReachedWave() >= requaredLevel - 1)
            PriceTag::Show(upgradeCostText.Get(), GemBalance() >= NextPrice());
        const bool interactable = button && button->interactable();
        // The caption's colours are updated only when the button's state differs from the last one
        // pushed, not on every gem change.
        if (interactable != cachedButtonState) {
            if (SpriteMap::instance) SpriteMap::instance->UpgradeTextOperation(upgradeButtonText.Get(), interactable);
            cachedButtonState = interactable;
        }
        return;
    }
    // The last-level look is applied once; later gem and record events stop here.
    if (maxFlag) return;
    cachedButtonState = false;
    if (button) {
        button->SetInteractable(false);
        if (vex::Image* image = UpgradeButtonImage(); image && SpriteMap::instance)
            image->SetSprite(SpriteMap::instance->maxSprite);
        vex::Transform* t = button->transform();
        // The children are hidden, so the button shows only its own "max" sprite.
        for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
    }
    maxFlag = true;
}

void UpgradablePowerUp::OnEnable() {
    vex::Ref<UpgradablePowerUp> self(this);
    auto check = [self] {
        if (UpgradablePowerUp* p = self.Get()) p->UnlockCheck();
    };
    gemConnection_ = CurrencyController::GemOperation.Connect(check);
    recordConnection_ = GameController::NewRecord.Connect(check);
}

void UpgradablePowerUp::OnDisable() {
    gemConnection_.Disconnect();
    recordConnection_.Disconnect();
}

void UpgradablePowerUp::Start() {
    // Applied even when the controller has already restored the level; it copies the same row
    // again, so running it twice changes nothing.
    SetPowerUpVariables();
    if (isUnlocked) {
        RefreshPowerUpLevelText();
        RefreshPowerUpCost();
        RefreshUITexts();
        UnlockPowerUpButton();
    } else {
        ShowLevelOneFigures();
        SetText(upgradeButtonText.Get(), "UNLOCK");
        vex::Text* cost = upgradeCostText.Get();
        // An entry that requires wave 5 shows "Level 5" in place of its price, with the gem icon
        // hidden and the text moved to x = 0.
        if (LastReachedWave() < requaredLevel - 1) {
            SetText(cost, "Level " + std::to_string(requaredLevel));
            if (vex::GameObject* gem = GemIconOf(cost)) gem->SetActive(false);
            if (cost)
                if (vex::RectTransform* rt = cost->rectTransform()) rt->SetAnchoredPosition({0, rt->anchoredPosition().y});
        } else {
            SetText(cost, std::to_string(baseCost));
        }
    }
    // Comes last, after the texts are in place: it sets the first button style without waiting for
    // an event, and turns an entry whose wave is already reached into an unlock offer.
    UnlockCheck();
}

}  // namespace vexgame
