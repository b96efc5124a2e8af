#pragma once
// TowerUpgrades: the upgrade panel entry of one tower type. Holds the type's level table
// ("XML/" + ID + "Data"), its damage multiplier and coin-cost factor, its visual tiers (a
// picture and a tower object per tier) and the panel texts. The tower controller keeps one
// per TowerType, in type order; towers read their tier and tier objects from it.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/TowerType.h"
#include "game/towers/UpgradableTower.h"

namespace vex {
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class TowerUpgrades : public UpgradableTower {
public:
    std::string ID;
    TowerType towerType = TowerType::Arrow;
    float damageBonus = 1.0f;
    float levelUpCost = 1.0f;
    // Gem price of the unlock.
    int baseCost = 0;
    // The type's picture and tower object per visual tier.
    std::vector<vex::Sprite*> towerSprites;
    std::vector<vex::Prefab> towerGameObjects;
    vex::Ref<vex::Image> towerSprite;
    vex::Ref<vex::Text> damageBonusText;
    vex::Ref<vex::Text> damageBonusTextNext;
    vex::Ref<vex::Text> levelUpCostText;
    vex::Ref<vex::Text> levelUpCostTextNext;
    vex::Ref<vex::Transform> levelIndicatorParent;
    bool cachedButtonState = false;

    // Reads the type's level table.
    void ParseLevelUpgradeDatas();
    // The visual tier: level / 10, capped by the tier sprites and tier objects.
    int GetTowerLevel() const;
    // Whether the next unlock or level-up is allowed and affordable now; refreshes the button.
    bool isReadyToUnlock();

    // Gems the next step costs: baseCost while locked, else the row of the current level;
    // 0 at the maximum.
    int NextStepPrice() const;
    // Whether the type has no further level-up.
    bool IsAtMaximum() const { return isUnlocked && level - 1 >= maxLevel; }

    void LevelUp(int extraLevel) override;
    void SetTowerVariables() override;
    void RefreshTowerCost() override;
    void RefreshUITexts() override;
    void SetTowerLevelIndicator() override;

    // Colours of a lit and an unlit progress pip.
    static constexpr vex::Color kPipOnColor{1.0f, 0.8f, 0.18f, 1.0f};
    static constexpr vex::Color kPipOffColor{0.36f, 0.34f, 0.42f, 1.0f};

protected:
    void Awake() override;
};

}  // namespace vexgame
