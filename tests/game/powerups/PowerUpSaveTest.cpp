// The power-ups' saved record: what is restored at set-up, what is written on a save, and
// when a save writes nothing.
#include "game/powerups/PowerUpFixture.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace vexgame::test {
namespace {

using PowerUpSaveTest = PowerUpTest;

// Drives a power-up controller through its JSON record on disk and checks what it restores and
// what it writes back. A test puts a record in the data folder (or leaves it absent), builds tower
// boost entries, steps once so the starts run, and then steps game time or calls the controller.
// The record must exist before BuildBoosts, because the restore happens as that function's
// construction scope ends. Entries are matched to the record by ID, and being named there is what
// unlocks them. Captured log lines tell a save that wrote from one that was skipped.
TEST_F(PowerUpSaveTest, SavedCooldownIsRestoredAsCoolingAndZeroAsReady) {
    WriteRecord(R"({"allPowerUpDatas":[{"ID":"Cooling","powerUpLevel":1,"powerUpCooldown":12.5},)"
                R"({"ID":"Ready","powerUpLevel":1,"powerUpCooldown":0.0}]})");
    std::vector<Entry> e = BuildBoosts({"Cooling", "Ready"}, 8.0f, 45);
    EXPECT_TRUE(vex::Log::Contains("Read PowerUpDatas from Local"));

    Step();  // the starts: the full cooldown comes back from the menu entry
    TowerBoost* cooling = e[0].boost;
    EXPECT_TRUE(e[0].panel->isUnlocked);
    EXPECT_TRUE(cooling->cooldownFlag);
    EXPECT_NEAR(cooling->cooldownTimer, 12.5f, 0.05f) << "the start keeps the restored time left";
    EXPECT_FLOAT_EQ(cooling->cooldown, 45.0f);
    EXPECT_FALSE(e[0].battle.button->interactable());
    EXPECT_TRUE(e[0].battle.mask->gameObject()->activeSelf());
    StepFixed();
    // With about 12.5 of 45 seconds left the fill stands near 1 - 12.5 / 45 = 0.72. The expected
    // value uses the timer as it is after the step, so the step's own time does not matter.
    EXPECT_NEAR(e[0].battle.fill->fillAmount(), 1.0f - cooling->cooldownTimer / 45.0f, 0.01f)
        << "the fill continues from 1 - left / full";

    TowerBoost* ready = e[1].boost;
    EXPECT_TRUE(e[1].panel->isUnlocked);
    EXPECT_FALSE(ready->cooldownFlag);
    EXPECT_TRUE(e[1].battle.button->interactable());
    EXPECT_FALSE(e[1].battle.mask->gameObject()->activeSelf());

    // The steps above have already used a little of the 12.5 s, so running the full amount again
    // is sure to pass the end.
    StepGameSeconds(12.5f);
    EXPECT_FALSE(cooling->cooldownFlag) << "ready once the saved 12.5 s have passed";
    EXPECT_TRUE(e[0].battle.button->interactable());
    // A ready power-up holds its full cooldown in the timer, not zero, so the value is in place
    // for the next use.
    EXPECT_FLOAT_EQ(cooling->cooldownTimer, 45.0f);
}

TEST_F(PowerUpSaveTest, RecordIsWrittenInItsExactForm) {
    // The cooldown goes in as the integer 0 and must come out as 0.0: the read takes either number
    // form, the write uses the float form.
    WriteRecord(R"({"allPowerUpDatas":[{"ID":"TowerBoost","powerUpLevel":3,"powerUpCooldown":0}]})");
    std::vector<Entry> e = BuildBoosts({"Meteor", "TowerBoost"});
    Step();
    EXPECT_FALSE(e[0].panel->isUnlocked) << "an entry the record does not name stays locked";
    EXPECT_EQ(e[1].panel->level, 3);
    controller->SavePowerUpDatas();
    // Comparing raw text rather than parsed JSON also pins the key order and the lack of spaces.
    // The locked Meteor must leave no trace in the list.
    EXPECT_EQ(ReadRecordText(),
              R"({"allPowerUpDatas":[{"ID":"TowerBoost","powerUpLevel":3,"powerUpCooldown":0.0}]})");
    EXPECT_TRUE(vex::Log::Contains("Save PowerUpDatas to Local"));
}

TEST_F(PowerUpSaveTest, NoRecordIsTheFirstRunAndLeavesEverythingLocked) {
    std::vector<Entry> e = BuildBoosts({"Meteor", "TowerBoost"});
    Step();
    EXPECT_TRUE(vex::Log::Contains("Create New PowerUpDatas"));
    for (const Entry& entry : e) EXPECT_FALSE(entry.panel->isUnlocked);
    controller->SavePowerUpDatas();
    // The save must not leave an empty list behind, so a first run without unlocks still counts as
    // having no record.
    EXPECT_FALSE(RecordExists()) << "nothing unlocked: nothing written";
}

TEST_F(PowerUpSaveTest, SavingWithNothingUnlockedLeavesAnEarlierFileUntouched) {
    // The ID matches neither entry, so both stay locked even though a valid record was read.
    const std::string earlier = R"({"allPowerUpDatas":[{"ID":"Retired","powerUpLevel":4,"powerUpCooldown":3.0}]})";
    WriteRecord(earlier);
    std::vector<Entry> e = BuildBoosts({"Meteor", "TowerBoost"});
    Step();
    ASSERT_FALSE(e[0].panel->isUnlocked);
    ASSERT_FALSE(e[1].panel->isUnlocked);
    controller->SavePowerUpDatas();
    EXPECT_EQ(ReadRecordText(), earlier);
    // Equal text alone could also come from rewriting the same content; the missing log line shows
    // that the write was skipped.
    EXPECT_FALSE(vex::Log::Contains("Save PowerUpDatas to Local"));
}

TEST_F(PowerUpSaveTest, SavingDuringARunningEffectStoresTheFullCooldown) {
    WriteRecord(R"({"allPowerUpDatas":[{"ID":"TowerBoost","powerUpLevel":1,"powerUpCooldown":0}]})");
    std::vector<Entry> e = BuildBoosts({"TowerBoost"}, 8.0f, 45);
    Step();
    e[0].boost->UseTowerBoostPowerUp();
    StepGameSeconds(3.0f);
    ASSERT_TRUE(e[0].boost->isActive);
    controller->SavePowerUpDatas();
    const nlohmann::json saved = ReadRecord();
    // At 3 s of the 8 s effect the cooldown has not begun, so the full 45 is stored and a restart
    // cannot avoid it.
    EXPECT_FLOAT_EQ(saved["allPowerUpDatas"][0]["powerUpCooldown"].get<float>(), 45.0f);

    // Cooling: what is left is saved.
    StepGameSeconds(5.0f + 10.0f);
    // The 5 s complete the 8 s effect and the next 10 s are cooling, which leaves 45 - 10 = 35.
    ASSERT_TRUE(e[0].boost->cooldownFlag);
    controller->SavePowerUpDatas();
    EXPECT_NEAR(ReadRecord()["allPowerUpDatas"][0]["powerUpCooldown"].get<float>(), 35.0f, 0.1f);
}

TEST_F(PowerUpSaveTest, ResetMakesEveryCoolingPowerUpReadyOneStepLaterAndASaveStoresZero) {
    WriteRecord(R"({"allPowerUpDatas":[{"ID":"A","powerUpLevel":1,"powerUpCooldown":30},)"
                R"({"ID":"B","powerUpLevel":2,"powerUpCooldown":12.5},{"ID":"C","powerUpLevel":1,"powerUpCooldown":0}]})");
    std::vector<Entry> e = BuildBoosts({"A", "B", "C"});
    Step();
    ASSERT_TRUE(e[0].boost->cooldownFlag);
    ASSERT_TRUE(e[1].boost->cooldownFlag);

    controller->ResetPowerUpCooldowns();
    // Readiness is checked after one fixed step, not straight after the reset call.
    StepFixed();
    for (const Entry& entry : e) {
        EXPECT_FALSE(entry.boost->cooldownFlag) << entry.panel->ID;
        EXPECT_TRUE(entry.battle.button->interactable()) << entry.panel->ID;
    }
    controller->SavePowerUpDatas();
    const nlohmann::json saved = ReadRecord();
    ASSERT_EQ(saved["allPowerUpDatas"].size(), 3u);
    for (const auto& entry : saved["allPowerUpDatas"]) EXPECT_EQ(entry["powerUpCooldown"].get<float>(), 0.0f);
    // Index 1 is B, as the record keeps the controller's order; its level 2 shows that the reset
    // touches cooldowns and not levels.
    EXPECT_EQ(saved["allPowerUpDatas"][1]["powerUpLevel"], 2);
}

TEST_F(PowerUpSaveTest, ResetDuringAnEffectLetsItEndNormallyAndCoolInFull) {
    WriteRecord(R"({"allPowerUpDatas":[{"ID":"TowerBoost","powerUpLevel":1,"powerUpCooldown":0}]})");
    std::vector<Entry> e = BuildBoosts({"TowerBoost"}, 8.0f, 45);
    Step();
    e[0].boost->UseTowerBoostPowerUp();
    controller->ResetPowerUpCooldowns();
    // 8.1 s is just past the 8 s effect, so about 0.1 s of cooling has run and the timer reads
    // near 44.9, inside the 0.2 tolerance. A reset that cancelled the coming cooldown would fail
    // here.
    StepGameSeconds(8.1f);
    EXPECT_FALSE(e[0].boost->isActive);
    EXPECT_TRUE(e[0].boost->cooldownFlag);
    EXPECT_NEAR(e[0].boost->cooldownTimer, 45.0f, 0.2f);
}

TEST_F(PowerUpSaveTest, PauseAndQuitSaveButResumeDoesNot) {
    // The entry has to be unlocked, since a save with nothing unlocked logs nothing and the counts
    // below would stay at 0.
    WriteRecord(R"({"allPowerUpDatas":[{"ID":"TowerBoost","powerUpLevel":1,"powerUpCooldown":20}]})");
    BuildBoosts({"TowerBoost"});
    Step();
    // The counts below are running totals, so lines captured during set-up are dropped first.
    vex::Log::ClearCapture();
    vex::App::Get().Pause(true);
    EXPECT_EQ(vex::Log::Count("Save PowerUpDatas to Local"), 1);
    vex::App::Get().Pause(false);
    EXPECT_EQ(vex::Log::Count("Save PowerUpDatas to Local"), 1) << "the resume saves nothing";
    vex::App::Get().Quit();
    EXPECT_EQ(vex::Log::Count("Save PowerUpDatas to Local"), 2);
}

TEST_F(PowerUpSaveTest, SavedLevelBeyondTheTableIsReadAsTheLastLevel) {
    WriteRecord(R"({"allPowerUpDatas":[{"ID":"TowerBoost","powerUpLevel":99,"powerUpCooldown":0}]})");
    std::vector<Entry> e = BuildBoosts({"TowerBoost"});
    Step();
    const int rows = static_cast<int>(e[0].panel->upgrades.size());
    // This also guards the back() call below, which is undefined on an empty table.
    ASSERT_GT(rows, 0) << "the tower boost's table is read from the game's assets";
    // Level 1 has no row of its own and row i belongs to level i + 2, so the highest level is rows
    // + 1. With 4 rows, 99 would become 5 and use upgrades[3].
    EXPECT_EQ(e[0].panel->level, rows + 1);
    EXPECT_FLOAT_EQ(e[0].panel->speedBonus, e[0].panel->upgrades.back().extraSpeedBonus);
}

}  // namespace
}  // namespace vexgame::test
