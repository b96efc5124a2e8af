#pragma once
// UpgradablePowerUp: one entry of the power-up menu, the common unlock-and-level part. A
// power-up starts locked; once the player has reached its required wave it can be unlocked
// for baseCost gems, and after that each level costs gems and replaces the power-up's
// figures with the next row of its level table, until the table runs out ("MAX"). The entry
// sits on the same object as its power-up. MeteorPowerUp, ArrowRainPowerUp,
// LightningPowerUp and TowerBoostPowerUp derive from it through TabledPowerUp (the level
// table's part): they hold the figures and name them in Fields(), and answer the small
// questions below (the second figure's unit, the refresh after a purchase, the console line).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class PowerUp;
class PowerUpController;
class XmlParser;

class UpgradablePowerUp : public vex::Component {
public:
    // The power-up this entry upgrades (on the same object).
    vex::Ref<PowerUp> powerUp;
    // Saved in "PowerUpDatas" and sent to analytics.
    std::string ID;
    bool isUnlocked = false;
    // Current level; 1 while locked and right after unlocking.
    int level = 1;
    // Rows of the level table; the highest level is maxLevel + 1.
    int maxLevel = 0;
    // Gems to unlock.
    int baseCost = 0;
    // The wave number (from 1) the player must have reached to unlock.
    int requaredLevel = 1;
    // The level badge; scaled below 1 until unlocked.
    vex::Ref<vex::Transform> powerUpLevelBG;
    vex::Ref<vex::Text> powerUpLevelText;
    vex::Ref<vex::Button> upgradeButton;
    // "UNLOCK", "UPGRADE" or "MAX".
    vex::Ref<vex::Text> upgradeButtonText;
    // The price; its first child is the gem icon.
    vex::Ref<vex::Text> upgradeCostText;
    // Cover on the power-up's battle button while locked.
    vex::Ref<vex::GameObject> powerUpMask;
    // The button's interactable state last pushed to its caption's colours.
    bool cachedButtonState = false;
    // The last-level look has been applied.
    bool maxFlag = false;

    // The upgrade button's handler (derived entries pay first; this base part only levels).
    virtual void LevelUp(int extraLevel);
    // Restores a saved level (no gems, no events); 0 or less changes nothing.
    virtual void SetLevel(int levelIndex);
    // Uncovers the battle button.
    virtual void UnlockPowerUpButton();
    // Takes the current level's figures from the table (level 1 keeps the scene's figures).
    virtual void SetPowerUpVariables();
    // Locked, wave reached and enough gems: the menu's notification counts these.
    virtual bool CheckUnlockState();
    // The button caption and the price.
    virtual void RefreshPowerUpCost();
    // The current figures and their gain at the next level.
    virtual void RefreshUITexts();
    // Reads this entry's table from the parser.
    virtual void SetUpgradeValues(const XmlParser& parser) = 0;
    // The unlock offer: a purple button with the gem price.
    virtual void RefreshPowerUpCostForUnlock();
    void RefreshPowerUpLevelText();
    // Restyles the button for the wallet and the record (gem and record changes).
    void UnlockCheck();

    // The price of the next purchase: baseCost while locked, else the next row's price.
    int NextPrice() const;

protected:
    // One level's three figures: the bonus (damage or speed), the second figure (range or
    // duration) and the cooldown.
    struct Figures {
        float bonus = 0;
        float second = 0;
        int cooldown = 0;
    };
    // The texts of the three figures and their next-level gains.
    struct FigureTexts {
        vex::Text* bonus = nullptr;
        vex::Text* bonusNext = nullptr;
        vex::Text* second = nullptr;
        vex::Text* secondNext = nullptr;
        vex::Text* cooldown = nullptr;
        vex::Text* cooldownNext = nullptr;
    };
    // The entry's own fields that hold the three figures and show them with their gains.
    struct FigureFields {
        float& bonus;
        float& second;
        int& cooldown;
        vex::Ref<vex::Text>& bonusText;
        vex::Ref<vex::Text>& bonusTextNext;
        vex::Ref<vex::Text>& secondText;
        vex::Ref<vex::Text>& secondTextNext;
        vex::Ref<vex::Text>& cooldownText;
        vex::Ref<vex::Text>& cooldownTextNext;
    };

    virtual FigureFields Fields() = 0;
    virtual int RowCount() const = 0;
    virtual Figures RowFigures(int row) const = 0;
    virtual int RowUpgradeCost(int row) const = 0;
    // " sec" after a duration; nothing after the fire ball's range, a factor of its base
    // radius on the battlefield, which SecondPrefix writes as "x1.2".
    virtual const char* SecondUnit() const = 0;
    virtual const char* SecondPrefix() const { return ""; }
    // Hands the new figures to the power-up after a purchase.
    virtual void RefreshPowerUpAfterPurchase() = 0;
    // The console line of a purchase ("Meteor Level Up", ...).
    virtual const char* LevelUpLine() const = 0;

    // The purchase behind the upgrade button: checks the gems, levels up, refreshes the
    // power-up and pays; the gems and the saved level are stored as one.
    void BuyLevel(int extraLevel);
    // The controller that saves this power-up's level: the one above it, else the game's.
    PowerUpController* Owner() const;
    // The power-up on this object (the wired one, else found here).
    PowerUp* FindPowerUp();
    // Hands a new duration and cooldown (seconds; -1 keeps one) to the power-up.
    void RefreshPowerUpTimes(float duration, float cooldown);
    vex::Image* UpgradeButtonImage();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    vex::Ref<vex::Image> _upgradeButtonImage;

private:
    Figures CurrentFigures();
    void ApplyFigures(const Figures& figures);
    FigureTexts Texts();
    void ShowLevelOneFigures();
    vex::Connection gemConnection_;
    vex::Connection recordConnection_;
};

// The level-table part every power-up entry shares: the table of Row records, whose columns
// BonusColumn and SecondColumn hold the bonus and the second figure (the cooldown and the
// price are `extraCooldown` and `upgradeCost` in every record), and the purchase behind the
// upgrade button.
template <typename Row, float Row::*BonusColumn, float Row::*SecondColumn>
class TabledPowerUp : public UpgradablePowerUp {
public:
    // The level table: row k (from 0) holds the figures of level k + 2.
    std::vector<Row> upgrades;

    // The upgrade button's handler: pays, levels up and refreshes the power-up.
    void LevelUp(int extraLevel) override { BuyLevel(extraLevel); }

protected:
    // Takes a table read by the parser; its row count is the number of levels above the first.
    void TakeTable(std::vector<Row> rows) {
        upgrades = std::move(rows);
        maxLevel = static_cast<int>(upgrades.size());
    }
    int RowCount() const override { return static_cast<int>(upgrades.size()); }
    Figures RowFigures(int row) const override {
        const Row& r = upgrades[static_cast<size_t>(row)];
        return {r.*BonusColumn, r.*SecondColumn, r.extraCooldown};
    }
    int RowUpgradeCost(int row) const override { return upgrades[static_cast<size_t>(row)].upgradeCost; }
};

// An entry whose power-up runs for a while: the second figure is the effect's duration
// (`extraDuration` in the table). The bonus is read whenever the power-up acts; the duration
// and the cooldown are handed over after a purchase.
template <typename Row, float Row::*BonusColumn>
class TimedPowerUp : public TabledPowerUp<Row, BonusColumn, &Row::extraDuration> {
protected:
    const char* SecondUnit() const override { return " sec"; }
    void RefreshPowerUpAfterPurchase() override {
        const UpgradablePowerUp::FigureFields f = this->Fields();
        this->RefreshPowerUpTimes(f.second, static_cast<float>(f.cooldown));
    }
};

}  // namespace vexgame
