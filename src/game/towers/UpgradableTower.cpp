/*
 * Keeps the lock state and level of one panel entry and redraws its captions after a change.
 * LevelUp unlocks or raises the entry and SetLevel restores a saved level; both then run the same
 * refresh chain, and neither charges a price. The virtual SetTowerVariables comes first in that
 * chain, so a derived entry can update its figures before the texts are drawn. The killed-boss
 * count is read afresh from the preferences and decides which captions show.
 */
#include "game/towers/UpgradableTower.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/run/Constants.h"

namespace vexgame {

namespace {

// Accepts null, so optional panel parts need no check by the caller.
void SetShown(vex::Component* c, bool shown) {
    if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

}  // namespace

bool UpgradableTower::IsReadyToBuy() const {
    return vex::Prefs::GetInt(Constants::killedBossCount, 0) >= requiredBossCount;
}

void UpgradableTower::LevelUp(int extraLevel) {
    if (isUnlocked && level - 2 >= maxLevel) {
        vex::Haptics::Get().LightImpact();
        return;
    }
    if (isUnlocked)
        level += extraLevel;
    else
        isUnlocked = true;  // an unlock keeps level 1
    SetTowerVariables();
    RefreshTowerCost();
    RefreshUITexts();
    RefreshTowerLevelText();
    SetTowerLevelIndicator();
    vex::Haptics::Get().LightImpact();
}

void UpgradableTower::SetLevel(int levelIndex) {
    if (levelIndex <= 0) return;  // never unlocked: stays locked
    isUnlocked = true;
    // A saved level the table does not reach is read as the last level.
    const int rows = maxLevel > 0 ? maxLevel : static_cast<int>(upgrades.size());
    levelIndex = std::min(levelIndex, rows + 1);
    // The sum starts from the current level, so it equals the saved one only while level still
    // holds its initial 1: a saved 5 gives 1 + 5 - 1 = 5. Level 1 needs no row, hence ten rows
    // reach level 11.
    level = std::clamp(level + levelIndex - 1, 1, rows + 1);
    SetTowerVariables();
    RefreshTowerCost();
    RefreshUITexts();
    RefreshTowerLevelText();
    SetTowerLevelIndicator();
}

void UpgradableTower::RefreshTowerCost() {
    vex::Text* caption = upgradeButtonText.Get();
    vex::Text* cost = upgradeCostText.Get();
    vex::Text* boss = bossText.Get();
    if (IsReadyToBuy()) {
        // The boss line gives way to the price once; later refreshes find it hidden and leave the
        // price's visibility alone.
        if (boss && boss->gameObject()->activeSelf()) {
            SetShown(boss, false);
            SetShown(cost, true);
        }
        SetShown(caption, true);
        if (!isUnlocked) {
            if (caption) caption->SetText("UNLOCK");
        } else if (level - 1 < maxLevel) {
            // The step to the next multiple of ten opens a new tier.
            if (caption) caption->SetText(level % 10 == 9 ? "LEVEL UP" : "UPGRADE");
        } else {
            if (caption) caption->SetText("MAX");
            if (vex::Button* button = upgradeButton.Get()) button->SetInteractable(false);
            if (cost) cost->SetText("-");
        }
    } else if (boss) {
        boss->SetText("BOSS " + std::to_string(vex::Prefs::GetInt(Constants::killedBossCount, 0)) + "/" +
                      std::to_string(requiredBossCount));
    }
}

void UpgradableTower::RefreshTowerLevelText() {
    if (!isUnlocked) return;
    if (vex::Transform* bg = towerLevelBG.Get()) {
        // Plays on unscaled time, so the badge also grows while the game is paused; at full size
        // it is skipped.
        if (bg->localScale().x < 1.0f) vex::TransformTweens::Scale(bg, vex::Vector3{1, 1, 0}, 0.5f).SetUnscaled();
    }
    // Integer division: levels 1 to 9 show "1", level 10 shows "2".
    if (vex::Text* text = towerLevelText.Get()) text->SetText(std::to_string(level / 10 + 1));
}

}  // namespace vexgame
