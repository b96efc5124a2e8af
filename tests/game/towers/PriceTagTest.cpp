// Prices the player cannot pay: in the tower menu (a tower's coin price, a type's gem unlock,
// the upgrade's coin cost) and in the tower-type panel (a type's gem price) they read in the
// passive caption colour, and a tap on them shakes the button and flashes the counter instead
// of being lost; the menu's prices follow the balance while it is open.
#include "TowersFixture.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

namespace vexgame::test {
namespace {

class PriceTagTest : public TowersTest {
protected:
    void LoadWithCounters(int coins, int gems) {
        Load(coins, gems);
        vex::ConstructionScope scope;
        vex::Canvas* hud = vex::Canvas::Create("HUD", 1);
        coinCounter = scenekit::MakeText("Count", scenekit::MakeRect("CoinCounter", hud->transform(), {0, 1}, {195, -85}, {330, 100})->transform(), "0", 60, {0, 0}, {210, 90});
        gemCounter = scenekit::MakeText("Count", scenekit::MakeRect("GemCounter", hud->transform(), {0, 1}, {195, -200}, {330, 100})->transform(), "0", 60, {0, 0}, {210, 90});
        wallet->coinCountTexts = {coinCounter};
        wallet->gemCountTexts = {gemCounter};
    }
    vex::Text* CoinPrice(TowerType t) { return editor->towerBuyButtonObjects.at(static_cast<size_t>(t)).towerCoinPriceText.Get(); }
    vex::Text* GemPrice(TowerType t) { return editor->towerBuyButtonObjects.at(static_cast<size_t>(t)).towerGemPriceText.Get(); }
    vex::Button* BuyButton(TowerType t) { return editor->towerBuyButtonObjects.at(static_cast<size_t>(t)).buyButton.Get(); }
    static bool Passive(const vex::Text* t) { return t->color() == SpriteMap::instance->passiveTextColor; }
    static bool Shaking(const vex::Component* c) { return vex::Tweens::IsTweening(c->transform()); }
    static bool Flashing(const vex::Text* counter) { return vex::Tweens::IsTweening(counter); }
    // A real tap's handlers on the object, whether its button is switched on or not.
    static void Tap(vex::Component* c) { vex::EventSystem::ExecuteTap(c->gameObject(), {0, 0}); }

    vex::Text* coinCounter = nullptr;
    vex::Text* gemCounter = nullptr;
};

TEST_F(PriceTagTest, TheBuyMenusPricesFollowTheBalanceAndAnUnpayableBuyShakesAndFlashes) {
    LoadWithCounters(30, 0);
    Unlock(TowerType::Arrow);
    editor->TowerButtonClick(1);
    ASSERT_TRUE(editor->towerEditMenuIsActive);
    EXPECT_TRUE(Passive(CoinPrice(TowerType::Arrow))) << "30 coins do not pay 50";
    EXPECT_TRUE(Passive(GemPrice(TowerType::Magic))) << "no gems for the magic unlock";

    Tap(BuyButton(TowerType::Arrow));
    EXPECT_TRUE(vex::Log::Contains("Not enough coin..."));
    EXPECT_EQ(wallet->targetCoinCount, 30);
    EXPECT_FALSE(controller->GetTowerWithIndex(1));
    EXPECT_TRUE(Shaking(BuyButton(TowerType::Arrow)));
    EXPECT_TRUE(Flashing(coinCounter));
    EXPECT_FALSE(Flashing(gemCounter));
    StepSeconds(1.0f);
    EXPECT_FALSE(Flashing(coinCounter));
    EXPECT_EQ(coinCounter->color(), scenekit::kCaptionColor) << "the flash ends on the counter's own colour";

    Tap(BuyButton(TowerType::Magic));
    EXPECT_TRUE(Flashing(gemCounter)) << "the unlock's gems are short";
    EXPECT_TRUE(editor->towerEditMenuIsActive) << "nothing opened";

    wallet->AddCoin(40);  // coins picked up while choosing
    EXPECT_FALSE(Passive(CoinPrice(TowerType::Arrow))) << "70 coins pay it";
    Tap(BuyButton(TowerType::Arrow));
    EXPECT_EQ(wallet->targetCoinCount, 20);
    EXPECT_TRUE(controller->GetTowerWithIndex(1));
}

TEST_F(PriceTagTest, TheUpgradesCostReadsPassiveAndATapOnTheSwitchedOffButtonAnswers) {
    LoadWithCounters(1000, 0);
    Unlock(TowerType::Arrow);
    Place(TowerType::Arrow, 2);
    wallet->AddCoin(-wallet->targetCoinCount);
    editor->TowerButtonClick(2);
    vex::Button* upgrade = editor->towerEditBuyButton.Get();
    ASSERT_FALSE(upgrade->interactable());
    vex::Text* price = TextAt(upgrade->transform(), "Price");
    EXPECT_TRUE(Passive(price));
    StepSeconds(1.0f);

    Tap(upgrade);
    EXPECT_TRUE(vex::Log::Contains("Not enough coin..."));
    EXPECT_TRUE(Shaking(upgrade));
    EXPECT_TRUE(Flashing(coinCounter));
    EXPECT_EQ(controller->GetTowerWithIndex(2)->level(), 1);

    wallet->AddCoin(1000);
    EXPECT_TRUE(upgrade->interactable());
    EXPECT_FALSE(Passive(price));
}

TEST_F(PriceTagTest, ATypesGemPriceTheWalletCannotPayReadsPassiveAndATapFlashesTheGems) {
    LoadWithCounters(0, 3);
    TowerUpgrades* magic = Upgrades(TowerType::Magic);
    magic->isReadyToUnlock();
    ASSERT_FALSE(magic->upgradeButton->interactable());
    EXPECT_TRUE(Passive(magic->upgradeCostText.Get()));
    Tap(magic->upgradeButton.Get());
    EXPECT_TRUE(Shaking(magic->upgradeButton.Get()));
    EXPECT_TRUE(Flashing(gemCounter));
    EXPECT_FALSE(magic->isUnlocked);
    EXPECT_EQ(wallet->targetGemCount, 3);

    // A type whose bosses are not beaten does not answer with its price.
    StepSeconds(1.0f);
    TowerUpgrades* bombard = Upgrades(TowerType::Bombard);
    bombard->isReadyToUnlock();
    Tap(bombard->upgradeButton.Get());
    EXPECT_FALSE(Flashing(gemCounter));

    wallet->AddGem(20);
    magic->isReadyToUnlock();
    EXPECT_FALSE(Passive(magic->upgradeCostText.Get()));
}

}  // namespace
}  // namespace vexgame::test
