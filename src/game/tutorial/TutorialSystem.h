#pragma once
// TutorialSystem (first shape): the guided first run. Reached through `instance`; the game
// controller starts it when the first tutorial is not completed, and the tutorial calls
// GameController::TutorialCompleted when the player finishes it.
//
// This is a first shape: StartTutorial only logs that it was asked for, so a first launch
// starts no wave; SetTutorialState only moves to the step it is given (and logs it). The
// tutorial's steps come with the tutorial issue, which completes this class.
#include "engine/core/Component.h"

namespace vexgame {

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

    // The tutorial's step (0 until it runs).
    int tutorialState = 0;

    void StartTutorial();
    // The player has done step `eventIndex`: the next step starts, or the tutorial ends.
    void TutorialCompleteEvent(int eventIndex);
    // Goes back to (restarts the hint of) step `eventIndex`.
    void SetTutorialState(int eventIndex);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace vexgame
