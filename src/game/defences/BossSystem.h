#pragma once
// BossSystem: cuts the endless run into boss levels. It knows how many waves each boss level
// has, tells the game controller whether a wave is the boss wave, turns the in-level wave
// index into a wave count over the whole game for analytics, and keeps the books of a boss
// kill (the killed-boss count, the pending prize flag "BossKilled", the next level's starting
// coins). Around the scene reload that follows a kill it shakes the camera and whites out the
// screen, then fades the white away and opens the boss prize panel: a gem prize of 50 per
// boss killed, then one page per object the kill unlocks. Closing the panel arms the first
// wave of the new boss level. A prize not collected stays pending across launches.
//
// Used by the game controller (AwakeEvents, IsBossMode, GetBossLevelIndex, GetRealWaveIndex,
// OnBossKilled, SetBossDeathEffect), the castle and the analytics (GetRealWaveIndex), the
// state dump, and the panel's collect and okay buttons. Built by the game scene.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace vex {
class Button;
class EventSystem;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class UIPanelController;

// The starting coins of each boss level; the last entry serves every later level.
struct InitialCurrencies {
    std::vector<int> goldValues;
};

// One unlocked object shown on a page of the prize panel.
struct UnlockedObjectPack {
    // The page's top text; every "*" is a line break.
    std::string description;
    // The sprite name of the object's picture.
    std::string unlockedObjectSprite;
    // Shown joined under the picture.
    std::string unlockDescriptionPart1;
    std::string unlockDescriptionPart2;
};

// What the kill that brings the killed-boss count to remaningBossCount unlocks.
struct UnlockedPacks {
    int remaningBossCount = 0;
    std::vector<UnlockedObjectPack> unlockedPacks;
};

class BossSystem : public vex::Component {
public:
    // Most bosses a stored count may claim; more is read as this many.
    static constexpr int kMaxKilledBossCount = 100000;
    // Gems paid per boss killed.
    static constexpr int kPrizePerBoss = 50;
    // Width the prize panel's flag grows to.
    static constexpr float kFlagWidth = 550.0f;

    // Wired in the scene.
    vex::Ref<UIPanelController> uiPanelController;
    vex::Ref<vex::Transform> mainCamera;
    vex::Ref<vex::EventSystem> eventSystem;
    vex::Ref<vex::SpriteRenderer> bossDeathEffectSprite;
    // The prize panel: the panel, its prize number, the dimming mask behind it, the unlocked
    // object's picture, the skull badge (child 0 the skull, child 1 the unlocked mark), the
    // page's top text, the description block (child 0 its text, child 1 the prize line), the
    // two buttons, the title, the bugles, the title's flag and the prize's gem.
    vex::Ref<vex::RectTransform> bossPrizePanel;
    vex::Ref<vex::Text> bossPrizeText;
    vex::Ref<vex::Image> popUpMask;
    vex::Ref<vex::Image> bossScreenImage;
    vex::Ref<vex::Transform> bossScreenSkullImage;
    vex::Ref<vex::Text> bossScreenTopDescription;
    vex::Ref<vex::Transform> bossScreenUnlockDescriptions;
    vex::Ref<vex::Button> collectButton;
    vex::Ref<vex::Button> okayButton;
    vex::Ref<vex::Text> bossPanelTitleText;
    std::vector<vex::Ref<vex::Transform>> bugles;
    vex::Ref<vex::RectTransform> flagImage;
    vex::Ref<vex::Image> gemImage;

    // Bosses killed so far: the index of the current boss level.
    int currentBossIndex = 0;
    // Waves of boss level 0, 1, 2, ... (the last wave of each is the boss).
    std::vector<int> bossLevels;
    // Waves of every boss level beyond the end of bossLevels.
    int bossLevelMode = 20;
    InitialCurrencies initialCurrencies;
    // What each kill unlocks, and the pack of this kill (when unlockedObjectsFlag).
    std::vector<UnlockedPacks> unlockedObjectsWithBoss;
    UnlockedPacks currentUnlockedObjectsWithBoss;
    bool unlockedObjectsFlag = false;
    // The page of the pack being shown.
    int unlockIndex = 0;

    // Reads goldValues and the unlock packs from a content record ("content/BossUnlocks");
    // false (logged, nothing changed) when it is missing or malformed.
    bool LoadContent(std::string_view assetName = "content/BossUnlocks");

    // Called from the game controller's set-up: reads the killed-boss count into
    // currentBossIndex and the controller's bossIndex; with a prize pending, picks this
    // kill's pack, fades the white-out away and opens the prize panel over the mask.
    void AwakeEvents();
    // The number of waves of the current boss level.
    int GetBossLevelIndex() const;
    // Whether the wave at this index is the current level's boss wave (its last).
    bool IsBossMode(int waveIndex) const;
    // The controller's wave index plus the lengths of every completed boss level.
    int GetRealWaveIndex() const;
    // Books a kill: "BossKilled" = 1, one more killed boss, the next level's starting coins.
    void OnBossKilled();
    // Shakes the camera with the interface switched off, then whites the screen out from
    // targetPosition (the scene reloads under the white).
    void SetBossDeathEffect(vex::Vector3 targetPosition);
    // Gems paid by the prize panel: 50 for each boss killed (read after the kill).
    int GetBossPrize() const;
    // The current level's starting coins (0 when the scene gives none).
    int GetInitialCoinValue() const;

    // The prize panel.
    void OpenBossPanel(int bossPrize);
    void OpenUnlockedItem();
    void CloseBossPanel();
    void SetMaskState(bool isActive);
    void SetOkayButton();
    // The world position of the prize text (where the paid gems fly from).
    vex::Vector3 GetBossPrizePanelPosition() const;
    // The collect button: pays the prize once, then the unlock pages or the close.
    void CollectBossPrize();
    // The okay button: the next unlock page, or the close after the last.
    void CollectUnlockedObject();

    // Whether the prize panel is showing (open and not closing).
    bool bossPanelOpen() const { return panelOpen_; }

private:
    // Waves of boss level `level`.
    int LevelLength(int level) const;

    bool panelOpen_ = false;
    bool prizeCollected_ = false;
    vex::Tween cameraShakeTween_;
};

}  // namespace vexgame
