// A full disk in the middle of a run, in the real game scene: the player is told once on
// screen, the store's log stays at a line a minute, the game goes on with its values, and
// when space returns the waiting values reach the file (a record bought meanwhile its own
// file too) and the banner goes.
#include "game/run/GameControllerTestFixture.h"

#include "engine/core/Log.h"
#include "engine/io/FileStore.h"
#include "game/currency/CurrencyController.h"
#include "game/run/Storage.h"
#include "game/ui/SaveProblemNotice.h"

namespace vexgame::test {
namespace {

using vex::Log;
using vex::Prefs;

class SaveProblemNoticeTest : public GameControllerTest {
protected:
    void TearDown() override {
        Prefs::SimulateWriteFailureForTests(false);
        GameControllerTest::TearDown();
    }
    static vex::GameObject* Banner() {
        vex::GameObject* layer = vex::GameObject::Find("SaveProblemNotice");
        vex::Transform* banner = layer ? layer->transform()->Find("SaveProblemBanner") : nullptr;
        return banner ? banner->gameObject() : nullptr;
    }
};

TEST_F(SaveProblemNoticeTest, AFullDiskIsShownOnceAndTheCoinsReachTheDiskWhenSpaceReturns) {
    SetPlayedBefore();
    Prefs::SetInt(Constants::coinCount, 100);
    LoadGame();
    ASSERT_NE(Banner(), nullptr);
    EXPECT_FALSE(Banner()->activeSelf()) << "nothing to tell while saving works";
    StepSeconds(1.0f);
    EXPECT_FALSE(Banner()->activeSelf());

    Log::ClearCapture();
    Prefs::SimulateWriteFailureForTests(true);
    CurrencyController* wallet = CurrencyController::instance;
    ASSERT_NE(wallet, nullptr);
    for (int second = 0; second < 150; ++second) {
        wallet->AddCoin(1);
        StepSeconds(1.0f);
        ASSERT_TRUE(Banner()->activeSelf()) << "second " << second;
    }
    EXPECT_GE(wallet->targetCoinCount, 250) << "the game goes on with its values (the battle pays coins too)";
    EXPECT_EQ(Log::Count("Progress cannot be saved"), 1) << "the player's notice is logged once";
    const int storeLines = Log::Count("Prefs: could not save key");
    EXPECT_GE(storeLines, 2);
    EXPECT_LE(storeLines, 3) << "at most one line a minute over 150 seconds";

    Prefs::SimulateWriteFailureForTests(false);
    StepSeconds(SaveProblemNotice::kRetrySeconds + 0.5f);  // the notice retries without any new change
    EXPECT_FALSE(Banner()->activeSelf());
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(Log::Count("Progress is being saved again."), 1);
    const int coins = wallet->targetCoinCount;
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir_.path()));
    EXPECT_EQ(Prefs::GetInt(Constants::coinCount), coins) << "read back from the file";
}

// A purchase while the disk is full: its record stays in the journal, its file untouched (a
// journal not stored is never written out), and once the notice's retry stores the journal
// the file follows at once.
TEST_F(SaveProblemNoticeTest, ARecordBoughtOnAFullDiskReachesItsFileWhenSpaceReturns) {
    SetPlayedBefore();
    LoadGame();
    StepSeconds(1.0f);
    Prefs::SimulateWriteFailureForTests(true);
    {
        Storage::Transaction purchase;
        Prefs::SetInt(Constants::gemCount, 4);
        Storage::SaveData(nlohmann::ordered_json{{"level", 2}}, "NoticeTestRecord");
        EXPECT_FALSE(purchase.Commit());
    }
    StepSeconds(1.0f);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "NoticeTestRecord.json"));
    Prefs::SimulateWriteFailureForTests(false);
    StepSeconds(SaveProblemNotice::kRetrySeconds + 0.5f);
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    std::ifstream file(dir_ / "NoticeTestRecord.json");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"level":2})");
}

}  // namespace
}  // namespace vexgame::test
