// The tower controller: the damage sum per level, upgrade costs and sale prizes, restoring
// and saving the record "TowerLevelDatas", the type events and the boost factor.
#include <nlohmann/json.hpp>

#include "TowersFixture.h"

namespace vexgame::test {
namespace {

// Checks the tower controller on a newly loaded scene for every test. Tests unlock types and place
// towers, then call the controller directly or raise its static events, and read the outcome from
// the towers, the type records, the log or the saved text. Saving and restoring are tested in both
// directions: some tests write a record by hand and have it read, others save and load again.
// Where a tower is upgraded, it has been looked up by its placement index first.
class TowerControllerTest : public TowersTest {
protected:
    void SetUp() override {
        TowersTest::SetUp();
        Load();
    }
};

TEST_F(TowerControllerTest, DamageAddsTheBaseUpToLevelNineThenDoublesItsStepEveryTwentyLevels) {
    struct Case {
        int level;
        int damage;
    };
    // The pairs sit on both sides of each change of step. With base 10, level 9 gives 9 * 10 = 90;
    // levels 10 to 29 add 20 each, so level 29 gives 90 + 20 * 20 = 490; levels 30 to 49 add 40
    // each, giving 1290, and so on. The factor 3.0 passed as the last argument leaves these sums
    // unchanged.
    const Case cases[] = {{1, 10},   {2, 20},   {9, 90},    {10, 110},  {11, 130},  {29, 490},
                          {30, 530}, {49, 1290}, {50, 1370}, {69, 2890}, {70, 3050}};
    for (const Case& c : cases) EXPECT_EQ(controller->GetTowerDamage(10, c.level, 3.0f), c.damage) << "level " << c.level;
    // Level 0 is an empty sum, so it gives 0 and not the base damage.
    EXPECT_EQ(controller->GetTowerDamage(10, 0, 1.0f), 0);
    // Absurd levels stop at the largest whole number instead of wrapping round.
    EXPECT_EQ(controller->GetTowerDamage(10, 5000, 1.0f), std::numeric_limits<int>::max());
}

TEST_F(TowerControllerTest, UpgradeCostGrowsByTheRemoteMultiplierAndTheTypesCostFactor) {
    Unlock(TowerType::Arrow);
    Row(TowerType::Arrow).baseCost = 100;
    Tower* tower = Place(TowerType::Arrow, 0);
    ASSERT_NE(tower, nullptr);
    // The cost is the base times 1.35 to the power of the current level, cut to a whole number:
    // 135 at level 1, 182.25 becomes 182 at level 2, and 246.04 becomes 246 at level 3.
    const int expected[] = {135, 182, 246};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(controller->GetTowerUpgradeCost(0), expected[i]) << "level " << tower->level();
        controller->GetTowerWithIndex(0);
        controller->UpgradeTower(tower);
    }
    // After three upgrades the tower is at level 4, hence the power of 4. The type's factor is
    // read when the cost is asked for, so changing it takes effect on a tower already placed:
    // 332.15 * 0.5 gives 166.
    Upgrades(TowerType::Arrow)->levelUpCost = 0.5f;
    EXPECT_EQ(controller->GetTowerUpgradeCost(0), static_cast<int>(100 * (std::pow(1.35f, 4.0f) * 0.5f)));
    EXPECT_EQ(controller->GetTowerUpgradeCost(5), 0) << "an empty placement costs nothing";
    EXPECT_EQ(controller->GetTowerSalePrize(5), 0);
}

TEST_F(TowerControllerTest, TheCostOfATowerIsLoggedOnceForEachTowerAndLevel) {
    Unlock(TowerType::Arrow);
    Unlock(TowerType::Magic);
    Tower* arrow = Place(TowerType::Arrow, 0);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(Place(TowerType::Magic, 1), nullptr);
    // Lines logged while the towers were placed are dropped, so the counts below come from the
    // cost queries alone.
    vex::Log::ClearCapture();
    for (int poll = 0; poll < 50; ++poll) controller->GetTowerUpgradeCost(0);
    EXPECT_EQ(vex::Log::Count("Tower Type: " + Row(TowerType::Arrow).unitName), 1);
    controller->GetTowerUpgradeCost(1);
    controller->GetTowerUpgradeCost(1);
    EXPECT_EQ(vex::Log::Count("Tower Type: " + Row(TowerType::Magic).unitName), 1);
    // Just the last tower and level asked for are remembered, not every pair seen. Switching
    // between two towers therefore logs each time, and the count for Arrow rises from 1 to 2.
    controller->GetTowerUpgradeCost(0);  // back to the first tower: its line again
    EXPECT_EQ(vex::Log::Count("Tower Type: " + Row(TowerType::Arrow).unitName), 2);
    controller->GetTowerWithIndex(0);
    controller->UpgradeTower(arrow);
    vex::Log::ClearCapture();
    controller->GetTowerUpgradeCost(0);
    controller->GetTowerUpgradeCost(0);
    EXPECT_EQ(vex::Log::Count("Tower Type: "), 1) << "a new level is a new answer";
}

TEST_F(TowerControllerTest, UpgradingRaisesLevelAndDamageAndShowsLevelUp) {
    Unlock(TowerType::Magic);
    Row(TowerType::Magic).damage = 10;
    Tower* tower = Place(TowerType::Magic, 1);
    ASSERT_NE(tower, nullptr);
    std::vector<std::string> shown;
    // The signal is static and the handler writes into this test's local list, so it is
    // disconnected at the end before that list goes away.
    auto c = TextIndicator::LevelUp.Connect([&](const std::string& text, vex::Vector3) { shown.push_back(text); });
    controller->GetTowerWithIndex(1);
    controller->UpgradeTower(tower);
    EXPECT_EQ(tower->level(), 2);
    // Level 2 with a row damage of 10 gives 10 + 10 = 20, the same sum that GetTowerDamage builds.
    EXPECT_FLOAT_EQ(tower->totalDamage, 20.0f);
    EXPECT_EQ(shown, std::vector<std::string>{"Level Up"});
    c.Disconnect();
}

TEST_F(TowerControllerTest, RestoredTowersGetTheDamageOfTheirLevel) {
    Row(TowerType::Arrow).damage = 10;
    Row(TowerType::Magic).damage = 12.7f;
    // The two lists are separate: the first holds placed towers with their own levels, the second
    // the levels of the types. Here the Arrow tower is at level 12 while its type is at level 3,
    // so a mix-up of the two would show.
    WriteRecord(R"({"activeTowerProperties":[{"towerIndex":2,"towerLevel":12,"towerType":"Arrow"},)"
                R"({"towerIndex":4,"towerLevel":1,"towerType":"Magic"}],)"
                R"("towerLevelDataList":[{"ID":"ArrowTower","towerLevel":3},{"ID":"MagicTower","towerLevel":1}]})");
    // The scene has already read its record at set-up. Both lists are emptied so that the towers
    // found below come from this second reading.
    controller->activeTowers.clear();
    editor->activeTowerIndexes.clear();
    controller->GetTowerLevelDatas();
    Tower* arrow = controller->GetTowerWithIndex(2);
    Tower* magic = controller->GetTowerWithIndex(4);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(arrow->level(), 12);
    // Level 12 lies three levels into the second step: 90 + 3 * 20 = 150.
    EXPECT_FLOAT_EQ(arrow->totalDamage, 150.0f);
    EXPECT_FLOAT_EQ(magic->totalDamage, 12.0f) << "level 1 takes the row's damage, truncated";
    EXPECT_EQ(Upgrades(TowerType::Arrow)->level, 3);
    EXPECT_TRUE(Upgrades(TowerType::Magic)->isUnlocked);
    // Bombard has no entry in the type list, and a type without an entry stays locked.
    EXPECT_FALSE(Upgrades(TowerType::Bombard)->isUnlocked);
    EXPECT_TRUE(editor->IsPlacementTaken(2));
    EXPECT_FALSE(editor->towerPlacementItems[2].placementSprite->gameObject()->activeSelf()) << "the marker hides";
}

// A tampered record: levels no purse could buy, numbers beyond every range, negative
// levels. The real reader restores each tower and type inside the game's ranges, and the
// restored towers can still be upgraded, priced and sold.
TEST_F(TowerControllerTest, TamperedLevelsInTheRecordAreReadInsideTheGamesRanges) {
    // The levels are kept as text and put into the JSON unquoted, so the reader meets real number
    // tokens that no int could hold, such as 1e300 or the largest unsigned 64-bit value.
    struct Case {
        const char* what;
        const char* towerLevel;
        const char* typeLevel;
        int expectedTower;
        int expectedType;  // the table has 29 rows: levels 1..30
    } cases[] = {
        {"INT_MAX", "2147483647", "2147483647", TowerController::kMaxTowerLevel, 30},
        {"beyond 64 bits", "1e300", "3.4e38", TowerController::kMaxTowerLevel, 30},
        {"2^63", "9223372036854775808", "18446744073709551615", TowerController::kMaxTowerLevel, 30},
        {"negative", "-7", "-2147483648", 1, 1},
        {"in range", "12", "7", 12, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a scene without the towers and type levels of the case before it, so the
        // record is removed before Load.
        Storage::RemoveData("TowerLevelDatas");  // the scene reads the record at set-up
        Load();
        Row(TowerType::Arrow).damage = 10;
        WriteRecord(std::string(R"({"activeTowerProperties":[{"towerIndex":2,"towerLevel":)") + c.towerLevel +
                    R"(,"towerType":"Arrow"}],"towerLevelDataList":[{"ID":"ArrowTower","towerLevel":)" + c.typeLevel +
                    "}]}");
        controller->activeTowers.clear();
        editor->activeTowerIndexes.clear();
        controller->GetTowerLevelDatas();
        Tower* arrow = controller->GetTowerWithIndex(2);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->level(), c.expectedTower);
        TowerUpgrades* type = Upgrades(TowerType::Arrow);
        EXPECT_EQ(type->level, c.expectedType);
        // The level alone does not tell a locked type apart: a negative one is read as 1, the same
        // as a type just unlocked, so the flag is checked as well.
        if (c.typeLevel[0] == '-') {
            EXPECT_FALSE(type->isUnlocked) << "a negative level leaves the type locked";
        }
        // A cost that wrapped round at the highest level would come out negative.
        EXPECT_GE(controller->GetTowerUpgradeCost(2), 0);
        EXPECT_GT(controller->GetTowerSalePrize(2), 0);
        controller->UpgradeTower(arrow);
        // The limit holds for reading the record and not for upgrading: a tower restored at
        // kMaxTowerLevel still goes one level above it.
        EXPECT_EQ(arrow->level(), c.expectedTower + 1);
        EXPECT_GT(arrow->totalDamage, 0.0f);
    }
}

// With no record to read, the second Load must leave all types locked.
TEST_F(TowerControllerTest, NothingUnlockedAndNothingPlacedWritesNoRecord) {
    controller->SaveTowerLevelDatas();
    EXPECT_FALSE(RecordExists());
    Load();
    for (int t = 0; t < kTowerTypeCount; ++t) EXPECT_FALSE(Upgrades(static_cast<TowerType>(t))->isUnlocked);
}

TEST_F(TowerControllerTest, TheRecordKeepsItsKeysInOrderAndComesBackAfterAReload) {
    Unlock(TowerType::Arrow, 4);
    Unlock(TowerType::Magic);
    // Placed in the order 3, 0 but expected in the record as 0, 3: towers are written by placement
    // index and not by the time they were placed. Types that are still locked get no entry.
    Place(TowerType::Arrow, 3);
    Place(TowerType::Magic, 0);
    controller->SaveTowerLevelDatas();
    // The whole text is compared, so a renamed or reordered key fails here even if the controller
    // could still read back its own output.
    EXPECT_EQ(RecordText(),
              R"({"activeTowerProperties":[{"towerIndex":0,"towerLevel":1,"towerType":"Magic"},)"
              R"({"towerIndex":3,"towerLevel":1,"towerType":"Arrow"}],)"
              R"("towerLevelDataList":[{"ID":"ArrowTower","towerLevel":4},{"ID":"MagicTower","towerLevel":1}]})");
    Load();
    EXPECT_EQ(Upgrades(TowerType::Arrow)->level, 4);
    ASSERT_NE(controller->GetTowerWithIndex(3), nullptr);
    EXPECT_EQ(controller->GetTowerWithIndex(3)->unitName(), "Arrow");
    EXPECT_EQ(controller->GetActiveTowerCount(static_cast<int>(TowerType::Magic)), 1);
}

TEST_F(TowerControllerTest, AfterABossKillTheRecordKeepsTypeLevelsButNoTower) {
    Unlock(TowerType::Arrow, 2);
    Place(TowerType::Arrow, 1);
    // The flag is read when saving: the tower is still on the field, yet the record is written
    // with an empty tower list while the type keeps its level 2.
    vex::Prefs::SetInt(Constants::bossKilled, 1);
    controller->SaveTowerLevelDatas();
    const auto json = nlohmann::json::parse(RecordText());
    EXPECT_TRUE(json["activeTowerProperties"].empty());
    EXPECT_EQ(json["towerLevelDataList"][0]["towerLevel"], 2);
    Load();
    EXPECT_TRUE(controller->activeTowers.empty());
    EXPECT_EQ(Upgrades(TowerType::Arrow)->level, 2);
}

TEST_F(TowerControllerTest, PausingAndQuittingSaveTheRecord) {
    Unlock(TowerType::Arrow);
    vex::App::Get().Pause(true);
    EXPECT_TRUE(RecordExists());
    // The record is removed after the first save, so that finding one later proves a new write and
    // not a leftover.
    Storage::RemoveData("TowerLevelDatas");
    vex::App::Get().Pause(false);
    EXPECT_FALSE(RecordExists()) << "coming back saves nothing";
    vex::App::Get().Quit();
    EXPECT_TRUE(RecordExists());
}

TEST_F(TowerControllerTest, ATypeUpgradeReachesEveryTowerOfThatTypeOnly) {
    Unlock(TowerType::Arrow);
    Unlock(TowerType::Magic);
    Tower* a = Place(TowerType::Arrow, 0);
    Tower* b = Place(TowerType::Arrow, 1);
    Tower* m = Place(TowerType::Magic, 2);
    ASSERT_TRUE(a && b && m);
    // The event carries just the type, so the bonus has to stand in the type's record before it is
    // raised.
    Upgrades(TowerType::Arrow)->damageBonus = 1.3f;
    TowerController::TowerUpgraded.Invoke(TowerType::Arrow);
    EXPECT_FLOAT_EQ(a->damageScaler, 1.3f);
    EXPECT_FLOAT_EQ(b->damageScaler, 1.3f);
    EXPECT_FLOAT_EQ(m->damageScaler, 1.0f);
}

TEST_F(TowerControllerTest, ABoostFactorSetWithNoTowerIsGivenToLaterTowers) {
    // No tower exists to take the factor, so the controller has to keep it and hand it over when
    // one is placed. The second event then shows that a placed tower also follows a change.
    TowerController::TowerSpeedChanged.Invoke(1.5f);
    Unlock(TowerType::Arrow);
    Tower* tower = Place(TowerType::Arrow, 0);
    ASSERT_NE(tower, nullptr);
    EXPECT_FLOAT_EQ(tower->cooldownSpeedParameter, 1.5f);
    TowerController::TowerSpeedChanged.Invoke(1.0f);
    EXPECT_FLOAT_EQ(tower->cooldownSpeedParameter, 1.0f);
}

TEST_F(TowerControllerTest, WaveStateReachesPlacedAndLaterTowers) {
    Unlock(TowerType::Arrow);
    Tower* first = Place(TowerType::Arrow, 0);
    controller->TowerAttackActivation(true);
    // Placed after the activation, this tower can learn of the running wave only from what the
    // controller has kept.
    Tower* second = Place(TowerType::Arrow, 1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isActive);
    EXPECT_TRUE(second->isActive);
    controller->TowerAttackActivation(false);
    EXPECT_FALSE(first->isActive);
    EXPECT_FALSE(second->isActive);
}

TEST_F(TowerControllerTest, TheBadgeCountsTypesReadyToUnlock) {
    vex::GameObject* single = controller->notifyObject.Get();
    vex::GameObject* counted = controller->notifyObjectWithCount.Get();
    ASSERT_TRUE(single && counted);
    EXPECT_FALSE(single->activeSelf());
    EXPECT_FALSE(counted->activeSelf());
    // The gems equal the price exactly, and that is enough to count as ready. The badge follows
    // the balance by itself; no refresh is called here.
    wallet->AddGem(Upgrades(TowerType::Arrow)->baseCost);  // Arrow only
    EXPECT_TRUE(single->activeSelf());
    EXPECT_FALSE(counted->activeSelf());
    wallet->AddGem(100);  // Arrow and Magic (the others wait for bosses)
    // The two badges replace each other: the plain one stands for exactly one ready type, the one
    // with a number takes over from two.
    EXPECT_FALSE(single->activeSelf());
    EXPECT_TRUE(counted->activeSelf());
    EXPECT_EQ(counted->GetComponentInChildren<vex::Text>(true)->text(), "2");
}

}  // namespace
}  // namespace vexgame::test
