// Coin drops: the split into at most five pickups, the bounce fall, the auto-collect on
// game time, the touch that flies a coin to its counter at once, and a pool that clones
// when it runs dry and never lets a coin go.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "CurrencyFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace vexgame::test {
namespace {

using vex::Vector3;

// Requests drops through the static drop action and follows the coins from the fall through the
// flight to the counter and back into the pool. The pool's list of the latest drop gives access to
// the coins, and the wallet's target count tells what was paid. Waiting times are chosen just
// before and just after a coin is due to move on: 1.5 s after an enemy's drop, 2.5 s after a gift,
// then about half a second of flight. Time scale and touches change when that happens but not how
// much is paid.
class CoinPoolTest : public CurrencyTest {
protected:
    void SetUp() override {
        CurrencyTest::SetUp();
        // Set before the scene is built so that the wallet starts from zero and the expected
        // totals are exactly what the drops paid.
        vex::Prefs::SetInt(Constants::coinCount, 0);
        BuildScene();
    }
    // Copies the pointers out, because the next drop replaces the pool's list while a test may
    // still be following the earlier coins.
    std::vector<Coin*> LastDrop() const {
        std::vector<Coin*> out;
        for (const vex::Ref<Coin>& c : coinPool->coinList) out.push_back(c.Get());
        return out;
    }
    std::vector<int> Prizes() const {
        std::vector<int> out;
        for (Coin* c : LastDrop()) out.push_back(c->prize);
        return out;
    }
    // Idle: a hidden, untouchable child of the pool at its origin.
    bool IsIdle(Coin* coin) const {
        // All of these must hold together. The disabled collider matters as much as the hidden
        // sprite, since a touch finds a coin through its collider.
        return coin->transform()->parent() == coinPool->transform() &&
               coin->transform()->localPosition() == Vector3{} && !coin->isActive() &&
               !coin->GetComponent<vex::SpriteRenderer>()->enabled() &&
               !coin->GetComponent<vex::Collider2D>()->enabled();
    }
    // The coin counter's icon as the main camera sees it.
    static Vector3 CoinCounterInWorld() {
        const vex::RectTransform* icon = vex::GameObject::Find("CoinCounter")
                                             ->transform()
                                             ->Find("Icon")
                                             ->gameObject()
                                             ->GetComponent<vex::RectTransform>();
        const vex::Vector2 screen = icon->ScreenPosition();
        // The icon lives in screen space and the coins in the world, so its position goes through
        // the camera. Depth is then flattened to zero, the plane the coins are dropped in, which
        // allows an exact comparison with a coin's target.
        Vector3 world = vex::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
        world.z = 0;
        return world;
    }
};

TEST_F(CoinPoolTest, ADropIsSplitIntoAtMostFivePickupsTheFirstTakingTheRest) {
    struct Case {
        int value;
        std::vector<int> prizes;
    };
    // Up to five, each pickup is worth 1. Above that each gets a fifth rounded down and the first
    // adds the remainder: 103 gives 20 each with 3 left over, so the first holds 23. Zero and
    // negative amounts drop nothing.
    const Case cases[] = {
        {1, {1}},          {3, {1, 1, 1}},          {5, {1, 1, 1, 1, 1}},   {6, {2, 1, 1, 1, 1}},
        {7, {3, 1, 1, 1, 1}}, {40, {8, 8, 8, 8, 8}}, {103, {23, 20, 20, 20, 20}}, {0, {}}, {-4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drop of " << c.value);
        CoinPool::CoinDropAction.Invoke(c.value, {1, 2, 0}, false);
        EXPECT_EQ(Prizes(), c.prizes);
        for (Coin* coin : LastDrop()) {
            EXPECT_TRUE(coin->isActive());
            EXPECT_EQ(coin->transform()->parent(), nullptr) << "a dropped coin leaves the pool";
            const float lean = coin->transform()->eulerAngles().z;
            // Euler angles are read as 0 to 360, so a lean of 10 degrees the other way comes back
            // as 350; subtracting 360 turns it into -10 before the limit is applied.
            EXPECT_LE(std::fabs(lean > 180 ? lean - 360 : lean), 15.0f);
        }
        // The wait of 1.5 s and the flight fit into this, so the next case starts with the coins
        // home again.
        StepSeconds(2.5f);  // collected, back in the pool
    }
    EXPECT_EQ(wallet->targetCoinCount, 1 + 3 + 5 + 6 + 7 + 40 + 103);
}

TEST_F(CoinPoolTest, AnEnemysCoinsBounceDownAndCollectThemselvesAfterOneAndAHalfSeconds) {
    CoinPool::CoinDropAction.Invoke(7, {1, 2, 0}, false);
    const std::vector<Coin*> coins = LastDrop();
    ASSERT_EQ(coins.size(), 5u);
    for (Coin* coin : coins) EXPECT_EQ(coin->transform()->position(), (Vector3{1, 2, 0})) << "falls from the death";

    StepSeconds(1.4f);
    for (Coin* coin : coins) {
        const Vector3 p = coin->transform()->position();
        EXPECT_GE(p.y, 2 - 0.65f - 1e-4f);
        EXPECT_LE(p.y, 2 - 0.45f + 1e-4f);
        EXPECT_NEAR(p.x, 1, 0.3f + 1e-4f);
        EXPECT_FALSE(coin->isCollecting());
    }
    EXPECT_EQ(wallet->targetCoinCount, 0);

    // Now 1.55 s after the drop, just past the 1.5 s wait. Another 0.55 s covers the flight, after
    // which the prizes 3, 1, 1, 1 and 1 add up to 7.
    StepSeconds(0.15f);
    for (Coin* coin : coins) EXPECT_TRUE(coin->isCollecting()) << "untouched, it goes by itself";
    StepSeconds(0.55f);
    EXPECT_EQ(wallet->targetCoinCount, 7);
    EXPECT_EQ(vex::Prefs::GetInt(Constants::coinCount), 7);
    for (Coin* coin : coins) EXPECT_TRUE(IsIdle(coin));
}

TEST_F(CoinPoolTest, AGiftsCoinsFallToTheGroundLineAndWaitTwoAndAHalfSeconds) {
    // The last argument picks the gift's fall, which ends at height 0 instead of about half a unit
    // below the start, and the longer wait.
    CoinPool::CoinDropAction.Invoke(4, {-1.5f, 5, 0}, true);
    const std::vector<Coin*> coins = LastDrop();
    ASSERT_EQ(coins.size(), 4u);
    // Falls between the end of the longest fall and the collection at 2.5 s, so the coins must be
    // lying still. The next step reaches 2.55 s.
    StepSeconds(2.3f);  // the longest fall is 2.2 s
    for (Coin* coin : coins) {
        const Vector3 p = coin->transform()->position();
        EXPECT_NEAR(p.y, 0, 1e-3f);
        EXPECT_NEAR(p.x, -1.5f, 0.3f + 1e-4f);
        EXPECT_FALSE(coin->isCollecting());
    }
    StepSeconds(0.25f);
    for (Coin* coin : coins) EXPECT_TRUE(coin->isCollecting());
    StepSeconds(0.6f);
    EXPECT_EQ(wallet->targetCoinCount, 4);
}

TEST_F(CoinPoolTest, ACollectedCoinArrivesAtTheCounterAndCreditsItsShare) {
    std::vector<Vector3> arrivals;
    // The handler runs at the moment of the credit and notes a coin only while it is active, so
    // the coin must pay before it is returned to the pool; otherwise no arrival is recorded. It
    // holds a reference to the local vector and is disconnected before the checks.
    vex::Connection arrived = CurrencyController::CoinOperation.Connect([this, &arrivals] {
        for (Coin* coin : LastDrop())
            if (coin->isActive()) arrivals.push_back(coin->transform()->position());
    });
    CoinPool::CoinDropAction.Invoke(1, {-2, 3, 0}, false);
    Coin* coin = LastDrop().at(0);
    const Vector3 counter = CoinCounterInWorld();
    EXPECT_EQ(coin->targetPositionUp, counter);
    StepSeconds(2.2f);
    arrived.Disconnect();
    ASSERT_EQ(arrivals.size(), 1u) << "credited once, when it arrives";
    EXPECT_NEAR(arrivals[0].x, counter.x, 1e-3f);
    EXPECT_NEAR(arrivals[0].y, counter.y, 1e-3f);
    EXPECT_EQ(wallet->targetCoinCount, 1);
}

TEST_F(CoinPoolTest, ATouchDuringTheFallFliesTheCoinAtOnceAndCancelsTheAutoCollect) {
    CoinPool::CoinDropAction.Invoke(3, {1, 2, 0}, true);  // a gift's slow fall
    std::vector<Coin*> coins = LastDrop();
    ASSERT_EQ(coins.size(), 3u);
    // A few frames into the slow fall the coins have hardly spread, so one tap lands on a pile of
    // overlapping colliders.
    Step(6);
    TapWorld(coins[0]->transform()->position());
    // The coins lie on one another; the touch takes one of them, the one on top.
    std::vector<Coin*> flying;
    for (Coin* coin : coins)
        if (coin->isCollecting()) flying.push_back(coin);
    ASSERT_EQ(flying.size(), 1u) << "the touch reaches one coin through its collider";
    Coin* touched = flying[0];

    StepSeconds(0.55f);
    EXPECT_EQ(wallet->targetCoinCount, 1);
    EXPECT_TRUE(IsIdle(touched));
    // The fall was stopped with the touch: the pooled coin stays put while the others
    // are still falling.
    StepSeconds(0.5f);
    EXPECT_TRUE(IsIdle(touched));
    touched->ClickEvent();  // an idle coin cannot be collected
    // Lets the other two finish their wait and flight. Three pickups worth 1 each make 3; a second
    // credit for the touched coin would make it 4.
    StepSeconds(2.0f);
    EXPECT_EQ(wallet->targetCoinCount, 3) << "the touched coin was credited once";
}

TEST_F(CoinPoolTest, ASecondTouchOnAFlyingCoinDoesNotPayTwice) {
    CoinPool::CoinDropAction.Invoke(5, {0, 1, 0}, false);
    Coin* coin = LastDrop().at(0);
    Step(3);
    coin->ClickEvent();
    Step(5);
    // The coin is still in flight here. This click must not start a new flight or credit, and the
    // four untouched coins are not yet due, so one coin's prize of 1 is the whole total.
    coin->ClickEvent();
    StepSeconds(0.6f);
    EXPECT_TRUE(IsIdle(coin));
    EXPECT_EQ(wallet->targetCoinCount, 1);
}

TEST_F(CoinPoolTest, NothingFallsFliesOrCollectsWhileTheGameIsPaused) {
    CoinPool::CoinDropAction.Invoke(2, {1, 2, 0}, false);
    std::vector<Coin*> coins = LastDrop();
    Step(10);
    // One coin is sent flying and the other left to fall, so the pause is tested on both kinds of
    // movement. Five seconds would be ample for either to finish if real time counted.
    coins[0]->ClickEvent();
    vex::Time::SetTimeScale(0);
    std::vector<Vector3> held;
    for (Coin* coin : coins) held.push_back(coin->transform()->position());
    StepSeconds(5.0f);
    for (size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(coins[i]->transform()->position(), held[i]);
    EXPECT_FALSE(coins[1]->isCollecting());
    EXPECT_EQ(wallet->targetCoinCount, 0);

    vex::Time::SetTimeScale(1);
    StepSeconds(2.1f);
    EXPECT_EQ(wallet->targetCoinCount, 2);
}

TEST_F(CoinPoolTest, AtDoubleSpeedCoinsCollectThemselvesTwiceAsSoon) {
    vex::Time::SetTimeScale(2);
    CoinPool::CoinDropAction.Invoke(1, {1, 2, 0}, false);
    Coin* coin = LastDrop().at(0);
    // At double speed this is 1.4 s of game time, short of the 1.5 s wait; the next 0.1 s brings
    // it to 1.6 s. The last 0.3 s gives the flight 0.6 s.
    StepSeconds(0.7f);
    EXPECT_FALSE(coin->isCollecting());
    StepSeconds(0.1f);
    EXPECT_TRUE(coin->isCollecting());
    StepSeconds(0.3f);
    EXPECT_EQ(wallet->targetCoinCount, 1);
}

TEST_F(CoinPoolTest, AnEmptyPoolClonesItsTemplateAndKeepsEveryClone) {
    // A pool of its own with no idle coin at all.
    coinPool->SetEnabled(false);
    CoinPool* pool = nullptr;
    {
        vex::ConstructionScope scope;
        pool = vex::GameObject::Create("EmptyPool")->AddComponent<CoinPool>();
        pool->coinTextObject = coinPool->coinTextObject;
        pool->coinBackupObject = [](vex::Transform* parent) { return BuildCoinPickup(parent); };
    }
    ASSERT_TRUE(pool->allCoins.empty());

    CoinPool::CoinDropAction.Invoke(7, {0, 2, 0}, false);
    ASSERT_EQ(pool->allCoins.size(), 5u);
    EXPECT_EQ(pool->transform()->childCount(), 0) << "every clone is out on the field";
    // The ids tell coins that were reused from new ones built in their place, which a count alone
    // could not.
    std::set<int> ids;
    for (const vex::Ref<Coin>& c : pool->allCoins) ids.insert(c->GetInstanceID());
    StepSeconds(2.5f);
    EXPECT_EQ(pool->transform()->childCount(), 5) << "collected coins go back, none is destroyed";
    for (const vex::Ref<Coin>& c : pool->allCoins) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->transform()->parent(), pool->transform());
        EXPECT_FALSE(c->isActive());
    }

    CoinPool::CoinDropAction.Invoke(3, {0, 2, 0}, false);
    EXPECT_EQ(pool->allCoins.size(), 5u) << "idle coins are taken before any clone";
    for (const vex::Ref<Coin>& c : pool->coinList) EXPECT_EQ(ids.count(c->GetInstanceID()), 1u);
    // The three coins of the last drop are still out, leaving two idle. Five are wanted, so three
    // are cloned and the pool grows from 5 to 8.
    CoinPool::CoinDropAction.Invoke(5, {0, 2, 0}, false);
    EXPECT_EQ(pool->allCoins.size(), 8u) << "the pool grows to the most coins out at once";
    StepSeconds(2.5f);
    EXPECT_EQ(pool->transform()->childCount(), 8);
    // The three drops of 7, 3 and 5 make 15, so reused coins carried their new prize and not the
    // old one.
    EXPECT_EQ(wallet->targetCoinCount, 15);
}

TEST_F(CoinPoolTest, ADisabledPoolIgnoresDropRequests) {
    coinPool->SetEnabled(false);
    CoinPool::CoinDropAction.Invoke(5, {0, 2, 0}, false);
    EXPECT_TRUE(coinPool->coinList.empty());
    // As many children as coins means that none has left the pool.
    EXPECT_EQ(coinPool->transform()->childCount(), static_cast<int>(coinPool->allCoins.size()));
    // Enabling the pool again must make it listen once more, or the second request would be lost
    // like the first.
    coinPool->SetEnabled(true);
    CoinPool::CoinDropAction.Invoke(5, {0, 2, 0}, false);
    EXPECT_EQ(coinPool->coinList.size(), 5u);
}

}  // namespace
}  // namespace vexgame::test
