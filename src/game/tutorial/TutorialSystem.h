#pragma once
// TutorialSystem: the guided first run. The castle's guardian talks in a speech pop-up
// (typewriter lines with his voice), a hand points at the one control to press next, and
// everything else is locked while the player taps the first tower placement, picks the
// crossbow (arrow) tower, unlocks its type with a gem, taps the placement again and builds
// the tower. Then the guardian says a closing line, the controls are given back and the first
// wave is armed (GameController::TutorialCompleted).
//
// A small state machine driven from outside: the tower menu and the tower-type unlock report
// a step done with TutorialCompleteEvent, the tower menu and the panel controller send it back
// to a step with SetTutorialState; they compare tutorialState first. The game controller
// starts it on a launch where the first tutorial is not completed. Reached through `instance`.
//
// The controls it locks and points at belong to other builders; any that the scene does not
// wire are looked up by name when needed ("TowerPlacement0".., "towerMenu",
// "UpgradeTower0", "TabButtons", "SettingsButton", "SpeedX2Button").
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vex {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Transform;
}  // namespace vex

namespace vexgame {

class TextFadeTutorial;

class TutorialSystem : public vex::Component {
public:
    // The live tutorial; set at set-up, cleared when it goes.
    static inline TutorialSystem* instance = nullptr;

    // The tutorial's steps, in order.
    enum class TutorialState {
        None = 0,
        ClickTowerPlacement = 1,
        ClickTowerMenuBuyButton = 2,
        UnlockFirstTower = 3,
        ClickTowerPlacement2 = 4,
        ClickTowerMenuBuyButton2 = 5,
    };
    // How many states the enumeration has; completing the last one ends the tutorial.
    static constexpr int kStateCount = static_cast<int>(TutorialState::ClickTowerMenuBuyButton2) + 1;
    // The name of a state ("ClickTowerPlacement"); "" outside the enumeration.
    static const char* StateName(int state);

    // The current step; None (0) outside the tutorial.
    int tutorialState = 0;

    // The pointing hand; its child 0 has an animator with the trigger "Click".
    vex::Ref<vex::Transform> guideHand;
    // The tutorial's overlay, shown for the whole tutorial.
    vex::Ref<vex::GameObject> tutorialCanvas;
    // The tower placements (each with a button); placement 0 is the one the tutorial uses.
    std::vector<vex::Ref<vex::Transform>> allPlacements;
    // The tower menu's buy menu; child 0 of its "BuyButtons" is the arrow tower's buy button.
    vex::Ref<vex::Transform> towerBuyMenu;
    // The arrow tower type's unlock button in the upgrade panel.
    vex::Ref<vex::Transform> arrowTowerUnlockButton;
    // The bottom tab bar's buttons, locked during the tutorial.
    vex::Ref<vex::CanvasGroup> tabButtons;
    vex::Ref<vex::Button> settingsButton, x2Button;
    // The guardian's lines: 0 and 1 open, 2..6 go with the steps, the last one closes.
    std::vector<std::string> tutorialTexts;
    vex::Ref<vex::Transform> tutorialPopup;
    // The guardian; bool parameter "Talk"; its child "Particle" holds a particle system.
    vex::Ref<vex::Animator> tutorialCharacterAnimator;
    vex::Ref<TextFadeTutorial> tutorialText;
    // The backdrop faded in with the pop-up.
    vex::Ref<vex::Image> bottomTutorialImage;
    // Where the hand moves next (in the hand's own canvas).
    vex::Vector3 targetPosition{};
    // True while a line is being typed.
    bool characterTalking = false;

    // Shows the overlay, reports the tutorial's beginning and runs the opening talk.
    void StartTutorial();
    // The player has done step `eventIndex`: the next step starts, or the tutorial ends.
    void TutorialCompleteEvent(int eventIndex);
    // Restarts the hint of step `eventIndex` (stops the step running now).
    void SetTutorialState(int eventIndex);
    // Shows the pop-up with line `messageIndex`, or hides it.
    void SetTutorialPopUp(int messageIndex, bool isActive);
    // The guardian starts saying line `messageIndex`.
    void SetTutorialMessageWithIndex(int messageIndex);
    // The guardian's talking look and voice on or off.
    void SetTutorialCharacterAnimationState(bool _isActive);

    // Whether the step sequence of a state is running (tests and the state dump).
    bool StepSequenceRunning() const;

    // Seconds of real time after the end before the trusted clock is asked for the time.
    static constexpr float kTimeCheckDelay = 15.0f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    vex::Routine OpeningSequence();
    vex::Routine StepSequence(int state);
    vex::Routine ClosingSequence();
    vex::Routine TimeCheckLater(vex::Ref<vex::GameObject> checker);
    // Starts the step sequence of `state` in place of the one running.
    void RunStep(int state);

    // Fills whatever the scene left unwired, by the objects' names.
    void FindSceneObjects();
    void SetPlacementsInteractable(bool value);
    void SetPlacementInteractable(int index, bool value);
    // The tab bar and the settings and double-speed buttons.
    void SetMenusInteractable(bool value);
    // Where `target` is, in the hand's canvas.
    vex::Vector3 HandPositionOf(vex::Transform* target) const;
    void MoveHandTo(vex::Transform* target, float duration);
    bool WaitingForLine() const { return characterTalking || linePending_; }
    void PlayParticle(bool play);

    vex::RoutineHandle stepSequence_;
    vex::RoutineHandle mainSequence_;
    // A line waits for the pop-up to finish opening.
    bool linePending_ = false;
};

}  // namespace vexgame
