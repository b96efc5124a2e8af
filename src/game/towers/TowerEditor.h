#pragma once
// TowerEditor: the in-battle tower menu. Tapping a free placement opens the buy menu (one
// button per TowerType with its coin price, gem unlock price, lock or "3/3" mask); tapping
// an occupied one opens the edit menu (upgrade with its coin cost, sell with its prize). It
// charges coins through the wallet, asks the tower controller to place, upgrade and sell,
// sends the player to the unlock panel for a locked type, and moves the first-run tutorial
// on at its tower steps. A full-screen catcher behind an open menu cancels it.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class GameObject;
class Image;
class RectTransform;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class CurrencyController;
class TemplateSystem;
class TowerController;
class TowerPropertyEditor;

// One tower placement of the current level template.
struct TowerPlacementItems {
    // The placement's button: where the menus open; its sorting group's order becomes the
    // tower's sorting order.
    vex::Ref<vex::Transform> towerButton;
    // The empty-placement marker, hidden while a tower stands there; the tower stands at its
    // world position.
    vex::Ref<vex::SpriteRenderer> placementSprite;
};

// The parts of one buy button, found among its children by name.
struct TowerBuyButton {
    vex::Ref<vex::Button> buyButton;
    vex::Ref<vex::GameObject> towerCoinPrize;
    vex::Ref<vex::GameObject> towerGemPrize;
    vex::Ref<vex::GameObject> lockedTextObject;
    vex::Ref<vex::GameObject> mask;
    vex::Ref<vex::Text> towerCoinPriceText;
    vex::Ref<vex::Text> towerGemPriceText;
    vex::Ref<vex::GameObject> towerImage;
    vex::Ref<vex::GameObject> towerPassiveImage;
};

class TowerEditor : public vex::Component {
public:
    vex::Ref<TowerPropertyEditor> towerPropertyEditor;
    vex::Ref<CurrencyController> currencyController;
    bool towerEditMenuIsActive = false;
    vex::Ref<vex::Transform> towerMenu;
    std::vector<TowerBuyButton> towerBuyButtonObjects;
    vex::Ref<vex::Transform> towerEditMenu;
    vex::Ref<vex::Button> towerEditBuyButton;
    vex::Ref<vex::Button> towerEditSellButton;
    vex::Ref<vex::Image> towerEditCancelPanel;
    std::vector<TowerPlacementItems> towerPlacementItems;
    int activeTowerIndex = 0;
    std::vector<int> activeTowerIndexes;
    // The level templates: when no placements were handed over, the menu takes the ones
    // the template system switched on.
    vex::Ref<TemplateSystem> templateSystem;
    // Interface the menus open clear of (the wallet's counters): a menu that would cover
    // one of them above its placement opens below the placement instead.
    std::vector<vex::Ref<vex::RectTransform>> keepClear;

    // Placement i is child i of `buttons` with sprite i of the list.
    void SetActiveTowerButtonsAndSprites(vex::Transform* buttons, const std::vector<vex::SpriteRenderer*>& sprites);
    // The same from the lists a level template collected.
    void SetActiveTowerButtonsAndSprites(const std::vector<vex::Ref<vex::Button>>& buttons,
                                         const std::vector<vex::Ref<vex::SpriteRenderer>>& sprites);
    // Takes the template system's placements when none are set yet.
    void EnsurePlacements();
    // Places a tower (purchase or restore) and marks the placement taken.
    void PlaceNewTowerWithProperties(int _towerTypeIndex, int _TowerLevel, int _towerPlacementIndex, int _towerDamage);

    void TowerButtonClick(int index);
    void SetTowerMenuState(bool _isActive, int _towerIndex);
    void SetTowerEditMenuState(bool _isActive, int _towerIndex);
    void PrepareTowerMenu();
    void BuyAndPlaceNewTower(int index);
    void UpgradeTower();
    void SellTower();
    void RefreshTowerEditMenuPrizes();
    void CheckTowerEditMenuBuyButton();
    void TowerEditCancel(bool withClick);
    void SetTowerEditCancelPanelState(bool _isActive);
    void SetTowerBaseCosts();
    // Whether placement `index` holds a tower.
    bool IsPlacementTaken(int index) const;

    // Seconds the menus take to open and to close.
    static constexpr float kOpenTime = 0.3f;
    static constexpr float kCloseTime = 0.2f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    TowerController* Controller();
    vex::Transform* BuyButtons();
    // The placement's position on the menus' canvas (the button's own position).
    void MoveMenuToPlacement(vex::Transform* menu, int towerIndex);
    // The authored pivot of each menu, before a menu was turned to open below its placement.
    vex::Vector2 AuthoredPivot(vex::RectTransform* menu);
    void WirePlacementButtons();
    void RefreshTutorial();
    // Recolours the buy buttons' coin and gem prices for the balance.
    void RefreshBuyPrices();
    vex::Button* BuyButtonOf(int index) const;

    std::vector<std::pair<vex::Ref<vex::RectTransform>, vex::Vector2>> authoredPivots_;
    vex::Ref<TowerController> _towerController;
    vex::Ref<vex::Transform> _towerBuyButtons;
    vex::Connection coinConnection_;
    std::vector<vex::Connection> placementConnections_;
    bool started_ = false;
    // The upgrade button's last interactable state whose caption colour was applied.
    bool editBuyButtonState_ = true;
    bool editBuyButtonStateKnown_ = false;
};

}  // namespace vexgame
