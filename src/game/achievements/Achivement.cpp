/*
 * Runs one goal row. Counts arrive through OnNotify, CheckValue turns them into the bar,
 * percentage and button state, and a claim pays and raises the level. SetAchivementLimit must
 * follow a level change: it loads the matching threshold before CheckValue measures against it, or
 * switches to the completed look when no threshold is left. The controller is called back whenever
 * the set of ready rows changes, so that its badge stays current.
 */
#include "game/achievements/Achivement.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/ui/LevelUpEffector.h"
#include "game/ui/SpriteMap.h"

namespace vexgame {

namespace {

// "N%" without touching the heap (a short string stays in place).
std::string Percent(int percent) {
    // Room for seven characters and the terminator; CheckValue passes 0 to 100, so "100%" fits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%d%%", percent);
    return std::string(buffer);
}

}  // namespace

void Achivement::Awake() {
    if (vex::Button* button = collectButton.Get()) {
        // The click handler resolves the row through a Ref on each click instead of keeping a raw
        // pointer, and does nothing when the row no longer resolves.
        vex::Ref<Achivement> self = this;
        button->onClick.Connect([self] {
            if (Achivement* row = self.Get()) row->GetAchivementPrizeWithLevelUp();
        });
    }
    if (vex::Transform* s = stars.Get())
        for (int i = 0; i < s->childCount() && i < LevelCount(); ++i) s->GetChild(i)->gameObject()->SetActive(true);
    SetStarStates();
}

vex::Image* Achivement::ButtonImage() {
    // The lookup counts as done only once a button was there. A missing button is tried again next
    // time, while a button without an image is remembered as null.
    if (!buttonImageLooked_) {
        if (vex::Button* button = collectButton.Get()) {
            buttonImage_ = button->GetComponent<vex::Image>();
            buttonImageLooked_ = true;
        }
    }
    return buttonImage_;
}

void Achivement::OnNotify(float v, bool incremental) {
    // An incremental report adds to the count; any other replaces it.
    value = incremental ? value + v : v;
    CheckValue();
}

void Achivement::SetAchivementLimit() {
    if (achivementLevel < LevelCount()) {
        achivementLimit = static_cast<float>(achivementLimits[static_cast<size_t>(achivementLevel)]);
        // SetDescription and CheckValue both read achivementLimit, so they must come after it is
        // set.
        SetDescription();
        CheckValue();
        if (vex::Text* prize = prizeText.Get()) {
            const size_t index = static_cast<size_t>(achivementLevel);
            // A level without a prize entry shows 0, the same amount a claim would pay.
            prize->SetText(std::to_string(index < achivementPrizes.size() ? achivementPrizes[index] : 0));
        }
        return;
    }
    ApplyCompletedLook();
}

// CheckValue returns at once for a completed row, so the threshold, bar and percentage are given
// their final values here.
void Achivement::ApplyCompletedLook() {
    isReadyToCollect = false;
    if (!achivementLimits.empty()) achivementLimit = static_cast<float>(achivementLimits.back());
    if (vex::Text* description = descriptionText.Get()) description->SetText("Completed");
    if (vex::Image* fill = progressionFilledImage.Get()) fill->SetFillAmount(1.0f);
    if (vex::Text* percent = progressionText.Get()) percent->SetText("100%");
    shownPercent_ = 100;
    // Nothing is left to win: the prize goes, and the max button shows in its own colours
    // rather than dimmed like a claim that is not ready.
    if (vex::Text* prize = prizeText.Get()) prize->gameObject()->SetActive(false);
    if (vex::Button* button = collectButton.Get()) {
        button->SetInteractable(false);
        button->SetTransition(vex::Button::Transition::None);
        if (vex::Image* image = ButtonImage(); image && SpriteMap::instance) image->SetSprite(SpriteMap::instance->maxSprite);
        vex::Transform* t = button->transform();
        for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
    }
    if (AchivementController* controller = AchivementController::instance) controller->RemoveObserver(this);
    // The frame goes on once, under the row's second child.
    if (!frameAdded_ && SpriteMap::instance && SpriteMap::instance->yellowFrame && transform()->childCount() > 1) {
        if (vex::GameObject* frame = vex::Instantiate(SpriteMap::instance->yellowFrame, transform()->GetChild(1)))
            frame->transform()->SetLocalPosition({0, 0, 0});
        // Set even when Instantiate returned nothing, so the frame is not tried again.
        frameAdded_ = true;
    }
}

void Achivement::SetDescription() {
    vex::Text* description = descriptionText.Get();
    if (!description) return;
    // Going through an integer prints "500"; to_string on the float would print "500.000000".
    const std::string threshold = std::to_string(static_cast<long long>(achivementLimit));
    std::string text;
    text.reserve(achivementDescription.size() + threshold.size());
    for (char c : achivementDescription) {
        if (c == '*') text += threshold;
        else text += c;
    }
    description->SetText(std::move(text));
}

void Achivement::CheckValue() {
    // Past the last level there is no threshold to index, and the completed look must stay.
    if (achivementLevel >= LevelCount()) return;
    const float previous =
        achivementLevel < 1 ? 0.0f : static_cast<float>(achivementLimits[static_cast<size_t>(achivementLevel - 1)]);
    const float span = achivementLimit - previous;
    // The bar covers only the current level's stretch. With limits 10 and 50, level 1 and a count
    // of 20, it is (20 - 10) / 40 = 0.25. A span of zero or less cannot be divided by, so the bar
    // is then either empty or full.
    const float fill = span > 0 ? std::clamp((value - previous) / span, 0.0f, 1.0f) : (value >= achivementLimit ? 1.0f : 0.0f);
    if (vex::Image* bar = progressionFilledImage.Get()) bar->SetFillAmount(fill);
    // Truncated, so "100%" appears only at a full bar; 0.999 still reads 99.
    const int percent = static_cast<int>(fill * 100.0f);
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        if (vex::Text* text = progressionText.Get()) text->SetText(Percent(percent));
    }

    const bool interactable = achivementLimit > 0 ? value / achivementLimit >= 1.0f : value >= achivementLimit;
    vex::Button* button = collectButton.Get();
    if (button) button->SetInteractable(interactable);
    SpriteMap* sprites = SpriteMap::instance;
    if (interactable) {
        if (vex::Image* image = ButtonImage(); image && sprites) image->SetSprite(sprites->buttonGreenSprite);
        // Only the change to ready gets in, so later reports neither recount the badge nor move
        // the row again. The flag is raised before UnlockCheck because that call counts raised
        // flags.
        if (!isReadyToCollect) {
            isReadyToCollect = true;
            if (AchivementController* controller = AchivementController::instance) controller->UnlockCheck();
            // Ready rows head the list the next time the panel opens.
            if (!gameObject()->activeInHierarchy()) transform()->SetAsFirstSibling();
        }
    } else {
        if (vex::Image* image = ButtonImage(); image && sprites) image->SetSprite(sprites->buttonPassiveSprite);
        isReadyToCollect = false;
    }
    // The caption is recoloured only when the state flips, not on every report.
    if (interactable != cachedButtonState) {
        if (sprites) sprites->UpgradeTextOperation(claimText.Get(), interactable);
        cachedButtonState = interactable;
    }
}

void Achivement::SetStarStates() {
    if (vex::Transform* s = stars.Get()) {
        for (int i = 0; i < s->childCount(); ++i) {
            vex::Image* star = s->GetChild(i)->gameObject()->GetComponent<vex::Image>();
            // Level 2 lights the stars at 0 and 1; the rest get the passive sprite.
            if (star) star->SetSprite(i < achivementLevel ? starSprite : passiveStarSprite);
        }
    }
    if (vex::Text* title = titleText.Get(); title && !achivementTitles.empty()) {
        // The last title stays once the levels run past the list: level 3 with three titles shows
        // index 2.
        const size_t index = std::min(static_cast<size_t>(std::max(achivementLevel, 0)), achivementTitles.size() - 1);
        title->SetText(achivementTitles[index]);
    }
}

void Achivement::GetAchivementPrizeWithLevelUp() {
    // Only a ready row below its last level pays (the button is off otherwise).
    if (!isReadyToCollect || IsCompleted()) return;
    if (LevelUpEffector* flash = LevelUpEffector::instance)
        if (vex::Transform* image = transform()->Find("PowerUpImage")) flash->LevelAnim(image);
    const size_t index = static_cast<size_t>(achivementLevel);
    // A missing or negative prize pays 0, and the claim still raises the level.
    const int prize = index < achivementPrizes.size() ? std::max(achivementPrizes[index], 0) : 0;
    vex::Log::Info("Collect (" + std::to_string(prize) + ") Gems");
    // The raised level is stored before the gems are credited.
    if (AchivementController* controller = AchivementController::instance) controller->StoreClaimAndPay(*this, prize);
    if (SoundAndMusic::instance) SoundAndMusic::instance->PlayRandomCoinSound(1.0f);
    // Cleared before the next threshold is loaded, so that CheckValue sees a new change to ready
    // if the count already reaches it. With limits 10 and 50 and a count of 60, claiming level 0
    // leaves the row ready again at once.
    isReadyToCollect = false;
    // Raised only after StoreClaimAndPay, which adds the one itself; raising it earlier would
    // store a level too many.
    achivementLevel += 1;
    SetAchivementLimit();
    SetStarStates();
    // A row that is ready again has already refreshed the badge from CheckValue; otherwise the
    // claimed row must be taken off it here.
    if (!isReadyToCollect)
        if (AchivementController* controller = AchivementController::instance) controller->UnlockCheck();
    vex::Haptics::Get().LightImpact();
    EventManager::IfPresent([this](EventManager& events) { events.SendAchievementClaimLog(ID); });
}

}  // namespace vexgame
