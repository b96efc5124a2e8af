/*
 * Runs one tower type's entry in the upgrade panel: its level, its gem price, its texts and the
 * look of its button. Awake loads the upgrade table and fills the texts, LevelUp carries out a
 * purchase and announces it, and isReadyToUnlock repaints the button for the current balance. The
 * table is read with a shift: at level L, row L-2 holds the bonuses in force and row L-1 the price
 * and figures of the next step, so level 1 has no bonus row.
 */
#include "game/towers/TowerUpgrades.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/currency/CurrencyController.h"
#include "game/currency/NumberOperations.h"
#include "game/run/Constants.h"
#include "game/run/Storage.h"
#include "game/towers/TowerController.h"
#include "game/towers/XmlParser.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/LevelUpEffector.h"
#include "game/ui/PriceTag.h"
#include "game/ui/SpriteMap.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {

namespace {

// Accepts null, and skips the call when the object is already in the wanted state.
void SetShown(vex::Component* c, bool shown) {
    if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

void SetText(const vex::Ref<vex::Text>& text, const std::string& value) {
    if (vex::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void TowerUpgrades::ParseLevelUpgradeDatas() { upgrades = XmlParser::GetAllDatas(ID + "Data"); }

// Returns the visual tier, not the level: 0 to 9 give tier 0, 10 to 19 tier 1, and so on, capped
// by the shorter of the picture and object lists. Level 25 gives 2 with three entries in both
// lists and 1 if either has two. An empty list caps at -1, which the final max lifts to 0.
int TowerUpgrades::GetTowerLevel() const {
    int tier = level / 10;
    tier = std::min(tier, static_cast<int>(towerSprites.size()) - 1);
    tier = std::min(tier, static_cast<int>(towerGameObjects.size()) - 1);
    return std::max(tier, 0);
}

int TowerUpgrades::NextStepPrice() const {
    if (!isUnlocked) return baseCost;
    // The step from level 1 to 2 is priced by row 0. Outside the table the price is 0, so callers
    // check for the maximum first.
    const int row = level - 1;
    if (row < 0 || row >= static_cast<int>(upgrades.size())) return 0;
    return upgrades[static_cast<size_t>(row)].upgradeCost;
}

void TowerUpgrades::Awake() {
    // The panel may wake before the tower controller read the tables.
    if (upgrades.empty()) ParseLevelUpgradeDatas();
    maxLevel = static_cast<int>(upgrades.size());
    vex::Log::Info("TowerUpgrades Awake");
    // Has to run before the texts are refreshed, because they print the damageBonus and
    // levelUpCost set here.
    SetTowerVariables();
    SetTowerLevelIndicator();
    if (IsReadyToBuy()) {
        if (isUnlocked) {
            RefreshTowerLevelText();
            RefreshTowerCost();
            RefreshUITexts();
        } else {
            // Level 1: the current figures and the gain of the first row.
            RefreshUITexts();
            SetText(upgradeButtonText, "UNLOCK");
            SetText(upgradeCostText, std::to_string(baseCost));
        }
    } else {
        // While the boss requirement is unmet, the boss count is shown and the price is hidden.
        SetShown(upgradeCostText.Get(), false);
        if (vex::Text* boss = bossText.Get()) {
            SetShown(boss, true);
            boss->SetText("BOSS " + std::to_string(vex::Prefs::GetInt(Constants::killedBossCount, 0)) + "/" +
                          std::to_string(requiredBossCount));
        }
        SetText(upgradeButtonText, "LOCKED");
    }
}

// Refusals return before the transaction opens, so a declined purchase changes nothing. After that
// the level is raised, listeners are told, the gems are charged and the levels are saved, all
// before the commit.
void TowerUpgrades::LevelUp(int extraLevel) {
    vex::Log::Info("TOWER Level UP!!!!");
    if (IsAtMaximum()) return;
    // A type whose bosses are not yet beaten cannot be bought, even by a stray call.
    if (!isUnlocked && !IsReadyToBuy()) return;
    CurrencyController* wallet = CurrencyController::instance;
    // Read before the level rises; afterwards the same call would give the price of the following
    // step.
    const int price = NextStepPrice();
    if (!wallet || wallet->targetGemCount < price) return;

    // The gems and the type level they buy are stored as one; it is announced afterwards.
    Storage::Transaction purchase;
    UpgradableTower::LevelUp(extraLevel);
    vex::Log::Info("Tower Level Up");

    // The unlock and every tenth level raise the bigger event, the tens being where GetTowerLevel
    // can move to a new tier. Level 10 goes this way; level 11 takes the plain event and the small
    // level animation.
    if (level == 1 || level % 10 == 0) {
        TowerController::TowerUpgradedWithLevelUp.Invoke(towerType);
    } else {
        TowerController::TowerUpgraded.Invoke(towerType);
        if (LevelUpEffector::instance && towerSprite) LevelUpEffector::instance->LevelAnim(towerSprite->transform());
    }

    if (CurrencyController::instance) CurrencyController::instance->AddGem(-price);

    // Only single paid steps count towards the achievement; the unlock itself, which ends at level
    // 1, does not.
    if (extraLevel == 1 && level > 1 && AchivementController::instance) AchivementController::instance->UpgradeTower(1);
    if (TowerController* towers = TowerController::InScene()) towers->SaveTowerLevelDatas();

    if (level == 1) {
        // The log waits for the commit and holds its own copy of the ID, so it does not reach back
        // into this component.
        Storage::AfterCommit([id = ID] { EventManager::IfPresent([&](EventManager& events) { events.SendTowerUnlockLog(id); }); });
        TutorialSystem* tutorial = TutorialSystem::instance;
        const int unlockStep = static_cast<int>(TutorialSystem::TutorialState::UnlockFirstTower);
        // The tutorial moves on only if it is waiting at this very step; an unlock at another time
        // leaves it and the panels alone.
        if (tutorial && tutorial->tutorialState == unlockStep) {
            tutorial->TutorialCompleteEvent(unlockStep);
            if (vex::GameObject* canvas = vex::GameObject::Find("UICanvas"))
                if (auto* panels = canvas->GetComponent<UIPanelController>()) panels->CloseAllPanelsWithDelay();
            vex::Prefs::SetInt(Constants::firstTutorialCompleted, 1);
        }
    } else {
        // The level is copied now, so the log reports the level reached by this purchase even if
        // it runs later.
        Storage::AfterCommit([id = ID, reached = level] {
            EventManager::IfPresent([&](EventManager& events) { events.SendTowerLevelUpLog(id, reached); });
        });
    }
    // Stays last, so that the gem charge and the saved level both fall inside the transaction.
    purchase.Commit();
}

void TowerUpgrades::SetTowerVariables() {
    if (maxLevel == 0) maxLevel = static_cast<int>(upgrades.size());
    // Level 2 is the first with a bonus and reads row 0; below it the fields keep their present
    // values. Rows hold totals, not increments, so the values are assigned rather than added.
    if (level >= 2 && level - 2 < maxLevel && level - 2 < static_cast<int>(upgrades.size())) {
        const TowerLevelUpgrades& row = upgrades[static_cast<size_t>(level - 2)];
        damageBonus = row.extraDamageBonus;
        levelUpCost = row.extraLevelUpCost;
    }
    if (vex::Image* picture = towerSprite.Get(); picture && !towerSprites.empty()) {
        // Follows the same tens rule as GetTowerLevel but is capped by the picture list alone.
        const int tier = std::min(level / 10, static_cast<int>(towerSprites.size()) - 1);
        picture->SetSprite(towerSprites[static_cast<size_t>(tier)]);
    }
}

void TowerUpgrades::RefreshTowerCost() {
    UpgradableTower::RefreshTowerCost();
    // At the maximum there is no next row to price, so the text is left as it is.
    if (IsAtMaximum()) return;
    SetText(upgradeCostText, std::to_string(NextStepPrice()));
}

void TowerUpgrades::RefreshUITexts() {
    if (!(level - 2 < maxLevel)) return;
    SetText(damageBonusText, NumberOperations::FormatDecimals(damageBonus * 100.0f, 1) + "%");
    SetText(levelUpCostText, NumberOperations::FormatDecimals(levelUpCost * 100.0f, 2) + "%");
    if (level - 1 < maxLevel && level - 1 < static_cast<int>(upgrades.size())) {
        // The gain shown is the next row's total minus the current one: 0.10 now and 0.15 next is
        // a gain of 5 percent.
        const TowerLevelUpgrades& next = upgrades[static_cast<size_t>(level - 1)];
        SetText(damageBonusTextNext, "+" + NumberOperations::FormatDecimals((next.extraDamageBonus - damageBonus) * 100.0f, 1) + "%");
        SetText(levelUpCostTextNext, NumberOperations::FormatDecimals((next.extraLevelUpCost - levelUpCost) * 100.0f, 2) + "%");
    } else {
        SetText(damageBonusTextNext, "Max");
        SetText(levelUpCostTextNext, "Max");
    }
}

void TowerUpgrades::SetTowerLevelIndicator() {
    vex::Transform* pips = levelIndicatorParent.Get();
    if (!pips) return;
    for (int i = 0; i < pips->childCount(); ++i) {
        // The pips count within the current ten: level 13 lights three, and level 10 starts again
        // with none. A locked type shows none lit.
        const bool lit = isUnlocked && i < level % 10;
        if (auto* pip = pips->GetChild(i)->gameObject()->GetComponent<vex::Image>())
            pip->SetColor(lit ? kPipOnColor : kPipOffColor);
    }
}

// Returns whether the next step can be bought right now and repaints the button to match, so it
// should run again whenever the balance or level changes.
bool TowerUpgrades::isReadyToUnlock() {
    if (maxLevel == 0) maxLevel = static_cast<int>(upgrades.size());
    vex::Button* button = upgradeButton.Get();
    if (!_upgradeButtonImage && button) _upgradeButtonImage = button->GetComponent<vex::Image>();
    vex::Image* buttonImage = _upgradeButtonImage.Get();
    SpriteMap* sprites = SpriteMap::instance;

    // maxLevel counts table rows, so with 30 rows level 30 still has a step to buy and level 31 is
    // the finished entry. A locked type takes this branch whatever its level.
    if (level - 1 < maxLevel || !isUnlocked) {
        bool result = false;
        if (IsReadyToBuy()) {
            // A boss text that is still visible dates from the locked layout, so the price is
            // written now that the requirement is met.
            if (vex::Text* boss = bossText.Get(); boss && boss->gameObject()->activeSelf()) RefreshTowerCost();
            CurrencyController* wallet = CurrencyController::instance;
            result = wallet && wallet->targetGemCount >= NextStepPrice();
            PriceTag::Show(upgradeCostText.Get(), result);
        }
        if (button) button->SetInteractable(result);
        if (buttonImage && sprites) {
            // Passive when the step cannot be bought, purple for an unlock or a step that reaches
            // a ten, such as 9 to 10, and green otherwise.
            if (!result)
                buttonImage->SetSprite(sprites->buttonPassiveSprite);
            else if (!isUnlocked || level % 10 == 9)
                buttonImage->SetSprite(sprites->buttonPurpleSprite);
            else
                buttonImage->SetSprite(sprites->buttonGreenSprite);
        }
        // The caption is restyled only when the state flips, not on every call.
        if (result != cachedButtonState) {
            if (sprites && upgradeButtonText) sprites->UpgradeTextOperation(upgradeButtonText.Get(), result);
            cachedButtonState = result;
        }
        return result;
    }

    // At the maximum: a finished, golden entry.
    if (button) {
        // The button stays as a plain golden plate: it takes no clicks, and its children, such as
        // captions, are hidden.
        button->SetInteractable(false);
        for (int i = 0; i < button->transform()->childCount(); ++i)
            button->transform()->GetChild(i)->gameObject()->SetActive(false);
    }
    cachedButtonState = false;
    if (buttonImage && sprites) buttonImage->SetSprite(sprites->maxSprite);
    if (sprites) {
        // Both paths are relative to this entry; a child that is not found is skipped.
        if (vex::Transform* frame = transform()->Find("TowerImageFrame/TowerImageFramePurple"))
            if (auto* image = frame->gameObject()->GetComponent<vex::Image>()) vex::UiTweens::Color(image, sprites->maxColor, 1.0f);
        if (vex::Transform* name = transform()->Find("TowerTabItem/TowerNameText"))
            if (auto* text = name->gameObject()->GetComponent<vex::Text>()) vex::UiTweens::Color(text, sprites->maxColor, 1.0f);
    }
    return false;
}

}  // namespace vexgame
