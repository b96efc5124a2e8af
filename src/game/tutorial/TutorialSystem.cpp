/*
 * Leads the player through the first battle steps with a speaking guardian, a pop-up and a
 * pointing hand. StartTutorial plays the opening lines and then enters the first step;
 * TutorialCompleteEvent, told which step was finished, runs the next one or the closing sequence.
 * Opening and closing share the handle mainSequence_, the steps use stepSequence_, and a new
 * sequence first stops the old one on its handle. Scene objects are held as references and looked
 * up again when lost, so a missing one skips its part and the sequence goes on. The sequences wait
 * for a spoken line through WaitingForLine before they move on.
 */
#include "game/tutorial/TutorialSystem.h"

#include "game/store/TimeChecker.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Analytics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"
#include "game/tutorial/TextFadeTutorial.h"

namespace vexgame {
namespace {

using State = TutorialSystem::TutorialState;

constexpr int kMaxPlacements = 64;
constexpr float kPopupScaleTime = 1.0f;
constexpr float kPopupHideTime = 1.0f;
constexpr float kBackdropAlpha = 0.8f;
constexpr float kBackdropShowTime = 1.0f;
constexpr float kBackdropHideTime = 0.5f;
// The placeholder buttons of the level templates, used while the scene has no named placements.
constexpr std::string_view kTemplateButtonsPrefix = "TowerButtons_";

// The first object of that name, preferring one that is active in the hierarchy (a scene
// may hold a copy per level template, only the current one switched on).
vex::GameObject* FindByName(std::string_view name) {
    // Remembered as a fallback while the search goes on for an active match; returning false from
    // the visitor ends the search.
    vex::GameObject* inactive = nullptr;
    vex::GameObject* active = nullptr;
    vex::SceneManager::ForEachObject([&](vex::GameObject* go) {
        if (go->name() != name) return true;
        if (go->activeInHierarchy()) {
            active = go;
            return false;
        }
        if (!inactive) inactive = go;
        return true;
    });
    return active ? active : inactive;
}

vex::Button* ButtonOf(vex::Transform* t) {
    if (!t) return nullptr;
    // A button on the object itself wins over one on a child, so a placement may be a bare button
    // or a parent that contains one.
    if (auto* b = t->gameObject()->GetComponent<vex::Button>()) return b;
    return t->gameObject()->GetComponentInChildren<vex::Button>(true);
}

// Hands the trusted clock its connection check: the clock's object carries the check.
void RequestConnectionCheck(vex::GameObject& checker) {
    vex::Log::Info("Tutorial: connection check asked of " + checker.name());
    if (auto* clock = checker.GetComponent<TimeChecker>()) clock->ConnectionCheck();
}

}  // namespace

const char* TutorialSystem::StateName(int state) {
    switch (static_cast<State>(state)) {
        case State::None: return "None";
        case State::ClickTowerPlacement: return "ClickTowerPlacement";
        case State::ClickTowerMenuBuyButton: return "ClickTowerMenuBuyButton";
        case State::UnlockFirstTower: return "UnlockFirstTower";
        case State::ClickTowerPlacement2: return "ClickTowerPlacement2";
        case State::ClickTowerMenuBuyButton2: return "ClickTowerMenuBuyButton2";
    }
    // Reached by a number that matches no enumerator; callers can append the result to a string
    // without a null check.
    return "";
}

void TutorialSystem::Awake() { instance = this; }

void TutorialSystem::OnDestroy() {
    // Another instance may have taken the pointer in its own Awake; clearing it then would cut off
    // the live one.
    if (instance == this) instance = nullptr;
}

bool TutorialSystem::StepSequenceRunning() const { return vex::Routines::IsRunning(stepSequence_); }

// ---- What the rest of the game calls ----

void TutorialSystem::StartTutorial() {
    // Must come before the opening sequence, which locks the placements and menus found here.
    FindSceneObjects();
    if (vex::GameObject* canvas = tutorialCanvas.Get()) canvas->SetActive(true);
    EventManager::IfPresent([](EventManager& events) { events.TutorialBegin(); });
    if (mainSequence_) StopCoroutine(mainSequence_);
    mainSequence_ = StartCoroutine(OpeningSequence());
}

void TutorialSystem::TutorialCompleteEvent(int eventIndex) {
    vex::Log::Info("ENUM COUNT : " + std::to_string(kStateCount));
    // eventIndex is the step just finished, so its successor is started as long as that is still
    // below kStateCount.
    if (eventIndex + 1 < kStateCount) {
        tutorialState = eventIndex + 1;
        RunStep(eventIndex + 1);
        vex::Log::Info(std::string("Tutorial Completed: ") + StateName(eventIndex));
        return;
    }
    // The last step is done: the guardian's closing words, then the battle.
    tutorialState = static_cast<int>(State::None);
    // Stored before the closing words begin, so the flag does not depend on their being heard to
    // the end.
    vex::Prefs::SetInt(Constants::firstTutorialCompleted, 1);
    // A step may still be waiting to move the hand; it has to stop before the hand is hidden, or
    // it would start a new movement afterwards.
    if (stepSequence_) StopCoroutine(stepSequence_);
    stepSequence_ = {};
    if (vex::Transform* hand = guideHand.Get()) {
        vex::Tweens::KillAll(hand);
        hand->gameObject()->SetActive(false);
    }
    if (mainSequence_) StopCoroutine(mainSequence_);
    mainSequence_ = StartCoroutine(ClosingSequence());
}

void TutorialSystem::SetTutorialState(int eventIndex) {
    if (stepSequence_) StopCoroutine(stepSequence_);
    stepSequence_ = {};
    // Ends a hand movement left from the previous step, whose completion would play the click at
    // the old target.
    if (vex::Transform* hand = guideHand.Get()) vex::Tweens::KillAll(hand);
    RunStep(eventIndex);
}

void TutorialSystem::RunStep(int state) {
    if (stepSequence_) StopCoroutine(stepSequence_);
    stepSequence_ = StartCoroutine(StepSequence(state));
}

// ---- The sequences ----

vex::Routine TutorialSystem::OpeningSequence() {
    // Placements and menus stay locked until the closing sequence; the placement steps switch on
    // placement 0 alone.
    SetPlacementsInteractable(false);
    SetMenusInteractable(false);
    co_await vex::WaitForSeconds(1.5f);
    SetTutorialPopUp(0, true);
    // The pop-up needs kPopupScaleTime, 1 second, to open and its line starts only then, so this
    // pause reaches past the opening before the wait for the line begins.
    co_await vex::WaitForSeconds(1.5f);
    co_await vex::WaitWhile([this] { return WaitingForLine(); });
    vex::Log::Info("RESUME");
    co_await vex::WaitForSeconds(1.0f);
    SetTutorialPopUp(1, true);
    co_await vex::WaitWhile([this] { return WaitingForLine(); });
    co_await vex::WaitForSeconds(1.0f);
    // This routine is about to end, so its handle is given up before the steps take over under
    // their own handle.
    mainSequence_ = {};
    SetTutorialState(static_cast<int>(State::ClickTowerPlacement));
}

vex::Routine TutorialSystem::StepSequence(int state) {
    // Set here as well as in TutorialCompleteEvent, because SetTutorialState comes straight to the
    // step.
    tutorialState = state;
    if (vex::Transform* hand = guideHand.Get()) {
        hand->gameObject()->SetActive(true);
        vex::Tweens::KillAll(hand);
    }
    co_await vex::NextFrame();
    // The step's line sits one place after its state number in tutorialTexts, so a new state also
    // needs a line at that place.
    SetTutorialPopUp(state + 1, true);
    // For a state outside the pointing steps the line is still shown, but the hand stays where it
    // is. The comparison relies on the enumerators from ClickTowerPlacement to
    // ClickTowerMenuBuyButton2 being consecutive.
    if (state < static_cast<int>(State::ClickTowerPlacement) || state > static_cast<int>(State::ClickTowerMenuBuyButton2))
        co_return;

    const State step = static_cast<State>(state);
    const bool longWait = step == State::UnlockFirstTower || step == State::ClickTowerPlacement2;
    co_await vex::WaitForSeconds(longWait ? 1.0f : 0.5f);

    // Done after the waits, so that the raw target pointer chosen below is fresh and is used
    // without another wait in between.
    FindSceneObjects();  // the menus may have been built, or rebuilt, since the last step
    vex::Transform* target = nullptr;
    float moveTime = 0.5f;
    switch (step) {
        case State::ClickTowerPlacement:
        case State::ClickTowerPlacement2:
            // The first placement is the one pointed at, and it was locked by the opening, so it
            // must be switched on for the player to tap it.
            SetPlacementInteractable(0, true);
            target = allPlacements.empty() ? nullptr : allPlacements[0].Get();
            moveTime = 1.0f;
            break;
        case State::ClickTowerMenuBuyButton:
        case State::ClickTowerMenuBuyButton2:
            // The hand points at the first child of "BuyButtons"; a menu with no buttons yet
            // leaves target null and ends in the warning below.
            if (vex::Transform* menu = towerBuyMenu.Get())
                if (vex::Transform* buttons = menu->Find("BuyButtons"))
                    if (buttons->childCount() > 0) target = buttons->GetChild(0);
            break;
        case State::UnlockFirstTower: target = arrowTowerUnlockButton.Get(); break;
        case State::None: break;
    }
    // The step stays current without a target: the line is on screen, and TutorialCompleteEvent
    // can still move the tutorial on.
    if (!target) {
        vex::Log::Warning(std::string("Tutorial: nothing to point at for ") + StateName(state));
        co_return;
    }
    MoveHandTo(target, moveTime);
}

vex::Routine TutorialSystem::ClosingSequence() {
    if (!vex::Prefs::HasKey(Constants::tutorialCompletedLog)) {
        // Harmless to send again after a crash: the guard goes with the next write.
        vex::Prefs::SetIntWithNextWrite(Constants::tutorialCompletedLog, 1);
        vex::Analytics::Get().SetUserProperty("TutorialCompleted", "1");
    }
    co_await vex::WaitForSeconds(1.0f);
    // The closing words are the last entry of tutorialTexts, so new lines have to go before it. An
    // empty list gives -1, which is handled as an unknown line.
    SetTutorialPopUp(static_cast<int>(tutorialTexts.size()) - 1, true);
    co_await vex::WaitWhile([this] { return WaitingForLine(); });
    co_await vex::WaitForSeconds(1.0f);
    SetMenusInteractable(true);
    // The index has no effect when hiding.
    SetTutorialPopUp(0, false);
    // As long as kPopupHideTime, 1 second, so the pop-up can shrink away before the canvas is
    // switched off below.
    co_await vex::WaitForSeconds(1.0f);

    if (SoundAndMusic::instance) SoundAndMusic::instance->FinishTutorialSounds();
    if (GameController::instance) GameController::instance->TutorialCompleted();
    // Unlocked after the game controller has been told, so the placements open up once it knows
    // the tutorial is over.
    SetPlacementsInteractable(true);
    EventManager::IfPresent([](EventManager& events) { events.TutorialCompleted(); });
    if (vex::GameObject* checker = vex::GameObject::Find("TimeChecker")) StartCoroutine(TimeCheckLater(checker));
    if (vex::GameObject* canvas = tutorialCanvas.Get()) canvas->SetActive(false);
    mainSequence_ = {};
}

vex::Routine TutorialSystem::TimeCheckLater(vex::Ref<vex::GameObject> checker) {
    // Real time, so neither a pause nor a changed game speed shifts the check. The object is held
    // by a reference and tested after the wait, since it may be gone by then.
    co_await vex::WaitForSecondsRealtime(kTimeCheckDelay);
    if (vex::GameObject* go = checker.Get()) RequestConnectionCheck(*go);
}

// ---- The pop-up and the guardian ----

void TutorialSystem::SetTutorialPopUp(int messageIndex, bool isActive) {
    vex::Transform* popup = tutorialPopup.Get();
    vex::Image* backdrop = bottomTutorialImage.Get();
    if (isActive) {
        if (!popup) {
            // With no pop-up to open, the line starts directly, so the sequences still get their
            // text and its end.
            SetTutorialMessageWithIndex(messageIndex);
            return;
        }
        if (!popup->gameObject()->activeSelf()) popup->gameObject()->SetActive(true);
        const vex::Vector3 scale = popup->localScale();
        // Already fully open, so the line can start at once. Only x and y are compared, because
        // the opening scales to (1, 1, 0).
        if (scale.x == 1.0f && scale.y == 1.0f) {
            SetTutorialMessageWithIndex(messageIndex);
            return;
        }
        // One opening at a time: a newer line replaces one still waiting for the pop-up.
        vex::Tweens::KillAll(popup);
        // Covers the gap in which the line has been asked for but characterTalking is not yet set;
        // it is cleared when the opening ends and hands the line over.
        linePending_ = true;
        // The callback runs up to a second later, so it holds a checked reference instead of a
        // bare this.
        vex::Ref<TutorialSystem> self = this;
        vex::TransformTweens::Scale(popup, vex::Vector3{1, 1, 0}, kPopupScaleTime)
            .SetEase(vex::Ease::OutBack)
            .OnComplete([self, messageIndex] {
                if (TutorialSystem* t = self.Get()) {
                    t->linePending_ = false;
                    t->SetTutorialMessageWithIndex(messageIndex);
                }
            });
        if (backdrop) {
            vex::Tweens::KillAll(backdrop);
            vex::UiTweens::Fade(backdrop, kBackdropAlpha, kBackdropShowTime);
        }
        PlayParticle(true);
        return;
    }
    if (popup) {
        const vex::Vector3 scale = popup->localScale();
        // A pop-up already at zero is left alone; a second hide request only stops the particles.
        if (scale.x != 0.0f || scale.y != 0.0f) {
            vex::Tweens::KillAll(popup);
            // The opening that would have cleared the flag has just been killed, so it is cleared
            // here; left true, it would report a line that never comes.
            linePending_ = false;
            vex::Ref<vex::GameObject> popupObject = popup->gameObject();
            // The object is switched off at the end of the shrinking, as doing it now would hide
            // the animation. A later opening kills this tween and switches the object on again if
            // needed.
            vex::TransformTweens::Scale(popup, vex::Vector3{0, 0, 0}, kPopupHideTime).OnComplete([popupObject] {
                if (vex::GameObject* go = popupObject.Get()) go->SetActive(false);
            });
            if (backdrop) {
                vex::Tweens::KillAll(backdrop);
                vex::UiTweens::Fade(backdrop, 0.0f, kBackdropHideTime);
            }
        }
    }
    PlayParticle(false);
}

void TutorialSystem::SetTutorialMessageWithIndex(int messageIndex) {
    SetTutorialCharacterAnimationState(true);
    TextFadeTutorial* text = tutorialText.Get();
    const bool known = messageIndex >= 0 && messageIndex < static_cast<int>(tutorialTexts.size());
    if (!known) vex::Log::Warning("Tutorial: no line " + std::to_string(messageIndex));
    characterTalking = true;
    if (!text) {
        // Without a writer no callback will come, so the talking state is undone here; otherwise
        // characterTalking would stay true.
        SetTutorialCharacterAnimationState(false);
        characterTalking = false;
        return;
    }
    // An unknown index writes an empty line instead of returning, so the finish callback still
    // runs and ends the talking state.
    text->message = known ? tutorialTexts[static_cast<size_t>(messageIndex)] : std::string();
    vex::Ref<TutorialSystem> self = this;
    // Write drops the callback of a line it replaces, so the talking state set above lasts until
    // the newest line ends.
    text->Write([self] {
        if (TutorialSystem* t = self.Get()) {
            t->SetTutorialCharacterAnimationState(false);
            t->characterTalking = false;
        }
    });
}

void TutorialSystem::SetTutorialCharacterAnimationState(bool _isActive) {
    if (vex::Animator* animator = tutorialCharacterAnimator.Get()) animator->SetBool("Talk", _isActive);
    // The animation is set before this check, so the guardian moves even when no sound object
    // exists.
    if (!SoundAndMusic::instance) return;
    if (_isActive) SoundAndMusic::instance->PlayRandomTutorialSound();
    else SoundAndMusic::instance->StopTutorialSound();
}

void TutorialSystem::PlayParticle(bool play) {
    vex::Animator* animator = tutorialCharacterAnimator.Get();
    // The effect is looked up by name as a child of the guardian; renaming "Particle" in the scene
    // silently turns it off.
    vex::Transform* child = animator ? animator->transform()->Find("Particle") : nullptr;
    vex::ParticleSystem* particles = child ? child->gameObject()->GetComponent<vex::ParticleSystem>() : nullptr;
    if (!particles) return;
    if (play) particles->Play();
    else particles->Stop();
}

// ---- The controls ----

void TutorialSystem::FindSceneObjects() {
    // The first entry stands for the whole list: once its object is gone, as after a scene change,
    // the list is rebuilt from zero.
    const bool placementsGone = allPlacements.empty() || !allPlacements[0].Get();
    if (placementsGone) {
        allPlacements.clear();
        for (int i = 0; i < kMaxPlacements; ++i) {
            vex::GameObject* go = FindByName("TowerPlacement" + std::to_string(i));
            // The numbering must have no gaps: with TowerPlacement0, 1 and 3 in the scene, the
            // list ends after two entries.
            if (!go) break;
            allPlacements.emplace_back(go->transform());
        }
    }
    if (allPlacements.empty()) {
        // No named placements: the buttons of the level template that is showing.
        vex::SceneManager::ForEachObject([this](vex::GameObject* go) {
            // Tests for a name that begins with the prefix; the first active match supplies all
            // its children, in child order, and the search stops there.
            if (!go->activeInHierarchy() || go->name().rfind(kTemplateButtonsPrefix, 0) != 0) return true;
            for (int i = 0; i < go->transform()->childCount(); ++i) allPlacements.emplace_back(go->transform()->GetChild(i));
            return false;
        });
    }
    if (!towerBuyMenu.Get())
        if (vex::GameObject* go = FindByName("towerMenu")) towerBuyMenu = go->transform();
    if (!arrowTowerUnlockButton.Get())
        if (vex::GameObject* go = FindByName("UpgradeTower0")) arrowTowerUnlockButton = go->transform();
    if (!tabButtons.Get())
        if (vex::GameObject* go = FindByName("TabButtons")) {
            // The group lets the whole tab row be locked with one call, so it is added when the
            // scene object has none.
            vex::CanvasGroup* group = go->GetComponent<vex::CanvasGroup>();
            tabButtons = group ? group : go->AddComponent<vex::CanvasGroup>();
        }
    if (!settingsButton.Get())
        if (vex::GameObject* go = FindByName("SettingsButton")) settingsButton = go->GetComponent<vex::Button>();
    if (!x2Button.Get())
        if (vex::GameObject* go = FindByName("SpeedX2Button")) x2Button = go->GetComponent<vex::Button>();
}

void TutorialSystem::SetPlacementInteractable(int index, bool value) {
    // Callers may ask for placement 0 without checking that any were found.
    if (index < 0 || index >= static_cast<int>(allPlacements.size())) return;
    if (vex::Button* button = ButtonOf(allPlacements[static_cast<size_t>(index)].Get())) button->SetInteractable(value);
}

void TutorialSystem::SetPlacementsInteractable(bool value) {
    for (int i = 0; i < static_cast<int>(allPlacements.size()); ++i) SetPlacementInteractable(i, value);
}

// Each control is optional; one that was not found is passed over and the others still change.
void TutorialSystem::SetMenusInteractable(bool value) {
    if (vex::CanvasGroup* group = tabButtons.Get()) group->SetInteractable(value);
    if (vex::Button* button = settingsButton.Get()) button->SetInteractable(value);
    if (vex::Button* button = x2Button.Get()) button->SetInteractable(value);
}

// Converts the target's position into the hand's own canvas. Without a canvas for the hand, or
// without any way to the screen, the world position is returned unchanged.
vex::Vector3 TutorialSystem::HandPositionOf(vex::Transform* target) const {
    const vex::Vector3 world = target->position();
    vex::Transform* hand = guideHand.Get();
    vex::Canvas* handCanvas = hand ? hand->gameObject()->GetComponentInParent<vex::Canvas>() : nullptr;
    if (handCanvas) handCanvas = handCanvas->rootCanvas();
    if (!handCanvas) return world;
    // Through the screen: the target may sit in another canvas, or on the battlefield.
    vex::Vector2 screen{};
    // A target inside a canvas is projected by that canvas's root; a target on the battlefield has
    // none and goes through the main camera.
    if (vex::Canvas* from = target->gameObject()->GetComponentInParent<vex::Canvas>()) {
        screen = from->rootCanvas()->WorldToScreen(world);
    } else if (vex::Camera* camera = vex::Camera::main()) {
        const vex::Vector3 s = camera->WorldToScreenPoint(world);
        screen = {s.x, s.y};
    } else {
        return world;
    }
    return handCanvas->ScreenToWorld(screen);
}

void TutorialSystem::MoveHandTo(vex::Transform* target, float duration) {
    vex::Transform* hand = guideHand.Get();
    if (!hand) return;
    // Computed once, at the start of the movement, so the hand does not follow a target that moves
    // afterwards.
    targetPosition = HandPositionOf(target);
    // Two movements would otherwise pull at the hand together, and the older one would play its
    // click on completion.
    vex::Tweens::KillAll(hand);
    vex::Ref<vex::Transform> handRef = hand;
    vex::TransformTweens::Move(hand, targetPosition, duration).SetEase(vex::Ease::Linear).OnComplete([handRef] {
        vex::Transform* h = handRef.Get();
        // Checked on arrival, because the hand may have been destroyed on the way. The animator is
        // expected on the first child, so the tapping motion is separate from the movement of the
        // hand itself.
        if (!h || h->childCount() == 0) return;
        if (auto* animator = h->GetChild(0)->gameObject()->GetComponent<vex::Animator>()) animator->SetTrigger("Click");
    });
}

}  // namespace vexgame
