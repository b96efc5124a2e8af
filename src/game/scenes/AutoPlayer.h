#pragma once
// AutoPlayer: the built-in player of `vexmoor run --autoplay`. It plays the game through the
// same doors a person uses: it presses buttons by tapping them (the interface's own press
// path, as a finger would) and taps the battlefield at screen positions for the falling coins
// and gems and for aiming. It follows the tutorial's hand, unlocks and upgrades tower types,
// buys towers on free placements, upgrades them, fires the power-ups into crowds, collects
// the boss prize, answers the rating prompt and picks the free restart after a loss. It
// prints one line per completed wave, per lost run and per rating, so a headless run tells
// what happened.
#include <string>

#include "engine/core/Component.h"

namespace vex {
class GameObject;
}

namespace vexgame {

class AutoPlayer : public vex::Component {
public:
    // Seconds of real time between two actions: about a quick player's pace.
    static constexpr float kActionPeriod = 0.2f;

    // Starts the player for this run (it lives across scene reloads). Idempotent.
    static void Begin();

protected:
    void Update() override;

private:
    // One decision; true when it acted.
    bool Act();
    bool CollectPrizePanels();
    bool AnswerRatingPrompt();
    bool RestartAfterLoss();
    bool FollowTutorial();
    bool HandleOpenMenu();
    bool TapPickup();
    bool UnlockOrUpgradeTypes();
    bool UnlockOrUpgradePowerUps();
    bool BuyTower();
    bool UpgradeTower();
    bool FirePowerUps();
    void ReportProgress();

    bool Press(const char* name);
    // Presses the open panel's close button; false when it cannot be pressed.
    bool ClosePanel(vex::GameObject* panel, const char* what);
    void Did(const std::string& what);

    float nextAction_ = 0.0f;
    // What the open tower menu was opened for: -1 none, 0..5 buy that type, 100 upgrade.
    int menuIntent_ = -1;
    int upgradesInMenu_ = 0;
    // Progress already reported.
    int reportedWave_ = -1;
    int reportedBoss_ = -1;
    bool reportedLoss_ = false;
    int buyRotation_ = 0;
    // The stars lit in the open rating prompt, before the rate button (0: none yet).
    int ratingStars_ = 0;
    // When the open rating prompt was first seen (real time; below 0: not open).
    float ratingSeenAt_ = -1.0f;
    // An aimed power-up waiting for its tap on the battlefield.
    std::string armedPowerUp_;
    // When the tower upgrade panel may be opened again after a visit that bought nothing.
    float nextTypesVisit_ = 0.0f;
};

}  // namespace vexgame
