// Draw order by height: lower enemies in front of higher ones, refreshed every 30th frame.
#include "game/enemies/ClickToMove.h"

#include "engine/render/SortingGroup.h"
#include "support/EngineFixture.h"

namespace {

using vexgame::ClickToMove;

// Checks how an enemy's height becomes a draw order and when that order reaches its sorting
// groups. The fixture builds an enemy with a body group, a plain sprite and a health bar group;
// the tests move the enemy, step to an absolute frame number and read both groups. Refreshes fall
// on frames 30, 60 and 90, so the frame just before one is where the old order must still hold.
class ClickToMoveTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vex::ConstructionScope scope;
        enemy = vex::GameObject::Create("Enemy");
        body = vex::GameObject::Create("Body", enemy->transform())->AddComponent<vex::SortingGroup>();
        vex::GameObject::Create("MinionSprite", enemy->transform());
        healthBar = vex::GameObject::Create("HealthBar", enemy->transform())->AddComponent<vex::SortingGroup>();
        order = enemy->AddComponent<ClickToMove>();
    }
    // Steps to the end of frame `frame` (one fixed step per frame).
    static void StepToFrame(int frame) {
        while (vex::Time::frameCount() < frame) Step(1, 0.02f);
    }
    vex::GameObject* enemy = nullptr;
    vex::SortingGroup* body = nullptr;
    vex::SortingGroup* healthBar = nullptr;
    ClickToMove* order = nullptr;
};

TEST_F(ClickToMoveTest, OrderIsHundredMinusTenTimesTheHeightTruncated) {
    struct Case {
        float y;
        int order;
    };
    // The product is truncated towards zero before it is subtracted. For 4.57, 45.7 becomes 45 and
    // gives 55, where truncating 54.3 would give 54. For -7.99, -79.9 becomes -79 and gives 179.
    // Heights of 0.09 and -0.09 both give 100.
    const Case cases[] = {{8, 20}, {-3.25f, 132}, {0, 100}, {0.09f, 100}, {-0.09f, 100}, {4.57f, 55}, {-7.99f, 179}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(ClickToMove::SortingOrderFor(c.y), c.order);
    }
}

TEST_F(ClickToMoveTest, BodyAndHealthBarFollowTheHeightOnlyOnEveryThirtiethFrame) {
    struct Case {
        float y;
        int order;
    };
    const Case cases[] = {{8, 20}, {-3.25f, 132}, {0, 100}};
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const int before = body->sortingOrder();
        enemy->transform()->SetPosition({1.5f, c.y, 0});
        // One frame short of the refresh: the enemy has already moved, but both groups must keep
        // the previous row's order.
        StepToFrame(frame + 29);
        EXPECT_EQ(body->sortingOrder(), before);
        EXPECT_EQ(healthBar->sortingOrder(), before);
        frame += 30;
        StepToFrame(frame);
        EXPECT_EQ(body->sortingOrder(), c.order);
        EXPECT_EQ(healthBar->sortingOrder(), c.order);
    }
}

TEST_F(ClickToMoveTest, ResetPutsBothOrdersBackToZeroUntilTheNextRefresh) {
    enemy->transform()->SetPosition({0, -3.25f, 0});
    StepToFrame(30);
    ASSERT_EQ(body->sortingOrder(), 132);
    order->ResetSortingOrder();
    EXPECT_EQ(body->sortingOrder(), 0);
    EXPECT_EQ(healthBar->sortingOrder(), 0);
    // The reset does not touch the position, so zero lasts through frame 59 and frame 60 works out
    // 132 again from the height of -3.25.
    StepToFrame(59);
    EXPECT_EQ(body->sortingOrder(), 0);
    StepToFrame(60);
    EXPECT_EQ(body->sortingOrder(), 132);
    EXPECT_EQ(healthBar->sortingOrder(), 132);
}

TEST_F(ClickToMoveTest, TheHealthBarFollowsOnlyWhenTheBodyChanges) {
    // The body is the reference: while its order is already right, a health bar someone
    // else moved is left where it is.
    enemy->transform()->SetPosition({0, 8, 0});
    StepToFrame(30);
    // 7 is a marker. At frame 60 the body already has its 20, so nothing is written and the marker
    // survives.
    healthBar->SetSortingOrder(7);
    StepToFrame(60);
    EXPECT_EQ(healthBar->sortingOrder(), 7);
}

}  // namespace
