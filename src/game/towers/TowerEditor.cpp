/*
 * Runs the two menus of the tower placements: one that buys a tower for a free placement, one that
 * upgrades or sells the tower standing there. A tap on a placement picks the menu by whether its
 * index is in activeTowerIndexes, and the index goes into activeTowerIndex, which the later buy,
 * upgrade and sale read. Both menus share towerEditMenuIsActive, the cancel panel and one coin
 * connection, so they are meant to be open one at a time. Towers themselves are placed, priced and
 * removed by the TowerController; this code pays, keeps the list of taken placements in step and
 * shows the result. Positions in the lists carry meaning: a buy button's position is its tower
 * type, a placement's position is its saved index.
 */
#include "game/towers/TowerEditor.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchivementController.h"
#include "game/currency/CurrencyController.h"
#include "game/defences/TemplateSystem.h"
#include "game/run/Storage.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerController.h"
#include "game/towers/TowerPropertyEditor.h"
#include "game/towers/TowerUpgrades.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/PriceTag.h"
#include "game/ui/SpriteMap.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {

namespace {

using State = TutorialSystem::TutorialState;

// False when no tutorial exists, so a caller may use TutorialSystem::instance without a check once
// this returns true.
bool TutorialAt(State state) {
    return TutorialSystem::instance && TutorialSystem::instance->tutorialState == static_cast<int>(state);
}

// Does nothing for an empty reference or when the object's own flag already matches, so refreshing
// an open menu causes no needless SetActive calls.
void SetShown(const vex::Ref<vex::GameObject>& go, bool shown) {
    if (vex::GameObject* g = go.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

vex::GameObject* ChildObject(vex::Transform* parent, const char* name) {
    vex::Transform* t = parent->Find(name);
    return t ? t->gameObject() : nullptr;
}

vex::Text* TextOf(vex::GameObject* go) { return go ? go->GetComponentInChildren<vex::Text>(true) : nullptr; }

// A null sprite leaves the button's present picture in place, which is what PrepareTowerMenu
// relies on when there is no SpriteMap.
void SetButtonSprite(vex::Button* button, vex::Sprite* sprite) {
    if (!button || !sprite) return;
    if (auto* image = button->GetComponent<vex::Image>()) image->SetSprite(sprite);
}

// The wired reference wins over the global instance. The result can still be null, so callers test
// it before reading a balance.
CurrencyController* Wallet(const vex::Ref<CurrencyController>& wired) {
    return wired ? wired.Get() : CurrencyController::instance;
}

}  // namespace

// Looks the controller up by object name and keeps it. A failed lookup is not remembered, so the
// next call tries again; callers must expect null.
TowerController* TowerEditor::Controller() {
    if (!_towerController) {
        if (vex::GameObject* go = vex::GameObject::Find("TowerController")) _towerController = go->GetComponent<TowerController>();
    }
    return _towerController.Get();
}

vex::Transform* TowerEditor::BuyButtons() {
    if (!_towerBuyButtons && towerMenu) _towerBuyButtons = towerMenu->Find("BuyButtons");
    return _towerBuyButtons.Get();
}

// Builds the placement list from the button parent's children. The child order is the placement
// index that the saved towers use, so reordering the children would move saved towers. A null
// parent leaves the list empty, and buttons beyond the last sprite get no marker.
void TowerEditor::SetActiveTowerButtonsAndSprites(vex::Transform* buttons, const std::vector<vex::SpriteRenderer*>& sprites) {
    towerPlacementItems.clear();
    if (buttons)
        for (int i = 0; i < buttons->childCount(); ++i) {
            TowerPlacementItems item;
            item.towerButton = buttons->GetChild(i);
            if (i < static_cast<int>(sprites.size())) item.placementSprite = sprites[static_cast<size_t>(i)];
            towerPlacementItems.push_back(item);
        }
    // Before Start the wiring is left to Start; afterwards a new list needs its clicks connected
    // here, or the taps would still belong to the old buttons.
    if (started_) WirePlacementButtons();
}

void TowerEditor::SetActiveTowerButtonsAndSprites(const std::vector<vex::Ref<vex::Button>>& buttons,
                                                  const std::vector<vex::Ref<vex::SpriteRenderer>>& sprites) {
    towerPlacementItems.clear();
    for (size_t i = 0; i < buttons.size(); ++i) {
        TowerPlacementItems item;
        // An empty button still gets its item, so the placements after it keep their indexes.
        if (vex::Button* b = buttons[i].Get()) item.towerButton = b->transform();
        if (i < sprites.size()) item.placementSprite = sprites[i];
        towerPlacementItems.push_back(item);
    }
    if (started_) WirePlacementButtons();
}

// Fills the list from the template once and leaves a filled one alone. Both Start and the placing
// of towers call it, because saved towers can arrive before Start has run.
void TowerEditor::EnsurePlacements() {
    if (!towerPlacementItems.empty()) return;
    if (TemplateSystem* templates = templateSystem.Get())
        SetActiveTowerButtonsAndSprites(templates->activeTowerButtons, templates->activePlacementSprites);
}

void TowerEditor::WirePlacementButtons() {
    // The old connections go first: wiring the same button twice would run TowerButtonClick twice
    // for one tap.
    for (vex::Connection& c : placementConnections_) c.Disconnect();
    placementConnections_.clear();
    for (size_t i = 0; i < towerPlacementItems.size(); ++i) {
        vex::Transform* t = towerPlacementItems[i].towerButton.Get();
        vex::Button* button = t ? t->gameObject()->GetComponent<vex::Button>() : nullptr;
        if (!button) continue;
        // Copied for the handler, which keeps its own value after the loop has moved on. Items
        // without a button are skipped but still use up their number.
        const int index = static_cast<int>(i);
        placementConnections_.push_back(button->onClick.Connect([this, index] { TowerButtonClick(index); }));
    }
}

void TowerEditor::Start() {
    // Set before the list is filled so that later list changes wire themselves. The explicit
    // wiring below covers a list that was filled before Start, when this flag was still false; a
    // repeat is harmless because wiring first drops the old connections.
    started_ = true;
    EnsurePlacements();
    WirePlacementButtons();
    SetTowerBaseCosts();
}

// The handlers hold a plain pointer to this object, and the coin event belongs to the
// CurrencyController class rather than to this editor, so both must be cut here or they would call
// into a destroyed object.
void TowerEditor::OnDestroy() {
    for (vex::Connection& c : placementConnections_) c.Disconnect();
    coinConnection_.Disconnect();
}

// Gathers the parts of the buy buttons by child name and writes the coin costs. The list is
// rebuilt from nothing, so calling again is fine. Without the "BuyButtons" parent it stays empty,
// and the callers that test for an empty list try again later.
void TowerEditor::SetTowerBaseCosts() {
    towerBuyButtonObjects.clear();
    vex::Transform* buttons = BuyButtons();
    if (!buttons) return;
    for (int i = 0; i < buttons->childCount(); ++i) {
        vex::Transform* child = buttons->GetChild(i);
        TowerBuyButton parts;
        parts.buyButton = child->gameObject()->GetComponent<vex::Button>();
        parts.towerCoinPrize = ChildObject(child, "TowerCoinPrizeText");
        parts.towerGemPrize = ChildObject(child, "TowerGemPrizeText");
        parts.lockedTextObject = ChildObject(child, "LockedText");
        parts.mask = ChildObject(child, "Mask");
        parts.towerCoinPriceText = TextOf(parts.towerCoinPrize.Get());
        parts.towerGemPriceText = TextOf(parts.towerGemPrize.Get());
        parts.towerImage = ChildObject(child, "TowerImage");
        parts.towerPassiveImage = ChildObject(child, "TowerImagePassive");
        if (vex::Text* coin = parts.towerCoinPriceText.Get()) {
            // The child's position is used as the tower type here. With no property table the cost
            // reads 0.
            const int cost = towerPropertyEditor ? towerPropertyEditor->GetTowerCost(i) : 0;
            coin->SetText(std::to_string(cost));
        }
        // Added even when some parts were not found, since skipping a child would shift the types
        // of those after it. Users of the parts therefore check them for null.
        towerBuyButtonObjects.push_back(parts);
    }
}

vex::Button* TowerEditor::BuyButtonOf(int index) const {
    if (index < 0 || index >= static_cast<int>(towerBuyButtonObjects.size())) return nullptr;
    return towerBuyButtonObjects[static_cast<size_t>(index)].buyButton.Get();
}

bool TowerEditor::IsPlacementTaken(int index) const {
    return std::find(activeTowerIndexes.begin(), activeTowerIndexes.end(), index) != activeTowerIndexes.end();
}

// The shared way in for bought and restored towers: the controller creates the tower, then the
// placement is marked as taken and its marker hidden.
void TowerEditor::PlaceNewTowerWithProperties(int _towerTypeIndex, int _TowerLevel, int _towerPlacementIndex,
                                              int _towerDamage) {
    // Saved towers are restored before the menu has gathered its buttons.
    if (towerBuyButtonObjects.empty()) SetTowerBaseCosts();
    EnsurePlacements();
    // Both indexes may come from a saved record, so one that does not fit the present buttons or
    // placements places nothing and leaves the list of taken placements as it was.
    if (_towerTypeIndex < 0 || _towerTypeIndex >= static_cast<int>(towerBuyButtonObjects.size())) return;
    if (_towerPlacementIndex < 0 || _towerPlacementIndex >= static_cast<int>(towerPlacementItems.size())) return;
    TowerController* controller = Controller();
    if (!controller) return;
    controller->PlaceNewTower(_towerTypeIndex, _TowerLevel, _towerPlacementIndex, _towerDamage);
    // Keeps an index from being listed twice when a tower is placed again on the same placement.
    if (!IsPlacementTaken(_towerPlacementIndex)) activeTowerIndexes.push_back(_towerPlacementIndex);
    if (vex::SpriteRenderer* marker = towerPlacementItems[static_cast<size_t>(_towerPlacementIndex)].placementSprite.Get())
        marker->gameObject()->SetActive(false);
}

// Taps are ignored while either menu is open, since both set the same flag. This keeps
// activeTowerIndex from changing under an open menu.
void TowerEditor::TowerButtonClick(int index) {
    if (towerEditMenuIsActive) return;
    if (IsPlacementTaken(index))
        SetTowerEditMenuState(true, index);
    else
        SetTowerMenuState(true, index);
}

// Returns the pivot the menu had when first asked about, and remembers it. MoveMenuToPlacement
// overwrites the pivot, so it must ask here before its first SetPivot; otherwise a menu once
// flipped below its placement would take that as its normal side.
vex::Vector2 TowerEditor::AuthoredPivot(vex::RectTransform* menu) {
    for (const auto& [rt, pivot] : authoredPivots_)
        if (rt.Get() == menu) return pivot;
    authoredPivots_.emplace_back(menu, menu->pivot());
    return menu->pivot();
}

void TowerEditor::MoveMenuToPlacement(vex::Transform* menu, int towerIndex) {
    if (towerIndex < 0 || towerIndex >= static_cast<int>(towerPlacementItems.size())) return;
    vex::Transform* button = towerPlacementItems[static_cast<size_t>(towerIndex)].towerButton.Get();
    if (!button) return;
    vex::Vector3 at = button->position();
    auto* rt = vex::RectTransform::Of(menu->gameObject());
    auto* canvas = rt ? menu->GetComponentInParent<vex::Canvas>() : nullptr;
    // Without a rect or a canvas there is no screen extent to fit into, so the menu simply goes to
    // the button's position.
    if (!rt || !canvas) {
        menu->SetPosition(at);
        return;
    }
    // Worked in screen pixels (y down), where the canvas's extent is plain. A menu beside a
    // placement at the screen's edge is pulled in so that all of it shows; one that would
    // cover a counter above its placement opens below it.
    const float k = canvas->scaleFactor();
    const vex::Vector2 screen = canvas->size() * k;
    const vex::Vector2 size = rt->sizeDelta() * k;
    const vex::Vector2 placement = canvas->WorldToScreen(at);
    struct Spot {
        vex::Vector2 pivot, point;
        float left, top, right, bottom;
    };
    // Computes where the menu lands with a given pivot. The pivot's y counts up from the bottom
    // while screen y runs down, hence the 1 - pivot.y. Example: a menu 300 high at placement y 900
    // with pivot y 0 spans 600 to 900, above the placement; with pivot y 1 it spans 900 to 1200,
    // below it.
    auto spotFor = [&](vex::Vector2 pivot) {
        vex::Vector2 p = placement;
        // On a screen 1000 wide, a menu 400 wide with pivot x 0.5 is held between 200 and 800, so
        // a placement at 100 moves it to 200 and its left edge to 0. The size test is needed
        // because std::clamp requires low <= high, which fails for a menu wider than the screen;
        // such a menu is not pulled in.
        if (screen.x > size.x) p.x = std::clamp(p.x, size.x * pivot.x, screen.x - size.x * (1 - pivot.x));
        if (screen.y > size.y) p.y = std::clamp(p.y, size.y * (1 - pivot.y), screen.y - size.y * pivot.y);
        const float left = p.x - size.x * pivot.x, top = p.y - size.y * (1 - pivot.y);
        return Spot{pivot, p, left, top, left + size.x, top + size.y};
    };
    // Tests the spot against the keepClear rects that are active in the scene. The comparisons are
    // strict, so edges that just touch do not count as covering.
    auto covers = [&](const Spot& spot) {
        for (const vex::Ref<vex::RectTransform>& ref : keepClear) {
            const vex::RectTransform* other = ref.Get();
            if (!other || !other->gameObject()->activeInHierarchy()) continue;
            vex::Vector2 c[4];
            other->GetScreenCorners(c);
            // Two opposite corners are enough for the bounds, and min and max make their order
            // irrelevant.
            const float l = std::min(c[0].x, c[2].x), r = std::max(c[0].x, c[2].x);
            const float t = std::min(c[0].y, c[2].y), b = std::max(c[0].y, c[2].y);
            if (spot.left < r && l < spot.right && spot.top < b && t < spot.bottom) return true;
        }
        return false;
    };
    const vex::Vector2 authored = AuthoredPivot(rt);
    Spot spot = spotFor(authored);
    if (covers(spot)) {
        // Mirrors the pivot vertically, so y 0 becomes 1. The mirrored spot is taken if it is
        // clear; when both would cover something, the authored side stays. A pivot y of 0.5
        // mirrors to itself and changes nothing.
        const Spot below = spotFor({authored.x, 1.0f - authored.y});
        if (!covers(below)) spot = below;
    }
    // The spot's point is where this pivot belongs, so pivot and position must be set as a pair.
    // Depth is taken from the placement's button instead of from the conversion back out of screen
    // space.
    rt->SetPivot(spot.pivot);
    const float z = at.z;
    at = canvas->ScreenToWorld(spot.point);
    at.z = z;
    menu->SetPosition(at);
}

// Opens or closes the buy menu. When closing, _towerIndex is ignored and activeTowerIndex keeps
// its value. The flag and the cancel panel change even when no menu is wired.
void TowerEditor::SetTowerMenuState(bool _isActive, int _towerIndex) {
    // Filled before the menu is activated, so it does not appear with the states of its last
    // opening.
    if (_isActive) PrepareTowerMenu();
    towerEditMenuIsActive = _isActive;
    SetTowerEditCancelPanelState(_isActive);
    vex::Haptics::Get().LightImpact();
    vex::Transform* menu = towerMenu.Get();
    if (!menu) return;
    if (_isActive) {
        menu->gameObject()->SetActive(true);
        activeTowerIndex = _towerIndex;
        MoveMenuToPlacement(menu, _towerIndex);
        // A closing tween left running would shrink the menu and then deactivate it, although it
        // has just been opened again.
        vex::Tweens::KillAll(menu);
        vex::TransformTweens::Scale(menu, vex::Vector3{1, 1, 0}, kOpenTime).SetUnscaled();
        // The prices follow the balance while the menu is open (coins picked up meanwhile).
        coinConnection_.Disconnect();
        // One connection serves both menus, so the previous one is dropped first; otherwise its
        // handler would stay connected with nothing left here to disconnect it.
        coinConnection_ = CurrencyController::CoinOperation.Connect([this] { RefreshBuyPrices(); });
        if (TutorialAt(State::ClickTowerPlacement))
            TutorialSystem::instance->TutorialCompleteEvent(static_cast<int>(State::ClickTowerPlacement));
        else if (TutorialAt(State::ClickTowerPlacement2))
            TutorialSystem::instance->TutorialCompleteEvent(static_cast<int>(State::ClickTowerPlacement2));
    } else {
        // The object stays active until the shrink ends, so its buttons can still be tapped for
        // that time. The flag is already false by then, and BuyAndPlaceNewTower checks it.
        vex::Tweens::KillAll(menu);
        vex::GameObject* go = menu->gameObject();
        vex::TransformTweens::Scale(menu, vex::Vector3{0, 0, 0}, kCloseTime)
            .SetEase(vex::Ease::Linear)
            .SetUnscaled()
            .OnComplete([go] { go->SetActive(false); });
        coinConnection_.Disconnect();
    }
}

// Passes to the price tags whether each type can be paid for, up to the end of the shorter list.
// An unlocked type compares coins with the table row's baseCost; a locked one compares gems with
// the upgrade record's baseCost, which is a different price.
void TowerEditor::RefreshBuyPrices() {
    TowerController* controller = Controller();
    CurrencyController* wallet = Wallet(currencyController);
    if (!controller || !wallet) return;
    for (size_t i = 0; i < towerBuyButtonObjects.size() && i < controller->towerUpgrades.size(); ++i) {
        const TowerUpgrades* upgrades = controller->towerUpgrades[i].Get();
        const TowerProperties* row = towerPropertyEditor ? towerPropertyEditor->GetTowerProperties(static_cast<int>(i)) : nullptr;
        if (!upgrades || !row) continue;
        if (upgrades->isUnlocked)
            PriceTag::Show(towerBuyButtonObjects[i].towerCoinPriceText.Get(), wallet->targetCoinCount >= row->baseCost);
        else
            PriceTag::Show(towerBuyButtonObjects[i].towerGemPriceText.Get(), wallet->targetGemCount >= upgrades->baseCost);
    }
}

// Opens or closes the menu for a tower already placed. As with the buy menu, closing ignores
// _towerIndex.
void TowerEditor::SetTowerEditMenuState(bool _isActive, int _towerIndex) {
    towerEditMenuIsActive = _isActive;
    SetTowerEditCancelPanelState(_isActive);
    vex::Haptics::Get().LightImpact();
    vex::Transform* menu = towerEditMenu.Get();
    if (_isActive) {
        activeTowerIndex = _towerIndex;
        if (menu) {
            menu->gameObject()->SetActive(true);
            MoveMenuToPlacement(menu, _towerIndex);
            vex::Tweens::KillAll(menu);
            vex::TransformTweens::Scale(menu, vex::Vector3{1, 1, 0}, kOpenTime).SetUnscaled();
        }
        // Needs activeTowerIndex and the active flag set first: the prices are looked up by that
        // index, and the affordability check returns at once while the flag is false.
        RefreshTowerEditMenuPrizes();
        coinConnection_.Disconnect();
        coinConnection_ = CurrencyController::CoinOperation.Connect([this] { CheckTowerEditMenuBuyButton(); });
    } else {
        if (menu) {
            vex::Tweens::KillAll(menu);
            vex::GameObject* go = menu->gameObject();
            vex::TransformTweens::Scale(menu, vex::Vector3{0, 0, 0}, kCloseTime)
                .SetEase(vex::Ease::Linear)
                .SetUnscaled()
                .OnComplete([go] { go->SetActive(false); });
        }
        coinConnection_.Disconnect();
    }
}

// Puts each buy button into one of four states, tested in this order: not yet ready to buy,
// unlocked with the limit reached, unlocked and for sale, and waiting to be unlocked with gems. A
// type without an upgrade record is left as it stands.
void TowerEditor::PrepareTowerMenu() {
    if (towerBuyButtonObjects.empty()) SetTowerBaseCosts();
    TowerController* controller = Controller();
    SpriteMap* sprites = SpriteMap::instance;
    for (size_t i = 0; i < towerBuyButtonObjects.size(); ++i) {
        TowerBuyButton& parts = towerBuyButtonObjects[i];
        const int type = static_cast<int>(i);
        TowerUpgrades* upgrades = nullptr;
        if (controller && i < controller->towerUpgrades.size()) upgrades = controller->towerUpgrades[i].Get();
        if (!upgrades) continue;
        vex::Log::Info(upgrades->gameObject()->name());
        vex::Button* button = parts.buyButton.Get();
        TowerProperties* row = towerPropertyEditor ? towerPropertyEditor->GetTowerProperties(type) : nullptr;
        const int placed = controller->GetActiveTowerCount(type);

        if (!upgrades->IsReadyToBuy()) {
            if (button) button->SetInteractable(false);
            SetShown(parts.towerCoinPrize, false);
            SetShown(parts.towerGemPrize, false);
            SetShown(parts.lockedTextObject, true);
            SetShown(parts.towerImage, false);
            SetShown(parts.towerPassiveImage, false);
            SetButtonSprite(button, sprites ? sprites->towerEditLockButton : nullptr);
        } else if (upgrades->isUnlocked && row && placed >= row->maxTowerCount) {
            // The button still takes taps at the limit; BuyAndPlaceNewTower turns them away by its
            // own count.
            if (button) button->SetInteractable(true);
            SetShown(parts.towerCoinPrize, false);
            SetShown(parts.towerGemPrize, false);
            SetShown(parts.lockedTextObject, false);
            SetShown(parts.mask, true);
            // The counter is the text on the mask's first child. With a limit of 3 and three
            // towers placed it reads "3/3".
            if (vex::GameObject* mask = parts.mask.Get(); mask && mask->transform()->childCount() > 0)
                if (auto* text = mask->transform()->GetChild(0)->gameObject()->GetComponent<vex::Text>())
                    text->SetText(std::to_string(placed) + "/" + std::to_string(placed));
            SetShown(parts.towerImage, true);
            SetShown(parts.towerPassiveImage, false);
            SetButtonSprite(button, sprites ? sprites->towerEditMaxButton : nullptr);
        } else if (upgrades->isUnlocked) {
            if (button) button->SetInteractable(true);
            SetShown(parts.towerCoinPrize, true);
            SetShown(parts.towerGemPrize, false);
            SetShown(parts.lockedTextObject, false);
            SetShown(parts.mask, false);
            SetShown(parts.towerImage, true);
            SetShown(parts.towerPassiveImage, false);
            SetButtonSprite(button, sprites ? sprites->towerEditActiveButton : nullptr);
        } else {
            // Decides just the button's picture. The button stays tappable when the gems are
            // short, so that the tap can be answered by the refusal in BuyAndPlaceNewTower.
            const bool ready = upgrades->isReadyToUnlock();
            if (button) button->SetInteractable(true);
            SetShown(parts.towerCoinPrize, false);
            SetShown(parts.towerGemPrize, true);
            if (vex::Text* gem = parts.towerGemPriceText.Get()) gem->SetText(std::to_string(upgrades->baseCost));
            SetShown(parts.lockedTextObject, false);
            SetShown(parts.mask, false);
            SetShown(parts.towerImage, false);
            // The type's picture, greyed, whether or not the gems are there yet.
            SetShown(parts.towerPassiveImage, true);
            SetButtonSprite(button, sprites ? (ready ? sprites->towerEditUnlockButton : sprites->towerEditLockButton) : nullptr);
        }
    }
    RefreshBuyPrices();
}

// The index is the tower type; the placement is the one whose tap opened the menu. An unlocked
// type is paid for and placed at once, while a locked one leads to the unlock panel and costs
// nothing here.
void TowerEditor::BuyAndPlaceNewTower(int index) {
    // A second tap while the menu closes, or on a placement taken meanwhile, buys nothing.
    if (!towerEditMenuIsActive || IsPlacementTaken(activeTowerIndex)) return;
    TowerController* controller = Controller();
    if (!controller || index < 0 || index >= static_cast<int>(controller->towerUpgrades.size())) return;
    TowerUpgrades* upgrades = controller->towerUpgrades[static_cast<size_t>(index)].Get();
    TowerProperties* row = towerPropertyEditor ? towerPropertyEditor->GetTowerProperties(index) : nullptr;
    if (!upgrades || !row) return;
    // The limit is checked before any coins are taken.
    if (controller->GetActiveTowerCount(index) >= row->maxTowerCount) return;

    // Set on the two paths that succeed. Refused taps return earlier, so they do not complete a
    // tutorial step.
    State stepToCheck;
    if (upgrades->isUnlocked) {
        // The coins and the tower they buy are stored as one.
        Storage::Transaction purchase;
        CurrencyController* wallet = Wallet(currencyController);
        if (!wallet || !wallet->TryToBuy(row->baseCost)) {
            vex::Log::Info("Not enough coin...");
            if (vex::Button* button = BuyButtonOf(index)) PriceTag::Refuse(button->transform(), false);
            return;
        }
        PlaceNewTowerWithProperties(index, 1, activeTowerIndex, -1);
        // Comes after both the payment and the placing, so that both fall inside the transaction.
        // The refusal above returns without committing.
        purchase.Commit();
        TowerEditCancel(false);
        if (AchivementController::instance) AchivementController::instance->BuyTower(1);
        stepToCheck = State::ClickTowerMenuBuyButton2;
    } else {
        if (!upgrades->isReadyToUnlock()) {
            // Bosses beaten but the gems short: the unlock's price answers the tap.
            const CurrencyController* wallet = Wallet(currencyController);
            if (upgrades->IsReadyToBuy() && wallet && wallet->targetGemCount < upgrades->baseCost)
                if (vex::Button* button = BuyButtonOf(index)) PriceTag::Refuse(button->transform(), true);
            return;
        }
        if (vex::GameObject* canvas = vex::GameObject::Find("UICanvas"))
            if (auto* panels = canvas->GetComponent<UIPanelController>())
                panels->ActivatePanelWithIndex(UIPanelController::kTowerUnlockPanel);
        // The buy menu closes so that the unlock panel is not left behind it, still tied to a
        // placement.
        TowerEditCancel(false);
        stepToCheck = State::ClickTowerMenuBuyButton;
    }
    if (TutorialAt(stepToCheck)) TutorialSystem::instance->TutorialCompleteEvent(static_cast<int>(stepToCheck));
}

// Buys one level for the tower on the chosen placement. Nothing is charged when no tower is found
// there, and a refused payment returns before the controller is asked to upgrade.
void TowerEditor::UpgradeTower() {
    TowerController* controller = Controller();
    if (!controller) return;
    Tower* tower = controller->GetTowerWithIndex(activeTowerIndex);
    if (!tower) return;
    const int cost = controller->GetTowerUpgradeCost(activeTowerIndex);
    // The coins and the level they buy are stored as one.
    Storage::Transaction purchase;
    CurrencyController* wallet = Wallet(currencyController);
    if (!wallet || !wallet->TryToBuy(cost)) {
        vex::Log::Info("Not enough coin...");
        if (vex::Button* upgrade = towerEditBuyButton.Get()) PriceTag::Refuse(upgrade->transform(), false);
        return;
    }
    // The controller finds the row by the tower it looked up last: this one.
    controller->GetTowerWithIndex(activeTowerIndex);
    controller->UpgradeTower(tower);
    purchase.Commit();
    // The menu stays open after an upgrade, so its prices must be read again for the new level.
    RefreshTowerEditMenuPrizes();
}

void TowerEditor::SellTower() {
    TowerController* controller = Controller();
    if (!controller) return;
    Tower* tower = controller->GetTowerWithIndex(activeTowerIndex);
    if (!tower) return;
    const int index = activeTowerIndex;
    // The price is asked for while the tower is still in place, because the controller works it
    // out from the placement's index.
    const int prize = controller->GetTowerSalePrize(index);
    // Frees the placement, so the next tap on it opens the buy menu instead of this one.
    activeTowerIndexes.erase(std::remove(activeTowerIndexes.begin(), activeTowerIndexes.end(), index),
                             activeTowerIndexes.end());
    controller->SellTower(index, tower, prize);
    TowerEditCancel(false);
    // Undoes the hiding of the marker in PlaceNewTowerWithProperties. The index is tested again
    // because the tower lookup does not go through this list.
    if (index >= 0 && index < static_cast<int>(towerPlacementItems.size()))
        if (vex::SpriteRenderer* marker = towerPlacementItems[static_cast<size_t>(index)].placementSprite.Get())
            marker->gameObject()->SetActive(true);
    if (AchivementController::instance) AchivementController::instance->SellTower(1);
    vex::Haptics::Get().LightImpact();
}

// Writes the upgrade and sale prices into the "Price" child of their buttons, skipping a button or
// child that is absent, then brings the upgrade button in line with the balance.
void TowerEditor::RefreshTowerEditMenuPrizes() {
    TowerController* controller = Controller();
    if (!controller) return;
    if (vex::Button* upgrade = towerEditBuyButton.Get())
        if (vex::Transform* price = upgrade->transform()->Find("Price"))
            if (auto* text = price->gameObject()->GetComponent<vex::Text>())
                text->SetText(std::to_string(controller->GetTowerUpgradeCost(activeTowerIndex)));
    if (vex::Button* sell = towerEditSellButton.Get())
        if (vex::Transform* price = sell->transform()->Find("Price"))
            if (auto* text = price->gameObject()->GetComponent<vex::Text>())
                text->SetText(std::to_string(controller->GetTowerSalePrize(activeTowerIndex)));
    CheckTowerEditMenuBuyButton();
}

// Runs when the menu's prices are refreshed and on every coin event while the edit menu is
// connected. A balance equal to the cost counts as enough: 100 coins buy a level costing 100.
void TowerEditor::CheckTowerEditMenuBuyButton() {
    if (!towerEditMenuIsActive) return;
    TowerController* controller = Controller();
    vex::Button* upgrade = towerEditBuyButton.Get();
    CurrencyController* wallet = Wallet(currencyController);
    if (!controller || !upgrade || !wallet) return;
    const bool affordable = wallet->targetCoinCount >= controller->GetTowerUpgradeCost(activeTowerIndex);
    if (vex::Transform* price = upgrade->transform()->Find("Price"))
        PriceTag::Show(price->gameObject()->GetComponent<vex::Text>(), affordable);
    // Skips the button and caption when nothing changed. The known flag forces the first pass
    // through, since a button that starts out interactable would otherwise match and leave its
    // caption unset. Testing interactable() as well catches a change made elsewhere.
    if (upgrade->interactable() == affordable && editBuyButtonStateKnown_ && editBuyButtonState_ == affordable) return;
    upgrade->SetInteractable(affordable);
    editBuyButtonState_ = affordable;
    editBuyButtonStateKnown_ = true;
    if (SpriteMap::instance)
        if (vex::Transform* desc = upgrade->transform()->Find("Desc"))
            if (auto* caption = desc->gameObject()->GetComponent<vex::Text>())
                SpriteMap::instance->UpgradeTextOperation(caption, affordable);
}

// Closes both menus because the shared flag does not tell which one is open. Purchases, unlocks
// and sales pass false; true is for a plain dismissal, which may have to take the tutorial back a
// step.
void TowerEditor::TowerEditCancel(bool withClick) {
    SetTowerMenuState(false, 0);
    SetTowerEditMenuState(false, 0);
    if (withClick && TutorialSystem::instance) RefreshTutorial();
}

// Closing the menu hides the buy button that the tutorial may be pointing at, so a state waiting
// for that button returns to its matching placement step. The first and second rounds are kept
// apart, and other states are left alone.
void TowerEditor::RefreshTutorial() {
    TutorialSystem* tutorial = TutorialSystem::instance;
    if (!tutorial) return;
    const int state = tutorial->tutorialState;
    if (state == static_cast<int>(State::ClickTowerPlacement) || state == static_cast<int>(State::ClickTowerMenuBuyButton))
        tutorial->SetTutorialState(static_cast<int>(State::ClickTowerPlacement));
    else if (state == static_cast<int>(State::ClickTowerPlacement2) ||
             state == static_cast<int>(State::ClickTowerMenuBuyButton2))
        tutorial->SetTutorialState(static_cast<int>(State::ClickTowerPlacement2));
}

void TowerEditor::SetTowerEditCancelPanelState(bool _isActive) {
    if (vex::Image* catcher = towerEditCancelPanel.Get()) catcher->gameObject()->SetActive(_isActive);
}

}  // namespace vexgame
