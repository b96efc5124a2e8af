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
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class GameObject;
class Scene;
}

namespace vexgame {

class CoinPool;
class Enemy;
class GemPool;
class Pickup;

class AutoPlayer : public vex::Component {
public:
    // Seconds of real time between two actions: about a quick player's pace.
    static constexpr float kActionPeriod = 0.2f;

    // Starts the player for this run (it lives across scene reloads). Idempotent.
    static void Begin();

    AutoPlayer();
    ~AutoPlayer() override;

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
    bool CanPress(std::string_view name);
    // The first showing object of that name in the loaded scenes, as GameObject::Find answers,
    // looked up in the scene's name book instead of a walk over the whole scene.
    vex::GameObject* FindActive(std::string_view name);
    // The name book and the pickup pools of the loaded scenes, read once per scene: again
    // when another scene is active or when the scene's game controller is gone (a reload).
    void RefreshSceneBook();
    // The pickups on the field a finger could touch, in the order they lie in the scene.
    void ShownPickups(std::vector<Pickup*>& out);
    // Presses the open panel's close button; false when it cannot be pressed.
    bool ClosePanel(vex::GameObject* panel, const char* what);
    // Logs what the player did: "Autoplay: " then `what` and `detail`.
    void Did(std::string_view what, std::string_view detail = {});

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
    // The same for the power-up panel.
    float nextPowerUpsVisit_ = 0.0f;
    // When the player last opened a tab's panel (real time).
    float panelOpenedAt_ = 0.0f;

    // Every object of the loaded scenes by name, each list in the scenes' walking order.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<vex::Ref<vex::GameObject>>, NameHash, std::equal_to<>> names_;
    vex::Scene* bookScene_ = nullptr;
    vex::Scene* bookPersistent_ = nullptr;
    size_t bookPersistentRoots_ = 0;
    vex::Ref<vex::GameObject> bookOwner_;
    std::vector<vex::Ref<CoinPool>> coinPools_;
    std::vector<vex::Ref<GemPool>> gemPools_;
    std::vector<vex::Ref<Pickup>> bookPickups_;
    std::vector<Pickup*> pickups_;
    // Buffers the player's decisions reuse from one action to the next.
    std::vector<Enemy*> enemies_;
    struct KeyedPickup;
    std::vector<KeyedPickup> keyed_;
    std::vector<Pickup*> sorted_;
    std::string didLine_;
};

}  // namespace vexgame
