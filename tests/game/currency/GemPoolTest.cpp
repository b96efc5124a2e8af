// Gem drops: the coin pool's twin that pays gems, flies to the gem counter and logs every
// request of a non-zero amount (a negative one included) while making nothing for it.
#include <vector>

#include "CurrencyFixture.h"

namespace vexgame::test {
namespace {

// Sends drop requests through the static gem event and follows them from the log and the pool's
// list to the wallet's balance. Each test starts with 2 stored gems, a built scene and an empty
// log capture.
class GemPoolTest : public CurrencyTest {
protected:
    void SetUp() override {
        CurrencyTest::SetUp();
        vex::Prefs::SetInt(Constants::gemCount, 2);
        BuildScene();
        // Clearing after the build keeps start-up messages out, so the log checks see the test's
        // own requests.
        vex::Log::ClearCapture();
    }
};

TEST_F(GemPoolTest, EveryNonZeroRequestIsLoggedButOnlyAPositiveOneDrops) {
    GemPool::GemDropAction.Invoke(0, {1, 2, 0}, false);
    EXPECT_FALSE(vex::Log::Contains("Gem Dropped"));
    EXPECT_TRUE(gemPool->gemList.empty());

    GemPool::GemDropAction.Invoke(-2, {1, 2, 0}, false);
    EXPECT_TRUE(vex::Log::Contains("Gem Dropped: -2 Position: (1.00, 2.00, 0.00)"));
    EXPECT_TRUE(gemPool->gemList.empty());

    GemPool::GemDropAction.Invoke(12, {-0.5f, 3.25f, 0}, false);
    EXPECT_TRUE(vex::Log::Contains("Gem Dropped: 12 Position: (-0.50, 3.25, 0.00)"));
    std::vector<int> prizes;
    for (const vex::Ref<Gem>& gem : gemPool->gemList) prizes.push_back(gem->prize);
    // The twelve gems are split over five drops, 4 + 2 + 2 + 2 + 2, with the larger one first in
    // the list.
    EXPECT_EQ(prizes, (std::vector<int>{4, 2, 2, 2, 2}));
    EXPECT_TRUE(coinPool->coinList.empty()) << "a gem request drops no coins";
}

TEST_F(GemPoolTest, GemsFlyToTheGemCounterAndPayGems) {
    GemPool::GemDropAction.Invoke(3, {0, 4, 0}, false);
    ASSERT_EQ(gemPool->gemList.size(), 3u);
    CoinPool::CoinDropAction.Invoke(1, {0, 4, 0}, false);
    ASSERT_EQ(coinPool->coinList.size(), 1u);
    // The targets are read straight after the drops, before the flights end and the objects go
    // back to their pools.
    const vex::Vector3 gemTarget = gemPool->gemList[0]->targetPositionUp;
    const vex::Vector3 coinTarget = coinPool->coinList[0]->targetPositionUp;
    EXPECT_LT(gemTarget.y, coinTarget.y) << "the gem counter sits below the coin counter";
    EXPECT_GT(gemTarget.y, 4.0f) << "both counters are at the top of the screen";

    StepSeconds(2.2f);
    // 2 stored gems plus the 3 dropped; the single coin goes to the coin balance.
    EXPECT_EQ(wallet->targetGemCount, 5);
    EXPECT_EQ(vex::Prefs::GetInt(Constants::gemCount), 5);
    EXPECT_EQ(wallet->targetCoinCount, 1);
    // Landed gems must be inactive children of the pool again.
    for (const vex::Ref<Gem>& gem : gemPool->allGems) {
        EXPECT_EQ(gem->transform()->parent(), gemPool->transform());
        EXPECT_FALSE(gem->isActive());
    }
    StepSeconds(0.6f);
    EXPECT_EQ(GemText(), "5");
}

}  // namespace
}  // namespace vexgame::test
