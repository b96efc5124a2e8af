// The awards panel in the real game scene: the rows the content file describes, the AWARDS
// tab opening them, a claim pressed as a player would, and the dump's view of the rows.
#include <set>
#include <string>

#include "engine/ui/UiAutomation.h"
#include "game/achievements/AchivementController.h"
#include "game/achievements/Achivement.h"
#include "game/achievements/AchivementType.h"
#include "game/currency/CurrencyController.h"
#include "game/run/GameControllerTestFixture.h"
#include "game/scenes/GameStateDump.h"

namespace vexgame::test {
namespace {

using AwardsPanelTest = GameControllerTest;

// Walks every row the controller holds and gathers the kinds and IDs in sets, so the checks after
// the loop cover the content as a whole and do not depend on the order of the rows.
TEST_F(AwardsPanelTest, ContentGivesEveryKindARowWithAscendingTiersAndAPrizeEach) {
    SetPlayedBefore();
    LoadGame();
    AchivementController* awards = AchivementController::instance;
    ASSERT_NE(awards, nullptr);
    ASSERT_GE(awards->observers.size(), 19u);
    std::set<int> kinds;
    std::set<std::string> ids;
    for (const vex::Ref<Achivement>& entry : awards->observers) {
        const Achivement* row = entry.Get();
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->ID);
        kinds.insert(static_cast<int>(row->achivementType));
        // insert().second is false when the ID is already in the set, so the second row of a
        // duplicate pair fails here, with its ID in the trace.
        EXPECT_TRUE(ids.insert(row->ID).second) << "IDs are unique";
        EXPECT_GE(row->LevelCount(), 3);
        EXPECT_LE(row->LevelCount(), 5);
        // A row may list more prizes than limits but never fewer, so every limit index also has a
        // prize.
        EXPECT_GE(row->achivementPrizes.size(), row->achivementLimits.size());
        EXPECT_FALSE(row->achivementTitles.empty());
        EXPECT_NE(row->achivementDescription.find('*'), std::string::npos);
        // Starts at 1 because each limit is compared with the one before it; equal neighbours fail
        // too.
        for (size_t i = 1; i < row->achivementLimits.size(); ++i)
            EXPECT_LT(row->achivementLimits[i - 1], row->achivementLimits[i]) << "ascending thresholds";
        ASSERT_NE(row->collectButton.Get(), nullptr);
        EXPECT_EQ(row->collectButton->gameObject()->name(), "Claim" + row->ID) << "the claim button is named for scripts";
    }
    // A set of N distinct integers whose smallest is 0 and largest is N - 1 must hold each number
    // between, so these three checks together rule out both a missing kind and a stray value.
    EXPECT_EQ(kinds.size(), static_cast<size_t>(kAchivementTypeCount)) << "every kind of event has a row";
    EXPECT_EQ(*kinds.begin(), 0);
    EXPECT_EQ(*kinds.rbegin(), kAchivementTypeCount - 1);
}

TEST_F(AwardsPanelTest, TheAwardsTabOpensTheRowsAndAClaimPressPaysTheGems) {
    SetPlayedBefore();
    GameController* game = LoadGame();
    AchivementController* awards = AchivementController::instance;
    // The claim is checked against this balance, so the test does not depend on how many gems a
    // returning player starts with.
    const int gemsBefore = CurrencyController::instance->targetGemCount;
    // Five waves are enough for the first tier and not for the second: after the claim the dump
    // shows level 1, value 5 and limit 25.
    awards->WaveComplete(5);
    ASSERT_NE(awards->notifyObject.Get(), nullptr);
    EXPECT_EQ(awards->notifyObject->transform()->parent()->gameObject()->name(), "TabButton2");
    EXPECT_TRUE(awards->notifyObject->activeSelf()) << "the badge on the AWARDS tab";
    EXPECT_FALSE(CanPress("ClaimWaves")) << "the panel is closed";

    ASSERT_TRUE(Press("TabButton2"));
    StepSeconds(1.0f);
    EXPECT_EQ(game->uiPanelController->activePanelIndex, 2);
    ASSERT_TRUE(CanPress("ClaimWaves"));
    EXPECT_FALSE(CanPress("ClaimBosses")) << "a row that is not ready cannot be claimed";
    ASSERT_TRUE(Press("ClaimWaves"));
    EXPECT_EQ(CurrencyController::instance->targetGemCount, gemsBefore + 3);
    // The badge goes out because the claimed row was the only one ready.
    EXPECT_FALSE(awards->notifyObject->activeSelf());

    nlohmann::ordered_json dump = GameStateDump::Build();
    ASSERT_TRUE(dump["achievements"].is_array());
    ASSERT_EQ(dump["achievements"].size(), awards->observers.size());
    const nlohmann::ordered_json& first = dump["achievements"][0];
    EXPECT_EQ(first["ID"], "Waves");
    EXPECT_EQ(first["type"], "WaveComplete");
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["value"], 5);
    EXPECT_EQ(first["limit"], 25);
    EXPECT_EQ(first["ready"], false);
    EXPECT_EQ(first["completed"], false);
    EXPECT_EQ(dump["achievementBadge"], 0);

    // The claim is on disk at once: a relaunch shows the claimed level.
    Relaunch(false, false);
    // Reads instance again, since awards was taken before the relaunch.
    EXPECT_EQ(AchivementController::instance->DumpRows()[0]["level"], 1);
}

}  // namespace
}  // namespace vexgame::test
