// The tower menu: opening on free and taken placements, the catcher, buying within the
// type's limit, the upgrade button following the coin balance, selling.
#include "TowersFixture.h"

namespace vexgame::test {
namespace {

// Drives the tower menu the way a player does, over a freshly loaded scene with 1000 coins, no
// gems, and Arrow and Magic unlocked. A tap on a placement records its index in the editor and
// opens the buy menu or, if a tower stands there, the edit menu; the buy, upgrade and sell buttons
// then act on that recorded index. Results are read back from the controller, the wallet and the
// menu objects. Closing has two stages: the editor's flag drops at once, while the menu object
// stays active until its shrink ends, so tests step time between menus.
class TowerEditorTest : public TowersTest {
protected:
    void SetUp() override {
        TowersTest::SetUp();
        // Load assigns the controller and editor pointers that Unlock goes through, so the unlocks
        // have to follow it.
        Load(1000, 0);
        Unlock(TowerType::Arrow);
        Unlock(TowerType::Magic);
    }
    // Both halves are needed: the flag is also true for the edit menu, and the object is still
    // active while a closed menu shrinks.
    bool BuyMenuOpen() const { return editor->towerMenu->gameObject()->activeSelf() && editor->towerEditMenuIsActive; }
    vex::Button* Placement(int i) const {
        return editor->towerPlacementItems.at(static_cast<size_t>(i)).towerButton->gameObject()->GetComponent<vex::Button>();
    }
    vex::Button* BuyButton(TowerType t) const {
        return editor->towerBuyButtonObjects.at(static_cast<size_t>(t)).buyButton.Get();
    }
    vex::Button* CatcherButton() const { return editor->towerEditCancelPanel->gameObject()->GetComponent<vex::Button>(); }
};

TEST_F(TowerEditorTest, ASecondPlacementTapWhileTheMenuIsOpenIsIgnoredAndTheCatcherCloses) {
    Placement(2)->Press();
    EXPECT_TRUE(BuyMenuOpen());
    EXPECT_EQ(editor->activeTowerIndex, 2);
    EXPECT_TRUE(editor->towerEditCancelPanel->gameObject()->activeSelf());
    // The tap on 4 arrives while the menu belongs to 2. If it were accepted, the next purchase
    // would land on a placement the menu was not opened for.
    Placement(4)->Press();
    EXPECT_EQ(editor->activeTowerIndex, 2);
    CatcherButton()->Press();
    EXPECT_FALSE(editor->towerEditMenuIsActive);
    EXPECT_FALSE(editor->towerEditCancelPanel->gameObject()->activeSelf());
    StepSeconds(0.5f);
    EXPECT_FALSE(editor->towerMenu->gameObject()->activeSelf()) << "closed after its 0.2 s shrink";
}

// Both menus open next to placements at the screen's edges and still show whole.
TEST_F(TowerEditorTest, MenusBesideTheScreensEdgesArePulledInWhole) {
    // A tower on 3 makes a tap there open the edit menu, while 2 stays free and opens the buy
    // menu, so the table covers both.
    Place(TowerType::Arrow, 3);
    const struct {
        int placement;
        vex::Vector2 at;  // canvas units from the canvas centre
    } cases[] = {{2, {-530, 0}}, {2, {530, -900}}, {3, {-530, 900}}, {3, {530, 0}}};
    for (const auto& c : cases) {
        vex::RectTransform::Of(Placement(c.placement)->gameObject())->SetAnchoredPosition(c.at);
        Placement(c.placement)->Press();
        StepSeconds(0.5f);  // opened to full size
        vex::Transform* menu = c.placement == 3 ? editor->towerEditMenu.Get() : editor->towerMenu.Get();
        vex::RectTransform* rt = vex::RectTransform::Of(menu->gameObject());
        vex::Canvas* canvas = menu->GetComponentInParent<vex::Canvas>();
        // Canvas size times scale factor turns canvas units into screen units, the space
        // GetScreenCorners reports in.
        const vex::Vector2 screen = canvas->size() * canvas->scaleFactor();
        vex::Vector2 corners[4];
        rt->GetScreenCorners(corners);
        for (const vex::Vector2& corner : corners) {
            // Half a unit of slack on each side absorbs rounding in the layout without hiding a
            // menu that is really cut off.
            EXPECT_GE(corner.x, -0.5f) << c.placement << " at " << c.at.x << "," << c.at.y;
            EXPECT_LE(corner.x, screen.x + 0.5f) << c.placement << " at " << c.at.x << "," << c.at.y;
            EXPECT_GE(corner.y, -0.5f) << c.placement << " at " << c.at.x << "," << c.at.y;
            EXPECT_LE(corner.y, screen.y + 0.5f) << c.placement << " at " << c.at.x << "," << c.at.y;
        }
        // The menu must be closed before the next case, because a placement tap is ignored while
        // one is open.
        CatcherButton()->Press();
        StepSeconds(0.5f);
    }
}

TEST_F(TowerEditorTest, BuyingPlacesTheTowerChargesItsPriceAndClosesTheMenu) {
    const int price = Row(TowerType::Arrow).baseCost;
    editor->TowerButtonClick(1);
    BuyButton(TowerType::Arrow)->Press();
    ASSERT_NE(controller->GetTowerWithIndex(1), nullptr);
    EXPECT_EQ(wallet->targetCoinCount, 1000 - price);
    EXPECT_FALSE(editor->towerEditMenuIsActive);
    // The menu object is still active here, so the press can reach the button; only the editor's
    // closed state keeps it from charging twice.
    BuyButton(TowerType::Arrow)->Press();  // a second tap while the menu shrinks away
    EXPECT_EQ(wallet->targetCoinCount, 1000 - price) << "buys nothing";
    EXPECT_EQ(controller->GetActiveTowerCount(0), 1);
}

TEST_F(TowerEditorTest, TooFewCoinsBuyNothing) {
    // Leaves the balance one coin short. With a price of 150 it adds -1000 + 150 - 1 = -851, which
    // leaves 149.
    wallet->AddCoin(-wallet->targetCoinCount + Row(TowerType::Magic).baseCost - 1);
    editor->TowerButtonClick(0);
    // Called directly, not through the button, so the refusal has to come from the purchase itself
    // and not from a disabled button.
    editor->BuyAndPlaceNewTower(static_cast<int>(TowerType::Magic));
    EXPECT_EQ(controller->GetTowerWithIndex(0), nullptr);
    EXPECT_TRUE(editor->towerEditMenuIsActive);
}

TEST_F(TowerEditorTest, TheTypesLimitShowsAsAFullMaskAndStopsFurtherBuys) {
    Row(TowerType::Arrow).maxTowerCount = 3;
    for (int i = 0; i < 3; ++i) {
        editor->TowerButtonClick(i);
        editor->BuyAndPlaceNewTower(0);
        // Longer than the 0.2 s shrink, so each round starts with the previous menu gone.
        StepSeconds(0.3f);
    }
    EXPECT_EQ(controller->GetActiveTowerCount(0), 3) << "the third is allowed";
    editor->TowerButtonClick(3);
    const TowerBuyButton& arrow = editor->towerBuyButtonObjects[0];
    EXPECT_TRUE(arrow.mask->activeSelf());
    // The count is the mask's first child and reads placed towers over the type's limit.
    EXPECT_EQ(arrow.mask->transform()->GetChild(0)->gameObject()->GetComponent<vex::Text>()->text(), "3/3");
    EXPECT_FALSE(arrow.towerCoinPrize->activeSelf());
    const int coins = wallet->targetCoinCount;
    arrow.buyButton->Press();
    EXPECT_EQ(controller->GetActiveTowerCount(0), 3);
    EXPECT_EQ(wallet->targetCoinCount, coins);
    EXPECT_TRUE(editor->towerEditMenuIsActive) << "pressing it does nothing";
}

TEST_F(TowerEditorTest, TheUpgradeButtonFollowsTheCoinBalanceWhileTheMenuIsOpen) {
    Place(TowerType::Arrow, 0);
    const int cost = controller->GetTowerUpgradeCost(0);
    // A balance equal to the cost must be enough; this is the boundary the next checks move one
    // coin below and back.
    wallet->AddCoin(cost - wallet->targetCoinCount);  // exactly the cost
    editor->TowerButtonClick(0);
    ASSERT_TRUE(editor->towerEditMenu->gameObject()->activeSelf());
    EXPECT_EQ(TextAt(editor->towerEditBuyButton->transform(), "Price")->text(), std::to_string(cost));
    EXPECT_TRUE(editor->towerEditBuyButton->interactable());
    // No frame is stepped after the change, so the button has to react to the wallet directly and
    // not at the next update.
    wallet->AddCoin(-1);  // spent elsewhere
    EXPECT_FALSE(editor->towerEditBuyButton->interactable());
    wallet->AddCoin(1);
    EXPECT_TRUE(editor->towerEditBuyButton->interactable());
    editor->towerEditBuyButton->Press();
    EXPECT_EQ(controller->GetTowerWithIndex(0)->level(), 2);
    EXPECT_EQ(wallet->targetCoinCount, 0);
    EXPECT_TRUE(editor->towerEditMenuIsActive) << "the menu stays open for more upgrades";
    // The upgrade took the whole balance, so the next one cannot be paid.
    EXPECT_FALSE(editor->towerEditBuyButton->interactable());
}

TEST_F(TowerEditorTest, SellingALevelThreeTowerPaysThreeTimesItsPriceAndFreesThePlacement) {
    // Set before the tower is placed so the expected refund is a round figure: level 3 x 100 =
    // 300.
    Row(TowerType::Arrow).baseCost = 100;
    Place(TowerType::Arrow, 3, 3, 30);
    editor->TowerButtonClick(3);
    EXPECT_EQ(TextAt(editor->towerEditSellButton->transform(), "Price")->text(), "300");
    const int coins = wallet->targetCoinCount;
    editor->towerEditSellButton->Press();
    Step();  // the sold tower goes at the end of the frame
    EXPECT_EQ(wallet->targetCoinCount, coins + 300);
    EXPECT_EQ(controller->GetTowerWithIndex(3), nullptr);
    EXPECT_FALSE(editor->IsPlacementTaken(3));
    EXPECT_TRUE(editor->towerPlacementItems[3].placementSprite->gameObject()->activeSelf());
    StepSeconds(0.3f);
    // Buying a different type here proves the placement is usable again and that the tower found
    // is not the sold one.
    editor->TowerButtonClick(3);
    editor->BuyAndPlaceNewTower(static_cast<int>(TowerType::Magic));
    ASSERT_NE(controller->GetTowerWithIndex(3), nullptr);
    EXPECT_EQ(controller->GetTowerWithIndex(3)->unitName(), "Magic");
}

TEST_F(TowerEditorTest, APlacementOrTypeOutsideTheListsPlacesNothing) {
    // The arguments are type, level, placement and damage. Valid placements are 0 to 5, so
    // kPlacements is the first one past the end; the next two calls try a type just above and just
    // below its range.
    editor->PlaceNewTowerWithProperties(0, 1, kPlacements, -1);
    editor->PlaceNewTowerWithProperties(kTowerTypeCount, 1, 0, -1);
    editor->PlaceNewTowerWithProperties(-1, 1, 0, -1);
    EXPECT_TRUE(controller->activeTowers.empty());
    // No placement may be left marked as taken by a refused call, or it could not be bought later.
    EXPECT_TRUE(editor->activeTowerIndexes.empty());
}

}  // namespace
}  // namespace vexgame::test
