// The shared preference keys and the list shuffle.
#include "game/run/Constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace vexgame {
namespace {

TEST(ConstantsKeys, EachKeyIsItsFieldNameInUpperCamelCaseAndAllDiffer) {
// The field name is turned into text and also used to read the constant, so the two halves of a
// pair cannot drift apart. A new key is covered only once it is listed here.
#define KEY(field) std::pair<std::string, std::string_view>(#field, Constants::field)
    const std::pair<std::string, std::string_view> keys[] = {
        KEY(hardness),        KEY(heartCount),  KEY(waveIndex),           KEY(lastReachedWave),
        KEY(waveRecord),      KEY(killedBossCount), KEY(bossKilled),      KEY(firstTutorialCompleted),
        KEY(dailyRewardDayIndex), KEY(giftWaveIndex), KEY(forceExit),     KEY(rateUs),
        KEY(coinCount),       KEY(gemCount),    KEY(music),               KEY(sound),
        KEY(bossKillerLog),   KEY(tutorialCompletedLog),
    };
#undef KEY
    std::set<std::string_view> seen;
    for (const auto& [field, key] : keys) {
        std::string expected = field;
        // The cast matters because toupper is undefined for negative char values. Only the first
        // letter changes: waveIndex becomes WaveIndex.
        expected[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(expected[0])));
        EXPECT_EQ(key, expected);
        seen.insert(key);
    }
    // A set drops duplicates, so two fields sharing one key would make it smaller than the list.
    EXPECT_EQ(seen.size(), std::size(keys));
}

TEST(Shuffle, EmptyAndSingleListsStayAsTheyAre) {
    std::vector<std::string> empty;
    Constants::Shuffle(empty, 0);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"Build towers on the placements."};
    Constants::Shuffle(one, 0);
    EXPECT_EQ(one, std::vector<std::string>{"Build towers on the placements."});
}

TEST(Shuffle, ReordersWithoutLosingAnythingAndTheSeedArgumentChangesNothing) {
    // A fixed seed makes the two inequality checks below repeat the same way on each run.
    vex::Random::InitState(20240601);
    std::vector<int> original(20);
    std::iota(original.begin(), original.end(), 0);
    std::vector<int> a = original, b = original;
    Constants::Shuffle(a, 0);
    Constants::Shuffle(b, 0);
    EXPECT_NE(a, original);
    EXPECT_NE(a, b) << "every call takes a fresh generator, whatever the seed argument";
    // Sorting must give back 0 to 19, which proves that no element was lost or doubled.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, original);
}

TEST(Shuffle, EveryOrderOfThreeIsAboutEquallyLikely) {
    // Catches an off-by-one draw (0..n-2 gives only the cyclic orders) and a biased swap.
    vex::Random::InitState(77);
    std::map<std::array<int, 3>, int> counts;
    const int runs = 6000;
    for (int i = 0; i < runs; ++i) {
        std::array<int, 3> list{0, 1, 2};
        Constants::Shuffle(list, 0);
        ++counts[list];
    }
    // Three elements have 3! = 6 orders, and each is expected about 6000 / 6 = 1000 times. The
    // limits of 850 and 1150 lie about five standard deviations (roughly 29 each) away.
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [order, n] : counts) {
        EXPECT_GT(n, 850) << order[0] << order[1] << order[2];
        EXPECT_LT(n, 1150) << order[0] << order[1] << order[2];
    }
}

TEST(Shuffle, ARunSeedReplaysTheSameOrders) {
    auto run = [] {
        // Seeding inside the lambda puts both calls at the same starting state; without it the
        // second would carry on where the first stopped.
        vex::Random::InitState(9);
        std::vector<std::vector<int>> orders;
        for (int i = 0; i < 3; ++i) {
            std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
            Constants::Shuffle(list, i);
            orders.push_back(list);
        }
        return orders;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace vexgame
