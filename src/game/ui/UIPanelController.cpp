/*
 * Runs the bottom bar's panels, the wave-completed popup and the flying currency pieces. Opening a
 * panel stops game time once the first tutorial is done, and closing it restores the speed held in
 * cachedTimeScale; activePanelIndex tells the methods which panel is open. The popup keeps a
 * record's prize in pendingPrize_ until it starts to shrink or a newer popup replaces it, then
 * hands it to the currency animation. Panel and popup movements and the flights run on unscaled
 * time, so a stopped game does not freeze them.
 */
#include "game/ui/UIPanelController.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/services/Haptics.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/store/StoreController.h"
#include "game/towers/TowerEditor.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/SpriteMap.h"

namespace vexgame {
namespace {

constexpr float kPanelOpenTime = 0.3f;
constexpr float kPanelCloseTime = 0.1f;
constexpr float kMaskFadeTime = 0.3f;
constexpr float kCloseAllDelay = 1.0f;
constexpr const char* kCloseAllTag = "CloseAllPanels";
constexpr const char* kScrollContentPath = "ItemsPanelParent/Content";

constexpr float kPopupShowTime = 0.2f;
constexpr float kPopupStay = 2.5f;
constexpr float kPopupShrinkTime = 0.5f;
constexpr float kPopupFadeOutTime = 0.4f;
constexpr float kBarDelay = 1.0f;
constexpr float kBarGrowTime = 1.0f;

// A piece flies two legs of this length, out to a scattered point and then home.
constexpr float kPieceLeg = 0.5f;
constexpr float kPieceMaxDelay = 0.5f;

vex::RectTransform* RectOf(vex::Transform* t) { return t ? t->gameObject()->GetComponent<vex::RectTransform>() : nullptr; }

void SetAnchoredY(vex::RectTransform* rt, float y) {
    if (!rt) return;
    vex::Vector2 p = rt->anchoredPosition();
    p.y = y;
    rt->SetAnchoredPosition(p);
}

void LightHaptic() { vex::Haptics::Get().LightImpact(); }

bool RunIsLost() { return GameController::instance && GameController::instance->gameOverFlag; }

}  // namespace

// -1 means that no panel is open.
void UIPanelController::Awake() { activePanelIndex = -1; }

// Only a positive answer is cached. Until the tutorial is completed each call reads the preference
// again, so completion is noticed without a restart.
bool UIPanelController::FirstTutorialCompleted() {
    if (!_firstTutorialCompleted) _firstTutorialCompleted = vex::Prefs::GetInt(Constants::firstTutorialCompleted, 0) == 1;
    return _firstTutorialCompleted;
}

void UIPanelController::SetTabState(vex::Transform* tab, bool active) {
    if (!tab) return;
    if (auto* image = tab->gameObject()->GetComponent<vex::Image>()) {
        // Without a sprite map, or with a null sprite in it, the tab keeps its picture but still
        // changes its icon and height.
        if (const SpriteMap* sprites = SpriteMap::instance) {
            vex::Sprite* look = active ? sprites->tabButtonActiveSprite : sprites->tabButtonPassiveSprite;
            if (look) image->SetSprite(look);
        }
    }
    if (vex::Transform* icon = tab->Find("ActiveIcon"))
        if (auto* iconImage = icon->gameObject()->GetComponent<vex::Image>()) iconImage->SetEnabled(active);
    SetAnchoredY(RectOf(tab), active ? kTabActiveY : kTabPassiveY);
}

void UIPanelController::HidePanel(vex::Transform* panel) {
    vex::RectTransform* rt = RectOf(panel);
    if (!rt) return;
    // Stops an opening slide together with its completion, which would otherwise dim the screen
    // after the panel was closed.
    vex::Tweens::KillAll(rt);
    vex::GameObject* go = panel->gameObject();
    // The panel stays active until it has slid away. Reopening it meanwhile kills this tween, and
    // with it the pending deactivation.
    vex::UiTweens::AnchorPosY(rt, kPanelHiddenY, kPanelCloseTime)
        .SetEase(vex::Ease::Linear)
        .SetUnscaled()
        .OnComplete([go] { go->SetActive(false); });
}

void UIPanelController::FadeMaskOut() {
    vex::Image* dim = mask.Get();
    if (!dim) return;
    // Taps pass through at once, although the dimming takes another 0.3 s to fade.
    dim->SetRaycastTarget(false);
    vex::Tweens::KillAll(dim);
    vex::UiTweens::Fade(dim, 0.0f, kMaskFadeTime).SetUnscaled();
}

// Acts only if this controller stopped the time, so a pause made elsewhere is left alone. A game
// that ran at speed 2 before the panel opened returns to 2.
void UIPanelController::ResumeGame() {
    if (pausedTheGame_ && cachedTimeScale > 0) vex::Time::SetTimeScale(cachedTimeScale);
    pausedTheGame_ = false;
}

void UIPanelController::ActivatePanelWithIndex(int index) {
    // A tap on the open panel's tab closes it.
    if (index == activePanelIndex) {
        CloseAllPanels();
        return;
    }
    // Until the first tutorial is completed, panels open over a running game.
    if (FirstTutorialCompleted()) {
        // Switching from one open panel to another finds the game already still.
        if (vex::Time::timeScale() > 0) {
            cachedTimeScale = vex::Time::timeScale();
            pausedTheGame_ = true;
        }
        vex::Time::SetTimeScale(0);
    }
    vex::Image* dim = mask.Get();
    if (dim) {
        dim->SetRaycastTarget(true);
        vex::Tweens::KillAll(dim);  // an earlier close's fade must not run on under the new panel
    }
    activePanelIndex = index;

    vex::Transform* tabs = tabButtons.Get();
    vex::Transform* panels = tabPanels.Get();
    // The two lists may differ in length, so the loop covers the longer one and each access checks
    // its own bound.
    const int count = std::max(tabs ? tabs->childCount() : 0, panels ? panels->childCount() : 0);
    for (int i = 0; i < count; ++i) {
        const bool open = i == index;
        if (tabs && i < tabs->childCount()) SetTabState(tabs->GetChild(i), open);
        if (!panels || i >= panels->childCount()) continue;
        vex::Transform* panel = panels->GetChild(i);
        if (!open) {
            HidePanel(panel);
            continue;
        }
        vex::RectTransform* rt = RectOf(panel);
        if (!rt) continue;
        panel->gameObject()->SetActive(true);
        // Cancels a close still in progress, whose completion would switch this panel off again.
        vex::Tweens::KillAll(rt);
        // The callback runs after the slide, when the mask may be gone, so it holds a reference it
        // can test and not a bare pointer.
        vex::Ref<vex::Image> dimRef = dim;
        // Time scale may be 0 by now, and a scaled slide would never move.
        vex::UiTweens::AnchorPosY(rt, kPanelShownY, kPanelOpenTime)
            .SetEase(vex::Ease::Linear)
            .SetUnscaled()
            .OnComplete([dimRef] {
                // Dimming waits for the slide: the panel arrives at 0.3 s and the mask reaches its
                // full alpha at 0.6 s.
                vex::Image* m = dimRef.Get();
                if (!m) return;
                vex::Tweens::KillAll(m);
                vex::UiTweens::Fade(m, kMaskAlpha, kMaskFadeTime).SetUnscaled();
                m->SetRaycastTarget(true);
            });
        // This panel's list opens at its start, wherever it was last scrolled to.
        if (i == kScrollResetPanel)
            if (vex::RectTransform* content = RectOf(panel->Find(kScrollContentPath))) SetAnchoredY(content, 0.0f);
    }

    if (index == kStorePanel)
        if (StoreController* store = storeController.Get()) {
            store->SetCoinExchangeAmounts();
            store->CheckDailyPackageAnimationState(true);
        }
    LightHaptic();
}

// Closes just the open panel and its tab; unlike CloseAllPanels it leaves tower menus alone and
// does not check for a lost run.
void UIPanelController::CloseActivePanel() {
    if (activePanelIndex < 0) return;
    vex::Transform* panels = tabPanels.Get();
    if (panels && activePanelIndex < panels->childCount()) HidePanel(panels->GetChild(activePanelIndex));
    vex::Transform* tabs = tabButtons.Get();
    if (tabs && activePanelIndex < tabs->childCount()) SetTabState(tabs->GetChild(activePanelIndex), false);
    FadeMaskOut();
    StorePanelAnimationCheck();
    activePanelIndex = -1;
    LightHaptic();
    TutorialCancelCheck();
    ResumeGame();
}

// Looks the editor up by object name when the reference is empty and keeps the result for later
// calls.
void UIPanelController::CloseTowerMenus() {
    if (!towerEditor)
        if (vex::GameObject* go = vex::GameObject::Find("TowerEditor")) towerEditor = go->GetComponent<TowerEditor>();
    if (TowerEditor* editor = towerEditor.Get(); editor && editor->towerEditMenuIsActive) editor->TowerEditCancel(true);
}

// Hides every panel, not just the one recorded as open, so it also works with activePanelIndex at
// -1.
void UIPanelController::CloseAllPanels() {
    CloseTowerMenus();
    if (vex::Transform* panels = tabPanels.Get())
        for (int i = 0; i < panels->childCount(); ++i) HidePanel(panels->GetChild(i));
    if (vex::Transform* tabs = tabButtons.Get())
        for (int i = 0; i < tabs->childCount(); ++i) SetTabState(tabs->GetChild(i), false);
    FadeMaskOut();
    // The closed panel is forgotten now, not when the fade ends: a tab tapped during the
    // fade opens its panel again, and a panel opened meanwhile stays open.
    StorePanelAnimationCheck();
    activePanelIndex = -1;
    LightHaptic();
    TutorialCancelCheck();
    if (RunIsLost()) {
        pausedTheGame_ = false;  // the lost run keeps the speed the game-over left it at
        return;
    }
    ResumeGame();
}

void UIPanelController::CloseAllPanelsWithDelay() {
    Invoke([this] { CloseAllPanels(); }, kCloseAllDelay, 0.0f, kCloseAllTag);
}

// Has to run before activePanelIndex is reset, since the index is how it knows that the store is
// the panel being closed.
void UIPanelController::StorePanelAnimationCheck() {
    if (activePanelIndex != kStorePanel) return;
    if (StoreController* store = storeController.Get()) store->CheckDailyPackageAnimationState(false);
}

// Closing a panel during the UnlockFirstTower step sends the tutorial back to ClickTowerPlacement
// and closes everything once more after a second. In any other step it does nothing.
void UIPanelController::TutorialCancelCheck() {
    TutorialSystem* tutorial = TutorialSystem::instance;
    if (!tutorial) return;
    if (static_cast<int>(tutorial->tutorialState) != static_cast<int>(TutorialSystem::TutorialState::UnlockFirstTower))
        return;
    tutorial->SetTutorialState(static_cast<int>(TutorialSystem::TutorialState::ClickTowerPlacement));
    // The delayed close runs on the controller found on UICanvas, or on this one if there is none.
    UIPanelController* owner = this;
    if (vex::GameObject* canvas = vex::GameObject::Find("UICanvas"))
        if (auto* found = canvas->GetComponent<UIPanelController>()) owner = found;
    owner->CloseAllPanelsWithDelay();
}

// ---- The wave-completed popup ----

void UIPanelController::ShowPendingPrize() {
    if (pendingPrize_ <= 0) return;
    const int prize = pendingPrize_;
    // Cleared before the flight starts, so a second call cannot show the same prize again.
    pendingPrize_ = 0;
    vex::Vector2 from{};
    if (vex::Text* gems = waveReachGemsText.Get()) {
        vex::Transform* t = gems->transform();
        // Pieces start from the gem text's first child if it has one, otherwise from the text
        // itself.
        from = t->childCount() > 0 ? t->GetChild(0)->position() : t->position();
    }
    ShowGemPrize(prize, from);
}

// After wave 7 with the boss at 10 this gives "THE BOSS IN 3 WAVES"; after wave 9, or at or past
// the boss wave, it says the boss comes next.
std::string UIPanelController::BossCountdown(int lastReachedWave, int bossLevelIndex) {
    const int left = bossLevelIndex - lastReachedWave;
    if (left <= 1) return "THE BOSS COMES NEXT!";
    return "THE BOSS IN " + std::to_string(left) + " WAVES";
}

void UIPanelController::LevelCompleteEvent(int lastReachedWave, int bossLevelIndex, bool withNewRecord) {
    lastLevelComplete = {lastReachedWave, bossLevelIndex, withNewRecord};
    // The record's prize is the player's from now on: credited (and stored with the record
    // by the game controller's commit) before any of it is shown.
    const int recordPrize = withNewRecord ? std::min(lastReachedWave, kMaxRecordPrize) : 0;
    if (recordPrize > 0) CurrencyController::CreditGemPrize(recordPrize);
    CloseTowerMenus();
    vex::RectTransform* popup = waveReachPanel.Get();
    if (!popup) {
        // With no popup there will be no flight to release the held gems, so it is done here.
        if (recordPrize > 0 && CurrencyController::instance) CurrencyController::instance->ReleaseHeldGems(recordPrize);
        return;
    }
    // A popup still showing is replaced; the prize it still shows flies now.
    ShowPendingPrize();
    vex::Transform* t = popup->transform();
    vex::CanvasGroup* group = popup->GetComponent<vex::CanvasGroup>();
    vex::Image* bar = bossIndicatorFilledImage.Get();
    // Among these is the old popup's delayed shrink, whose completion would hide the new popup.
    // Its start would have shown the old prize, which is why ShowPendingPrize runs first.
    vex::Tweens::KillAll(t);
    if (group) vex::Tweens::KillAll(group);
    if (bar) vex::Tweens::KillAll(bar);

    if (!popup->gameObject()->activeSelf()) popup->gameObject()->SetActive(true);
    if (vex::Text* title = waveIndexText.Get())
        title->SetText("WAVE " + std::to_string(lastReachedWave) + " COMPLETED");

    vex::GameObject* decoration = waveFirstTimeCompleteObjects.Get();
    if (withNewRecord) {
        if (decoration) decoration->SetActive(true);
        if (vex::Text* gems = waveReachGemsText.Get()) gems->SetText("+" + std::to_string(recordPrize));
    } else if (decoration) {
        decoration->SetActive(false);
    }
    // Without a record the middle says how far the boss is.
    if (vex::Text* countdown = bossCountdownText.Get()) {
        countdown->gameObject()->SetActive(!withNewRecord);
        countdown->SetText(BossCountdown(lastReachedWave, bossLevelIndex));
    }

    const std::string boss = std::to_string(bossLevelIndex);
    if (vex::Text* bossText = bossLevelText.Get()) bossText->SetText(boss);
    vex::Text* progressText = bossAndCurrentLevelText.Get();
    if (progressText) progressText->SetText(std::to_string(lastReachedWave) + "/" + boss);

    if (bar) {
        // The bar runs from wave 1 to the boss wave; a level of one wave is all boss.
        const float span = static_cast<float>(bossLevelIndex - 1);
        // After wave 3 with the boss at 11 the span is 10, so the bar grows from 0.2 to 0.3.
        const float from = span > 0 ? static_cast<float>(lastReachedWave - 1) / span : 1.0f;
        const float to = span > 0 ? static_cast<float>(lastReachedWave) / span : 1.0f;
        bar->SetFillAmount(from);
        vex::Ref<vex::Text> textRef = progressText;
        const std::string next = std::to_string(lastReachedWave + 1) + "/" + boss;
        // Runs on game time, unlike the popup's own tweens. At speed 1 it lasts from 1.0 s to 2.0
        // s, inside the 2.5 s stay. The caption changes as the growth begins, for example from
        // 3/11 to 4/11.
        vex::UiTweens::FillAmount(bar, to, kBarGrowTime)
            .SetDelay(kBarDelay)
            .SetEase(vex::Ease::OutBack)
            .OnStart([textRef, next] {
                if (vex::Text* text = textRef.Get()) text->SetText(next);
            });
    }

    if (group) vex::UiTweens::Fade(group, 1.0f, kPopupShowTime).SetUnscaled();
    vex::TransformTweens::ScaleY(t, 1.0f, kPopupShowTime).SetUnscaled();

    // Set only now, after the earlier popup's amount has been handed over, because there is a
    // single slot for it.
    pendingPrize_ = recordPrize;
    vex::GameObject* popupObject = popup->gameObject();
    // Waits behind the 0.2 s growth on the same scale. Its start sends the prize off, and its end
    // switches the popup off.
    vex::TransformTweens::ScaleY(t, 0.0f, kPopupShrinkTime)
        .SetDelay(kPopupStay)
        .SetUnscaled()
        .OnStart([this] { ShowPendingPrize(); })
        .OnComplete([popupObject] { popupObject->SetActive(false); });
    // Ends 0.1 s before the shrink does, so the popup is already invisible when it is deactivated.
    if (group) vex::UiTweens::Fade(group, 0.0f, kPopupFadeOutTime).SetDelay(kPopupStay).SetUnscaled();
}

// ---- Flying currency ----

void UIPanelController::SetGemAnimation(int value, vex::Vector2 firstPosition, bool /*birdAnimation*/) {
    // These gems are not in the balance yet; they are added when the first piece lands.
    CurrencyAnimation(value, gemPool.Get(), firstPosition, true);
}

void UIPanelController::ShowGemPrize(int value, vex::Vector2 firstPosition) {
    // The final true marks the gems as already credited, so landing releases them to the counter
    // and does not add them again.
    CurrencyAnimation(value, gemPool.Get(), firstPosition, true, true);
}

// Prefers the wired target, then the first counter text in the wallet that still exists; null if
// there is neither.
vex::Transform* UIPanelController::CounterOf(bool isGem) const {
    if (vex::Transform* wired = isGem ? gemTargetPosition.Get() : coinTargetPosition.Get()) return wired;
    const CurrencyController* wallet = CurrencyController::instance;
    if (!wallet) return nullptr;
    for (const vex::Ref<vex::Text>& counter : isGem ? wallet->gemCountTexts : wallet->coinCountTexts)
        if (vex::Text* text = counter.Get()) return text->transform();
    return nullptr;
}

void UIPanelController::CurrencyAnimation(int value, vex::Transform* targetPool, vex::Vector2 firstPosition, bool isGem,
                                          bool credited) {
    if (value <= 0) return;
    // Only gems can be credited in advance; coins are added on landing whatever the caller passed.
    credited = credited && isGem;
    // Gems already credited are shown at once when there is nothing to fly.
    auto showNow = [value, credited] {
        if (credited && CurrencyController::instance) CurrencyController::instance->ReleaseHeldGems(value);
    };
    if (!targetPool) {
        showNow();
        return;
    }
    // One piece per unit, up to the pool's size: 25 gems with 10 pieces make 10 flights, and the
    // first carries all 25.
    const int n = std::min(targetPool->childCount(), value);
    if (n <= 0) {
        showNow();
        return;
    }
    vex::Transform* counter = CounterOf(isGem);
    // Without a counter the pieces scatter and come back to where they started, and the amount is
    // still paid.
    const vex::Vector3 target = counter ? counter->position() : vex::Vector3(firstPosition);
    const vex::Vector3 start(firstPosition);

    int launched = 0;
    auto launch = [&](vex::Transform* piece) {
        const bool first = launched == 0;
        // A piece still in flight lands its old flight first, paying what that flight carries.
        vex::Tweens::KillAll(piece, true);
        piece->SetPosition(start);
        piece->gameObject()->SetActive(true);
        vex::Vector2 scatter{0.0f, -0.5f};
        // Several pieces spread at random, up to half a scatterUnit each way on both axes; a lone
        // piece takes the fixed offset.
        if (n > 1) scatter = {vex::Random::value() - 0.5f, vex::Random::value() - 0.5f};
        scatter *= scatterUnit;
        vex::Tween home = vex::TransformTweens::Move(piece, target, kPieceLeg);
        // The first piece does not wait, so the amount arrives after two legs, 1.0 s; the others
        // pause at their scattered point and land up to 0.5 s later.
        if (!first) home.SetDelay(vex::Random::Range(0.0f, kPieceMaxDelay));
        vex::GameObject* go = piece->gameObject();
        vex::Sequence flight = vex::Tweens::NewSequence();
        flight.Append(vex::TransformTweens::Move(piece, start + vex::Vector3(scatter), kPieceLeg))
            .Append(home)
            .SetUnscaled()
            .SetTarget(piece)
            .SetLink(go);
        if (first) {
            // Only the first piece pays, and it pays the whole value, so the number of pieces
            // never changes the sum. The wallet is looked up on landing because it may have gone
            // during the flight.
            flight.OnComplete([go, value, isGem, credited] {
                go->SetActive(false);
                CurrencyController* wallet = CurrencyController::instance;
                if (!wallet) return;
                if (credited) wallet->ReleaseHeldGems(value);
                else if (isGem) wallet->AddGem(value);
                else wallet->AddCoin(value);
            });
        } else {
            flight.OnComplete([go] { go->SetActive(false); });
        }
        ++launched;
    };
    // Idle pieces first, then those still flying, each in the pool's order.
    std::vector<vex::Transform*> order;
    order.reserve(static_cast<size_t>(targetPool->childCount()));
    // The order is settled before anything is launched, because launching changes the active flags
    // it is based on. Pass 0 collects the inactive pieces and pass 1 the active ones.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < targetPool->childCount(); ++i) {
            vex::Transform* piece = targetPool->GetChild(i);
            if (piece->gameObject()->activeSelf() == (pass == 1)) order.push_back(piece);
        }
    // The list holds each child of the pool once and n is at most the child count, so the index
    // stays in range.
    for (int i = 0; i < n; ++i) launch(order[static_cast<size_t>(i)]);
}

}  // namespace vexgame
