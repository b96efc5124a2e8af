#pragma once
// UpgradableTower: one entry of the tower upgrade panel, the general unlock-and-level part.
// A type starts locked ("LOCKED" until enough bosses are killed, then "UNLOCK" for its gem
// price), is unlocked at level 1 and levels up with gems until its table runs out ("MAX").
// TowerUpgrades is the entry of one tower type.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class Image;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

// One row of a type's level table.
struct TowerLevelUpgrades {
    // Damage multiplier as a factor (1.10 for 110 %).
    float extraDamageBonus = 1.0f;
    // Coin-cost factor of tower upgrades.
    float extraLevelUpCost = 1.0f;
    // Gems to reach the row's level.
    int upgradeCost = 0;
};

class UpgradableTower : public vex::Component {
public:
    bool isUnlocked = false;
    int level = 1;
    // Number of table rows; computed from the table when 0.
    int maxLevel = 0;
    int requiredBossCount = 0;
    vex::Ref<vex::Transform> towerLevelBG;
    vex::Ref<vex::Text> towerLevelText;
    vex::Ref<vex::Button> upgradeButton;
    vex::Ref<vex::Text> upgradeButtonText;
    vex::Ref<vex::Text> upgradeCostText;
    vex::Ref<vex::Text> bossText;
    std::vector<TowerLevelUpgrades> upgrades;

    virtual void LevelUp(int extraLevel);
    virtual void SetLevel(int levelIndex);
    virtual void SetTowerVariables() {}
    virtual void RefreshTowerCost();
    virtual void RefreshUITexts() {}
    virtual void SetTowerLevelIndicator() {}

    void RefreshTowerLevelText();
    // Whether enough bosses have been killed to unlock the type.
    bool IsReadyToBuy() const;

protected:
    vex::Ref<vex::Image> _upgradeButtonImage;
};

}  // namespace vexgame
