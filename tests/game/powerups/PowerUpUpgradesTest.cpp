// The power-up level tables and menu entries: how a table is read, the figures and texts of
// each level, unlocking and buying levels with gems, restoring a saved level, and the
// unlock mark on the power-ups tab.
#include "game/powerups/PowerUpFixture.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/achievements/AchivementController.h"
#include "support/AchievementReports.h"
#include "game/currency/CurrencyController.h"
#include "game/powerups/MeteorPowerUp.h"
#include "game/run/Constants.h"
#include "game/towers/XmlParser.h"

namespace vexgame::test {
namespace {

// Builds one item per array, in the order given, with the four cells as value1 to value4: bonus,
// range, cooldown, price. Cells go in unescaped, so they must not hold characters that XML treats
// as markup.
std::string Table(const std::vector<std::array<const char*, 4>>& rows) {
    std::string xml = "<root><list>";
    for (const auto& r : rows)
        xml += std::string("<item><value1>") + r[0] + "</value1><value2>" + r[1] + "</value2><value3>" + r[2] +
               "</value3><value4>" + r[3] + "</value4></item>";
    return xml + "</list></root>";
}

// Six items go in and five rows must come out, the header being the one left out. The second data
// row carries the awkward spellings: commas as decimal marks, and fractions in the two
// whole-number columns.
TEST(PowerUpTableTest, FirstItemIsTheHeaderAndEveryOtherIsARow) {
    const std::string xml = Table({{"bonus", "range", "cooldown", "price"},
                                   {"125", "1.1", "38", "5"},
                                   {"12,5", "1,5", "29.9", "7.9"},
                                   {"150", "1.2", "34", "12"},
                                   {"170", "1.3", "32", "16"},
                                   {"190", "1.4", "30", "21"}});
    const std::vector<MeteorLevelUpgrades> rows = XmlParser::ParsePowerUpTable(xml);
    // A wrong count ends the test here, because the checks below index rows[0] and rows[1].
    ASSERT_EQ(rows.size(), 5u) << "6 items: 5 rows";
    // The bonus column is a percentage and comes back as a factor: 125 / 100 = 1.25. The range
    // beside it is kept as written.
    EXPECT_FLOAT_EQ(rows[0].extraDamageBonus, 1.25f);
    EXPECT_FLOAT_EQ(rows[0].extraRange, 1.1f);
    EXPECT_EQ(rows[0].extraCooldown, 38);
    EXPECT_EQ(rows[0].upgradeCost, 5);
    EXPECT_FLOAT_EQ(rows[1].extraDamageBonus, 0.125f) << "\"12,5\" is 12.5 percent";
    EXPECT_FLOAT_EQ(rows[1].extraRange, 1.5f);
    EXPECT_EQ(rows[1].extraCooldown, 29) << "cut to a whole number";
    // 7.9 becomes 7, not 8: prices are cut the way cooldowns are, not rounded.
    EXPECT_EQ(rows[1].upgradeCost, 7);
}

// Level 1 takes its figures from the entry itself, so ten levels need nine rows. The test reads
// the game's own tables, so adding a level to one of them means changing the count here too.
TEST(PowerUpTableTest, TheGamesFourTablesAreWellFormed) {
    const size_t rows[] = {XmlParser::GetMeteorLevelUpgrades().size(), XmlParser::GetArrowRainLevelUpgrades().size(),
                           XmlParser::GetLightningLevelUpgrades().size(),
                           XmlParser::GetTowerBoostLevelUpgrades().size()};
    for (size_t n : rows) EXPECT_EQ(n, 9u) << "ten levels: a header and nine rows";
    for (const auto& r : XmlParser::GetTowerBoostLevelUpgrades()) {
        EXPECT_GT(r.extraSpeedBonus, 0.5f) << "every boosted level speeds the towers up";
        EXPECT_GT(r.upgradeCost, 0);
    }
}

// Adds a hand-wired meteor entry and an optional wallet to the power-up fixture. MakeMeteorEntry
// fills entry, gemIcon and mask, which stay null until then; they are plain pointers that the
// fixture does not delete. GiveGems may come before or after it, but CurrencyController::instance
// may be used only once GiveGems has run.
class PowerUpPanelTest : public PowerUpTest {
protected:
    // A meteor entry (no meteor needed for its texts) with these rows and level-1 figures.
    MeteorPowerUp* MakeMeteorEntry(std::vector<MeteorLevelUpgrades> rows, bool start = true) {
        {
            // Every field and child is set inside this scope, which closes before Step() below
            // runs the first frame, so the entry starts with its texts, button and rows in place.
            vex::ConstructionScope scope;
            vex::GameObject* go = vex::GameObject::Create("MeteorEntry", canvas_->transform());
            entry = go->AddComponent<MeteorPowerUp>();
            entry->ID = "Meteor";
            entry->damageBonus = 1.0f;
            entry->range = 1.0f;
            entry->cooldown = 60;
            entry->baseCost = 5;
            entry->requaredLevel = 1;
            entry->upgrades = std::move(rows);
            // Counts the entry's own vector because rows has just been moved from. With three rows
            // maxLevel is 3, although the level number can reach 4, since level 1 has no row.
            entry->maxLevel = static_cast<int>(entry->upgrades.size());
            auto text = [&](const char* name, vex::Transform* parent) {
                return vex::GameObject::Create(name, parent)->AddComponent<vex::Text>();
            };
            entry->damageBonusText = text("Bonus", go->transform());
            entry->damageBonusTextNext = text("BonusNext", go->transform());
            entry->rangeText = text("Range", go->transform());
            entry->rangeTextNext = text("RangeNext", go->transform());
            entry->cooldownText = text("Cooldown", go->transform());
            entry->cooldownTextNext = text("CooldownNext", go->transform());
            vex::GameObject* button = vex::GameObject::Create("UpgradeMeteor", go->transform());
            button->AddComponent<vex::Image>();
            entry->upgradeButton = button->AddComponent<vex::Button>();
            entry->upgradeButtonText = text("Caption", button->transform());
            entry->upgradeCostText = text("Cost", button->transform());
            // No field of the entry is set to the icon; it only hangs below the cost text. The
            // locked-entry test relies on that place in the hierarchy when it expects the icon to
            // be hidden.
            gemIcon = vex::GameObject::Create("GemIcon", entry->upgradeCostText->transform());
            vex::GameObject* badge = vex::GameObject::Create("Badge", go->transform());
            // Zero width and height keep the badge out of sight until something scales it up.
            badge->transform()->SetLocalScale({0, 0, 1});
            entry->powerUpLevelBG = badge->transform();
            entry->powerUpLevelText = text("Level", badge->transform());
            mask = vex::GameObject::Create("PowerUpMask", go->transform());
            entry->powerUpMask = mask;
        }
        // With start false no frame has run yet, so a test can still change fields such as
        // requaredLevel and then call Step() itself.
        if (start) Step();
        return entry;
    }
    // Columns are damage factor, range factor, cooldown and price. Level L uses row L - 2: level 2
    // is row 0 and costs 10, level 4 is row 2 and costs 30. Level 1 is the base set in
    // MakeMeteorEntry.
    static std::vector<MeteorLevelUpgrades> Rows() {
        return {{1.5f, 1.2f, 50, 10}, {2.0f, 1.4f, 45, 20}, {2.5f, 1.6f, 40, 30}};
    }
    void GiveGems(int gems) {
        // The balance is stored before the CurrencyController exists, so that the controller
        // starts with it.
        vex::Prefs::SetInt(Constants::gemCount, gems);
        vex::ConstructionScope scope;
        vex::GameObject::Create("Wallet")->AddComponent<CurrencyController>();
        reports_.Listen(vex::GameObject::Create("Achievements")->AddComponent<AchivementController>(), {"UpgradePowerUp"});
    }
    // An unset reference gives a marker text, so a missing label fails the comparison instead of
    // being dereferenced.
    static std::string TextOf(const vex::Ref<vex::Text>& t) { return t ? t->text() : "<none>"; }

    vextest::AchievementReports reports_;
    MeteorPowerUp* entry = nullptr;
    vex::GameObject* gemIcon = nullptr;
    vex::GameObject* mask = nullptr;
};

// Each next-level text is the difference between row 0 and the level-1 figures: 1.5 - 1.0 is +50%,
// 1.2 - 1.0 is +0.2, and 50 - 60 is -10 sec. The flag is set directly, without LevelUp, so the
// texts are refreshed by hand.
TEST_F(PowerUpPanelTest, NextLevelTextsShowTheGainOfTheNextRow) {
    MeteorPowerUp* m = MakeMeteorEntry(Rows());
    m->isUnlocked = true;
    m->RefreshUITexts();
    EXPECT_EQ(TextOf(m->damageBonusText), "100%");
    EXPECT_EQ(TextOf(m->rangeText), "x1") << "a factor of the base radius, no unit of length";
    EXPECT_EQ(TextOf(m->cooldownText), "60 sec");
    EXPECT_EQ(TextOf(m->damageBonusTextNext), "+50%");
    EXPECT_EQ(TextOf(m->rangeTextNext), "+0.2");
    EXPECT_EQ(TextOf(m->cooldownTextNext), "-10 sec");
}

TEST_F(PowerUpPanelTest, RestoringLevelFourTakesRowTwoAndSendsNothing) {
    std::vector<MeteorLevelUpgrades> rows = Rows();
    // The fourth row keeps level 4 below the top, so the button still offers an upgrade, at this
    // row's price of 40. With three rows it would read MAX.
    rows.push_back({3.0f, 1.8f, 35, 40});
    MeteorPowerUp* m = MakeMeteorEntry(rows);
    // Drops what the setup logged, so the two absence checks at the end look only at what SetLevel
    // writes.
    vex::Log::ClearCapture();
    m->SetLevel(4);
    EXPECT_TRUE(m->isUnlocked);
    EXPECT_EQ(m->level, 4);
    EXPECT_FLOAT_EQ(m->damageBonus, 2.5f);
    EXPECT_FLOAT_EQ(m->range, 1.6f);
    EXPECT_EQ(m->cooldown, 40);
    EXPECT_FALSE(mask->activeSelf()) << "the battle button is uncovered";
    EXPECT_EQ(TextOf(m->upgradeButtonText), "UPGRADE");
    EXPECT_EQ(TextOf(m->upgradeCostText), "40");
    EXPECT_EQ(TextOf(m->powerUpLevelText), "4");
    EXPECT_FALSE(vex::Log::Contains("UpgradePowerUp")) << "no achievement";
    EXPECT_FALSE(vex::Log::Contains("Power Up Level Up")) << "no purchase";
}

TEST_F(PowerUpPanelTest, TheHighestLevelIsOneMoreThanTheRows) {
    MeteorPowerUp* m = MakeMeteorEntry(Rows());
    m->SetLevel(4);
    EXPECT_EQ(m->level, 4);
    EXPECT_EQ(TextOf(m->upgradeButtonText), "MAX");
    EXPECT_EQ(TextOf(m->upgradeCostText), "-");
    EXPECT_FALSE(m->upgradeButton->interactable());
    EXPECT_EQ(TextOf(m->damageBonusTextNext), "Max");
    // Plenty of gems rule out a short balance as the reason why the next LevelUp does nothing.
    GiveGems(1000);
    m->LevelUp(1);
    EXPECT_EQ(m->level, 4) << "nothing beyond the table";
    EXPECT_EQ(CurrencyController::instance->targetGemCount, 1000);
}

// The required wave must be raised before the first frame, hence the entry built without a step.
// The wave text takes the place of the price, so a gem icon beside it would be wrong.
TEST_F(PowerUpPanelTest, LockedEntryWhoseWaveLiesAheadShowsTheWaveWithoutGemIcon) {
    MeteorPowerUp* m = MakeMeteorEntry(Rows(), false);
    m->requaredLevel = 3;
    Step();
    EXPECT_EQ(TextOf(m->upgradeButtonText), "UNLOCK");
    EXPECT_EQ(TextOf(m->upgradeCostText), "Level 3");
    EXPECT_FALSE(gemIcon->activeSelf());
    EXPECT_EQ(TextOf(m->damageBonusText), "100%") << "the level-1 figures are shown";
    EXPECT_TRUE(mask->activeSelf());
}

// Balance and price are both 5, so the affordability test has to accept equality. Unlocking
// charges baseCost and gives level 1; the price in row 0 is first asked for at level 2.
TEST_F(PowerUpPanelTest, UnlockingWithExactlyTheBaseCostLeavesNoGems) {
    GiveGems(5);
    MeteorPowerUp* m = MakeMeteorEntry(Rows());
    EXPECT_TRUE(m->upgradeButton->interactable()) << "the required wave is reached";
    EXPECT_TRUE(m->CheckUnlockState());
    m->LevelUp(1);
    EXPECT_TRUE(m->isUnlocked);
    EXPECT_EQ(m->level, 1);
    EXPECT_EQ(CurrencyController::instance->targetGemCount, 0);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_FALSE(m->upgradeButton->interactable()) << "0 gems cannot pay the next level's 10";
    EXPECT_TRUE(vex::Log::Contains("Meteor Level Up"));
    EXPECT_FALSE(vex::Log::Contains("UpgradePowerUp")) << "an unlock is not an upgrade";
}

// Follows one balance through an unlock, a refusal and an upgrade: 9 - 5 = 4, 4 is less than 10 so
// nothing changes, 4 + 6 = 10, and 10 - 10 = 0.
TEST_F(PowerUpPanelTest, TooFewGemsBuyNothing) {
    GiveGems(9);
    MeteorPowerUp* m = MakeMeteorEntry(Rows());
    m->LevelUp(1);
    ASSERT_TRUE(m->isUnlocked);
    ASSERT_EQ(CurrencyController::instance->targetGemCount, 4);
    m->LevelUp(1);
    EXPECT_EQ(m->level, 1) << "4 gems do not pay 10";
    EXPECT_EQ(CurrencyController::instance->targetGemCount, 4);
    CurrencyController::instance->AddGem(6);
    EXPECT_TRUE(m->upgradeButton->interactable()) << "the gem change refreshes the button";
    m->LevelUp(1);
    EXPECT_EQ(m->level, 2);
    EXPECT_FLOAT_EQ(m->damageBonus, 1.5f);
    EXPECT_EQ(CurrencyController::instance->targetGemCount, 0);
    // Exactly one report after three LevelUp calls: neither the unlock nor the refused attempt may
    // add one.
    EXPECT_EQ(vex::Log::Count("Achievement report: UpgradePowerUp(1)"), 1);
}

// Prices of 5 and 50 with the same required wave leave the balance to decide: 0 gems unlock
// neither, 10 only A, 110 both, and 0 again neither. One candidate shows the plain mark, two show
// the mark with a number.
TEST_F(PowerUpPanelTest, UnlockMarkCountsTheEntriesThatCanBeUnlocked) {
    GiveGems(0);
    std::vector<Entry> e = BuildBoosts({"A", "B"});
    vex::GameObject* single = nullptr;
    vex::GameObject* counted = nullptr;
    {
        vex::ConstructionScope scope;
        single = vex::GameObject::Create("Mark", canvas_->transform());
        counted = vex::GameObject::Create("MarkCount", canvas_->transform());
        // The number is read back through GetChild(0) below, so this text has to stay the first
        // child.
        vex::GameObject::Create("Count", counted->transform())->AddComponent<vex::Text>();
        single->SetActive(false);
        counted->SetActive(false);
    }
    // Marks and prices are set before Step(), so the first frame already sees them. After that the
    // marks are checked right after AddGem, with no frame between, so they must follow the gem
    // change itself.
    controller->notifyObject = single;
    controller->notifyObjectWithCount = counted;
    e[0].panel->baseCost = 5;
    e[0].panel->requaredLevel = 1;
    e[1].panel->baseCost = 50;
    e[1].panel->requaredLevel = 1;
    Step();
    EXPECT_FALSE(single->activeSelf());
    EXPECT_FALSE(counted->activeSelf());
    EXPECT_FALSE(controller->notifyAnimationIsActive);

    CurrencyController::instance->AddGem(10);
    EXPECT_TRUE(single->activeSelf());
    EXPECT_FALSE(counted->activeSelf());
    EXPECT_TRUE(controller->notifyAnimationIsActive);
    StepFixed();
    EXPECT_TRUE(vex::Tweens::IsTweening(single->transform())) << "the first pulse comes on the next fixed step";
    EXPECT_GE(controller->notifyIconTimePeriod, 4.9f);
    EXPECT_LE(controller->notifyIconTimePeriod, 10.0f);

    CurrencyController::instance->AddGem(100);
    EXPECT_FALSE(single->activeSelf());
    EXPECT_TRUE(counted->activeSelf());
    EXPECT_EQ(counted->transform()->GetChild(0)->gameObject()->GetComponent<vex::Text>()->text(), "2");

    CurrencyController::instance->AddGem(-110);
    EXPECT_FALSE(single->activeSelf());
    EXPECT_FALSE(counted->activeSelf());
    EXPECT_FALSE(controller->notifyAnimationIsActive);
    // The balance drops while a pulse may still be scaling the mark. Its size has to return to 1,
    // or the mark would come back at whatever size the pulse had reached.
    EXPECT_FLOAT_EQ(single->transform()->localScale().x, 1.0f);
}

}  // namespace
}  // namespace vexgame::test
