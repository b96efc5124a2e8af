/*
 * Runs a rating prompt from the request to the payout. RateUsEvent decides whether to ask,
 * SetRateUsPanelState opens or closes the panel, and SetRateUsPanel keeps the chosen star count
 * that Rate reads. open_ guards both directions: it turns true before the opening animation and
 * false before the closing one, so calls during an animation see the final state. The game's speed
 * is saved on opening and given back on closing, so each opening has to be paired with a close.
 */
#include "game/store/RateUsController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/services/AddressOpener.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/analytics/EventManager.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/run/Storage.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

constexpr float kStarPopTime = 0.5f;
constexpr float kStarStagger = 0.15f;
constexpr float kMaskAlpha = 0.7f;
constexpr float kMaskInTime = 0.3f;
constexpr float kMaskOutTime = 0.2f;
constexpr float kUnfoldTime = 0.15f;

}  // namespace

void RateUsController::Start() { SetRateUsPanel(kStarCount); }

UIPanelController* RateUsController::Panels() {
    if (UIPanelController* wired = uiPanelController.Get()) return wired;
    if (vex::GameObject* canvas = vex::GameObject::Find("UICanvas")) {
        // Kept for later calls. When the canvas is not found nothing is kept, and the next call
        // searches again.
        uiPanelController = canvas->GetComponent<UIPanelController>();
        return uiPanelController.Get();
    }
    return nullptr;
}

void RateUsController::RateUsEvent() {
    // These conditions are tested here only; calling SetRateUsPanelState(true) directly opens the
    // prompt regardless of them.
    if (rateUsFlag || open_ || vex::Prefs::GetInt(Constants::rateUs) != 0) return;
    SetRateUsPanelState(true);
}

void RateUsController::SetRateUsPanel(int starIndex) {
    vex::Transform* row = stars.Get();
    const int count = row ? row->childCount() : kStarCount;
    // The inner max keeps the upper bound at 1 or more even for a row without children, as clamp
    // needs ordered bounds. With five stars, 0 becomes 1 and 9 becomes 5.
    rateIndex = std::clamp(starIndex, 1, std::max(1, count));
    // Without a star row the choice is still recorded, so Rate has a valid value.
    if (!row) return;
    for (int i = 0; i < count; ++i) {
        vex::Image* image = row->GetChild(i)->gameObject()->GetComponent<vex::Image>();
        // For a choice of 3, children 0 to 2 get the active sprite and 3 and 4 the passive one.
        vex::Sprite* look = i < rateIndex ? starActiveSprite : starPassiveSprite;
        if (image && look) image->SetSprite(look);
    }
}

void RateUsController::SetRateUsPanelState(bool isActive) {
    // Only a real change acts: a second open must not take the stopped speed as the one to
    // give back, and a second close must not give it back twice.
    if (isActive == open_) return;
    open_ = isActive;
    vex::RectTransform* panel = rateUsPanel.Get();
    vex::Image* dim = mask.Get();
    if (isActive) {
        const GameController* game = GameController::instance;
        const int wave = game ? game->lastReachedWave : vex::Prefs::GetInt(Constants::lastReachedWave);
        // Wave 10 offers 10 gems; 35, like every other wave, offers 30.
        gemValue = wave == 10 ? 10 : 30;
        if (vex::Text* text = gemValueText.Get()) text->SetText("+" + std::to_string(gemValue));

        if (vex::Transform* row = stars.Get())
            for (int i = 0; i < row->childCount(); ++i) {
                vex::Transform* star = row->GetChild(i);
                // Ends tweens left from an earlier opening, which would otherwise compete with the
                // new scaling from zero.
                vex::Tweens::KillAll(star);
                star->SetLocalScale({0, 0, 0});
                // Star i starts after i * 0.15 seconds, so the fifth starts at 0.6 and is full
                // size at 1.1. The game is stopped well before that, hence the unscaled clock.
                vex::TransformTweens::Scale(star, 1.0f, kStarPopTime)
                    .SetDelay(static_cast<float>(i) * kStarStagger)
                    .SetEase(vex::Ease::OutBack)
                    .SetUnscaled();
            }

        // Read before anything below can set the speed to 0.
        cachedTimeScale = vex::Time::timeScale();
        if (panel) panel->gameObject()->SetActive(true);
        if (dim) {
            dim->gameObject()->SetActive(true);
            vex::Tweens::KillAll(dim);
            vex::UiTweens::Fade(dim, kMaskAlpha, kMaskInTime).SetUnscaled();
            dim->SetRaycastTarget(true);
        }
        if (panel) {
            vex::Transform* t = panel->transform();
            vex::Tweens::KillAll(t);
            // The fold changes the horizontal scale only, so the vertical scale still holds the
            // full size to unfold to. The game stops when the unfolding ends, not when it starts.
            vex::TransformTweens::ScaleX(t, t->localScale().y, kUnfoldTime).SetUnscaled().OnComplete([] {
                vex::Time::SetTimeScale(0);
            });
        } else {
            // With no panel there is no tween to wait for, so the game stops at once.
            vex::Time::SetTimeScale(0);
        }
        vex::Log::Info("Rate us panel opened");
        return;
    }

    // The game resumes at the start of the closing animation, not at its end.
    vex::Time::SetTimeScale(cachedTimeScale);
    if (dim) {
        vex::Tweens::KillAll(dim);
        vex::GameObject* go = dim->gameObject();
        vex::UiTweens::Fade(dim, 0.0f, kMaskOutTime).SetUnscaled().OnComplete([go] { go->SetActive(false); });
        // Touches pass through from this moment, although the dimmer stays visible for the 0.2
        // seconds of its fade.
        dim->SetRaycastTarget(false);
    }
    // Set on every close, so dismissing the prompt also keeps RateUsEvent from asking again. The
    // flag is static and holds for later instances too.
    rateUsFlag = true;
    if (panel) {
        vex::Transform* t = panel->transform();
        vex::GameObject* go = panel->gameObject();
        // Killing the unfold first keeps a close during it from stopping the game afterwards.
        vex::Tweens::KillAll(t);
        vex::TransformTweens::ScaleX(t, 0.0f, kUnfoldTime).SetUnscaled().OnComplete([go] { go->SetActive(false); });
    }
}

void RateUsController::Rate() {
    // A press while the prompt folds away rates nothing a second time.
    if (!open_) return;
    rateUsFlag = true;
    // Local copies fix the values for this rating; the callback below captures its copy by value
    // and does not depend on this object.
    const int rating = rateIndex;
    const int gems = gemValue;
    {
        // The rating and its gems are stored as one; what is announced follows the commit.
        Storage::Transaction rated;
        vex::Prefs::SetInt(Constants::rateUs, 1);
        CurrencyController::CreditGemPrize(gems);
        // Four or five stars get the record and the store page; lower ratings are paid the same
        // gems without either.
        if (rating > 3)
            Storage::AfterCommit([rating] {
                EventManager::IfPresent([rating](EventManager& events) { events.SendRateUsLog(rating); });
                vex::AddressOpener::Get().Open(kStorePage);
            });
        rated.Commit();
    }
    vex::Log::Info("Rated with " + std::to_string(rating) + " stars");
    // Clears open_, which turns away any further press at the test above.
    SetRateUsPanelState(false);
    const vex::Vector3 from = transform()->position();
    // The gems were credited in the transaction, so this concerns their display. Without a panel
    // controller there is no flight, and the same amount goes to ReleaseHeldGems.
    if (UIPanelController* panels = Panels()) panels->ShowGemPrize(gems, {from.x, from.y});
    else if (CurrencyController::instance) CurrencyController::instance->ReleaseHeldGems(gems);
}

nlohmann::ordered_json RateUsController::Dump() const {
    nlohmann::ordered_json out;
    out["open"] = open_;
    out["rateIndex"] = rateIndex;
    out["gemValue"] = gemValue;
    return out;
}

}  // namespace vexgame
