// Tower type unlocks and level-ups: the level tables, the captions and prices, the events
// each step raises, the gems it takes, and restoring a saved level.
#include "TowersFixture.h"

#include "game/currency/NumberOperations.h"
#include "game/towers/XmlParser.h"

#include <climits>

namespace vexgame::test {
namespace {

// A table of `items` items (the first a header) whose row r gives 100 + r percent damage,
// 100 - r percent cost factor and r + 1 gems.
std::string Table(int items) {
    // The first item only names the columns; the parser drops it.
    std::string text = "<levels><item><value1>D</value1><value2>C</value2><value3>G</value3></item>";
    // The loop's r starts at 0, so the first data row reads 101, 99 and 1 gem. With 30 items the
    // last r is 28, giving 129, 71 and 29 gems.
    for (int r = 0; r < items - 1; ++r)
        text += "<item><value1>" + std::to_string(101 + r) + "</value1><value2>" + std::to_string(99 - r) +
                "</value2><value3>" + std::to_string(r + 1) + "</value3></item>";
    return text + "</levels>";
}

// Gives Arrow a generated table and a price of 5 gems, so expected figures follow from the level
// alone, and records both upgrade events as text in the order they are raised. From level 2 on, a
// type at level n uses row n - 2.
class TowerUpgradesTest : public TowersTest {
protected:
    void SetUp() override {
        TowersTest::SetUp();
        Load(1000, 0);
        arrow = Upgrades(TowerType::Arrow);
        arrow->upgrades = XmlParser::ParseTowerTable(Table(30));
        // Cleared together with the table, so the limit of the replaced table does not linger; it
        // reads 29 once the new rows are in use.
        arrow->maxLevel = 0;
        arrow->baseCost = 5;
        upgraded = TowerController::TowerUpgraded.Connect([this](TowerType t) { events.push_back("Upgraded " + Name(t)); });
        withTier = TowerController::TowerUpgradedWithLevelUp.Connect(
            [this](TowerType t) { events.push_back("WithLevelUp " + Name(t)); });
    }
    void TearDown() override {
        // The signals are static and outlive the test, while the handlers capture this; left
        // connected, they would write into a destroyed object.
        upgraded.Disconnect();
        withTier.Disconnect();
        TowersTest::TearDown();
    }
    static std::string Name(TowerType t) { return std::string(TowerTypeName(t)); }
    std::string Caption(TowerUpgrades* u) const { return u->upgradeButtonText->text(); }
    std::string Cost(TowerUpgrades* u) const { return u->upgradeCostText->text(); }

    // Valid until the next Load, which builds a new scene. Tests that load again look their type
    // up anew.
    TowerUpgrades* arrow = nullptr;
    std::vector<std::string> events;
    vex::Connection upgraded, withTier;
};

TEST_F(TowerUpgradesTest, TablesSkipTheirHeaderAndReadCommaOrPointDecimals) {
    EXPECT_EQ(arrow->upgrades.size(), 29u);
    // The items sit one level deeper, inside a group, and are still found. 112,5 percent becomes
    // the factor 1.125.
    const auto rows = XmlParser::ParseTowerTable(
        "<doc><group><item><value1>h</value1></item><item><value1>112,5</value1><value2>97.5</value2>"
        "<value3>12.9</value3></item></group></doc>");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FLOAT_EQ(rows[0].extraDamageBonus, 1.125f);
    EXPECT_FLOAT_EQ(rows[0].extraLevelUpCost, 0.975f);
    EXPECT_EQ(rows[0].upgradeCost, 12) << "gem prices are truncated";
    // Text that is not XML yields an empty table and no failure.
    EXPECT_TRUE(XmlParser::ParseTowerTable("<not xml").empty());
    // Every shipped table: a header and 29 rows.
    for (int t = 0; t < kTowerTypeCount; ++t)
        EXPECT_EQ(XmlParser::GetAllDatas(Upgrades(static_cast<TowerType>(t))->ID + "Data").size(), 29u) << t;
}

// Table values no author meant: each is held inside the game's ranges by the real reader, so
// no gem price, multiplier or cooldown reaches an undefined conversion or an overflow.
TEST_F(TowerUpgradesTest, TableValuesBeyondTheGamesRangesAreHeldInside) {
    // An empty first item stands in for the header. The fourth value is there for the power-up
    // table, which is read from the same text.
    auto row = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
        return "<t><item/><item><value1>" + a + "</value1><value2>" + b + "</value2><value3>" + c + "</value3><value4>" + d +
               "</value4></item></t>";
    };
    // A factor of 1e4 means the percentage is capped at 1,000,000. Whole numbers stop at INT_MAX,
    // 2147483647, so 2147483648 is the first value beyond it, and negatives become 0. The plain
    // 250 shows that ordinary values pass unchanged.
    struct Case {
        const char* what;
        std::string value;
        float percentAsFactor;  // value1 / 100 after the range
        int whole;              // value3 (tower: gem price) after the range
    } cases[] = {
        {"1e20", "1e20", 1e4f, INT_MAX},
        {"1e300", "1e300", 1e4f, INT_MAX},
        {"-2147483648", "-2147483648", 0.0f, 0},
        {"-1e300", "-1e300", 0.0f, 0},
        {"2147483648", "2147483648", 1e4f, INT_MAX},
        {"a plain 250", "250", 2.5f, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = row(c.value, c.value, c.value, c.value);
        const auto tower = XmlParser::ParseTowerTable(text);
        ASSERT_EQ(tower.size(), 1u);
        EXPECT_FLOAT_EQ(tower[0].extraDamageBonus, c.percentAsFactor);
        EXPECT_FLOAT_EQ(tower[0].extraLevelUpCost, c.percentAsFactor);
        EXPECT_EQ(tower[0].upgradeCost, c.whole);
        const auto power = XmlParser::ParsePowerUpTable(text);
        ASSERT_EQ(power.size(), 1u);
        EXPECT_FLOAT_EQ(power[0].extraDamageBonus, c.percentAsFactor);
        // Range has a cap of its own, so it is checked against its limits and not against the
        // case's figures.
        EXPECT_LE(power[0].extraRange, static_cast<float>(XmlParser::kMaxRangeOrDuration));
        EXPECT_GE(power[0].extraRange, 0.0f);
        EXPECT_EQ(power[0].extraCooldown, c.whole);
        EXPECT_EQ(power[0].upgradeCost, c.whole);
    }
    // A type levelled on such a table shows its figures and prices without trouble.
    arrow->upgrades = XmlParser::ParseTowerTable(row("1e300", "1e300", "1e300", "0") + "");
    arrow->maxLevel = 0;
    // Level 2 is the first level that reads a table row, so it picks up the capped bonus of 1e4.
    Unlock(TowerType::Arrow, 2);
    EXPECT_EQ(arrow->level, 2);
    EXPECT_FLOAT_EQ(arrow->damageBonus, 1e4f);
}

TEST_F(TowerUpgradesTest, UnlockThenLevelUpsRaiseTheirEventsAndTakeTheirGems) {
    wallet->AddGem(10000);
    // The first call unlocks the type for its base price of 5 and reads no gem price from the
    // table.
    arrow->LevelUp(1);
    EXPECT_TRUE(arrow->isUnlocked);
    EXPECT_EQ(arrow->level, 1);
    EXPECT_EQ(events, std::vector<std::string>{"WithLevelUp Arrow"});
    EXPECT_EQ(wallet->targetGemCount, 10000 - 5);
    for (int level = 2; level <= 9; ++level) {
        events.clear();
        // Taken anew for each level, so every step's price is checked by itself: level 2 costs 1
        // gem, level 9 costs 8.
        const int before = wallet->targetGemCount;
        arrow->LevelUp(1);
        EXPECT_EQ(arrow->level, level);
        EXPECT_EQ(events, std::vector<std::string>{"Upgraded Arrow"}) << level;
        EXPECT_EQ(before - wallet->targetGemCount, level - 1) << "row level - 2 costs level - 1 gems";
    }
    EXPECT_EQ(Caption(arrow), "LEVEL UP") << "the step to level 10 opens a tier";
    EXPECT_TRUE(arrow->isReadyToUnlock());
    EXPECT_EQ(arrow->upgradeButton->GetComponent<vex::Image>()->sprite(), SpriteMap::instance->buttonPurpleSprite);
    events.clear();
    // Reaching level 10 opens the second tier, so the tier event is raised in place of the plain
    // one.
    arrow->LevelUp(1);
    EXPECT_EQ(arrow->level, 10);
    EXPECT_EQ(events, std::vector<std::string>{"WithLevelUp Arrow"});
    EXPECT_EQ(arrow->towerLevelText->text(), "2");
    // Level 10 uses row 8, which holds 101 + 8 = 109 percent.
    EXPECT_FLOAT_EQ(arrow->damageBonus, 1.09f);
}

TEST_F(TowerUpgradesTest, TheLastRowLeadsToMaxAndNothingMore) {
    wallet->AddGem(100000);
    arrow->LevelUp(1);
    // Only 29 of these 40 calls find a row, ending at level 1 + 29 = 30; the rest do nothing. The
    // whole climb costs 5 + 435 = 440 gems, so gems are not what stops it.
    for (int i = 0; i < 40; ++i) arrow->LevelUp(1);
    EXPECT_EQ(arrow->level, 30);
    EXPECT_EQ(arrow->maxLevel, 29);
    EXPECT_EQ(Caption(arrow), "MAX");
    EXPECT_EQ(Cost(arrow), "-");
    EXPECT_EQ(arrow->damageBonusTextNext->text(), "Max");
    EXPECT_FALSE(arrow->isReadyToUnlock());
    EXPECT_FALSE(arrow->upgradeButton->interactable());
    const int gems = wallet->targetGemCount;
    arrow->LevelUp(1);
    EXPECT_EQ(wallet->targetGemCount, gems);
}

TEST_F(TowerUpgradesTest, TooFewGemsChangeNothing) {
    // One gem short of the base price of 5 set in SetUp.
    wallet->AddGem(4);
    arrow->LevelUp(1);
    EXPECT_FALSE(arrow->isUnlocked);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(wallet->targetGemCount, 4);
    EXPECT_FALSE(arrow->isReadyToUnlock());
    EXPECT_FALSE(arrow->upgradeButton->interactable());
}

TEST_F(TowerUpgradesTest, PercentagesShowAsThePanelWritesThem) {
    // Raises the first row above the second, so that the step to the next level shows a loss.
    arrow->upgrades[0].extraDamageBonus = 1.125f;
    wallet->AddGem(100);
    arrow->LevelUp(1);
    arrow->LevelUp(1);
    EXPECT_EQ(arrow->level, 2);
    // Level 2 shows row 0. The next row holds 102 percent, and 102 - 112.5 = -10.5 is written
    // behind a fixed plus sign.
    EXPECT_EQ(arrow->damageBonusText->text(), "112.5%");
    EXPECT_EQ(arrow->levelUpCostText->text(), "99%");
    // The next row gives less than the edited one: the sign is written as it comes.
    EXPECT_EQ(arrow->damageBonusTextNext->text(), "+-10.5%");
    EXPECT_EQ(arrow->levelUpCostTextNext->text(), "-1%");
    // Trailing zeros are dropped, and a small negative that rounds to zero loses its minus sign.
    EXPECT_EQ(NumberOperations::FormatDecimals(110.000002f, 1), "110");
    EXPECT_EQ(NumberOperations::FormatDecimals(-0.01f, 1), "0");
    EXPECT_EQ(NumberOperations::FormatDecimals(87.556f, 2), "87.56");
}

TEST_F(TowerUpgradesTest, RestoringALevelTakesNoGemsAndRaisesNothing) {
    wallet->AddGem(50);
    arrow->SetLevel(7);
    EXPECT_TRUE(arrow->isUnlocked);
    EXPECT_EQ(arrow->level, 7);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(wallet->targetGemCount, 50);
    // Level 7 uses row 5: 101 + 5 = 106 percent.
    EXPECT_FLOAT_EQ(arrow->damageBonus, 1.06f);
    arrow->SetLevel(0);
    EXPECT_EQ(arrow->level, 7) << "zero restores nothing";
}

TEST_F(TowerUpgradesTest, ATypeWaitingForBossesShowsItsBossCountAndIsLockedInTheMenu) {
    // Stored before Load, since the types work out their boss lock when the scene is built.
    vex::Prefs::SetInt(Constants::killedBossCount, 1);
    // Plenty of gems, so the refusals below can only be due to the missing boss.
    Load(1000, 1000);
    TowerUpgrades* poison = Upgrades(TowerType::Poison);
    ASSERT_EQ(poison->requiredBossCount, 2);
    EXPECT_EQ(poison->bossText->text(), "BOSS 1/2");
    EXPECT_TRUE(poison->bossText->gameObject()->activeSelf());
    EXPECT_EQ(Caption(poison), "LOCKED");
    EXPECT_FALSE(poison->isReadyToUnlock());
    poison->LevelUp(1);
    EXPECT_FALSE(poison->isUnlocked) << "a type waiting for bosses cannot be bought";
    editor->TowerButtonClick(0);
    const TowerBuyButton& button = editor->towerBuyButtonObjects.at(static_cast<size_t>(TowerType::Poison));
    // While bosses are missing, the button shows the locked text in place of both the coin and the
    // gem price.
    EXPECT_FALSE(button.buyButton->interactable());
    EXPECT_TRUE(button.lockedTextObject->activeSelf());
    EXPECT_FALSE(button.towerCoinPrize->activeSelf());
    EXPECT_FALSE(button.towerGemPrize->activeSelf());
    // Boss 1 opened Bombard: its gem price shows, ready to unlock.
    const TowerBuyButton& bombard = editor->towerBuyButtonObjects.at(static_cast<size_t>(TowerType::Bombard));
    EXPECT_TRUE(bombard.towerGemPrize->activeSelf());
    EXPECT_EQ(bombard.towerGemPriceText->text(), std::to_string(Upgrades(TowerType::Bombard)->baseCost));
    EXPECT_TRUE(bombard.towerPassiveImage->activeSelf());
}

TEST_F(TowerUpgradesTest, ATypeTheGemsDoNotYetReachShowsItsGreyedPictureWithItsPrice) {
    vex::Prefs::SetInt(Constants::killedBossCount, 1);
    Load(1000, 0);
    TowerUpgrades* bombard = Upgrades(TowerType::Bombard);
    // With a price of 0 an empty wallet would be enough, and the next check would prove nothing.
    ASSERT_GT(bombard->baseCost, 0);
    EXPECT_FALSE(bombard->isReadyToUnlock()) << "no gems to pay with";
    editor->TowerButtonClick(0);
    const TowerBuyButton& button = editor->towerBuyButtonObjects.at(static_cast<size_t>(TowerType::Bombard));
    EXPECT_TRUE(button.towerGemPrize->activeSelf());
    EXPECT_EQ(button.towerGemPriceText->text(), std::to_string(bombard->baseCost));
    EXPECT_TRUE(button.towerPassiveImage->activeSelf()) << "the picture shows what the gems would unlock";
    EXPECT_FALSE(button.towerImage->activeSelf());
    // The locked text belongs to types still waiting for bosses; a type that lacks only gems shows
    // its price.
    EXPECT_FALSE(button.lockedTextObject->activeSelf());
}

}  // namespace
}  // namespace vexgame::test
