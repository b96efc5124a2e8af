// Barrier: damage stages by remaining health, the red flash and red floating number, the
// destroyed look and its events, stored healths applied at load, and the level's sheet.
#include "game/defences/Barrier.h"

#include <gtest/gtest.h>

#include "DefencesFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace vextest {
namespace {

using vexgame::Barrier;
using vexgame::DamageType;

class BarrierTest : public DefencesTest {};

TEST_F(BarrierTest, FourStagesAtFiftyHealthFollowTheRemainingFraction) {
    const std::vector<vex::Sprite*>& sheet = Sheet(0);
    ASSERT_EQ(sheet.size(), 5u) << "four damage stages and the destroyed look";
    struct Case {
        int health;
        int stage;
    };
    const Case cases[] = {{50, 0}, {40, 0}, {30, 1}, {20, 2}, {10, 3}};
    for (const Case& c : cases) {
        // Set straight from a record...
        Barrier* stored = Row(0);
        stored->SetHealth(c.health);
        EXPECT_EQ(stored->activeBarrierIndex, c.stage) << c.health;
        EXPECT_EQ(Shown(stored), sheet[static_cast<size_t>(c.stage)]) << c.health;
    }
    // ...and reached by blows of ten from whole.
    Barrier* hit = Row(1);
    for (const Case& c : cases) {
        if (c.health == 50) continue;
        hit->TakeDamage(10, DamageType::Normal);
        ASSERT_EQ(hit->health(), c.health);
        EXPECT_EQ(hit->activeBarrierIndex, c.stage) << c.health;
        EXPECT_EQ(Shown(hit), sheet[static_cast<size_t>(c.stage)]) << c.health;
        EXPECT_TRUE(hit->isActive);
    }
}

TEST_F(BarrierTest, HitFlashesRedTwiceAndRaisesARedNumberAtTheBarrier) {
    Barrier* b = Row(2);
    vex::SpriteRenderer* r = b->spriteRenderer();
    b->TakeDamage(10, DamageType::Arrow);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].amount, 10);
    EXPECT_FALSE(numbers[0].isEnemy) << "barrier numbers are the red kind";
    StepSeconds(0.5f);
    EXPECT_LT(r->color().g, 0.5f) << "red after half a second";
    EXPECT_GT(r->color().r, 0.9f);
    StepSeconds(0.55f);
    EXPECT_GT(r->color().g, 0.95f) << "white again after the flash";
    // A second hit in the middle of a flash starts it over from white.
    b->TakeDamage(10, DamageType::Normal);
    StepSeconds(0.25f);
    b->TakeDamage(10, DamageType::Normal);
    EXPECT_EQ(r->color().g, 1.0f);
}

TEST_F(BarrierTest, DestroyedBarrierLiesFlatAndIgnoresLaterHits) {
    Barrier* b = Row(3);
    std::vector<std::string> heard;
    vex::Connection own = b->BarrierDestroyed.Connect([&] { heard.push_back("own"); });
    vex::Connection any = vexgame::BarrierController::BarrierDestroyed.Connect([&] { heard.push_back("any"); });
    b->TakeDamage(30, DamageType::Normal);
    b->TakeDamage(30, DamageType::Normal);
    EXPECT_FALSE(b->isActive);
    EXPECT_EQ(b->health(), 0) << "a destroyed barrier stores as 0";
    EXPECT_EQ(Shown(b), Sheet(0).back());
    EXPECT_EQ(b->spriteRenderer()->sortingLayerName(), "Background");
    EXPECT_FALSE(ObstacleOn(b));
    EXPECT_EQ(heard, (std::vector<std::string>{"own", "any"}));
    EXPECT_EQ(numbers.size(), 1u) << "the breaking blow shows no number";

    b->TakeDamage(10, DamageType::Normal);
    b->Die();
    EXPECT_EQ(b->health(), 0);
    EXPECT_EQ(heard.size(), 2u) << "nothing is raised again";
    EXPECT_EQ(numbers.size(), 1u);
    own.Disconnect();
    any.Disconnect();
}

TEST_F(BarrierTest, StoredHealthOfZeroDestroysAndOneAboveWholeIsClamped) {
    Barrier* b = Row(0);
    b->SetHealth(80);  // stored under a larger remote barrier health
    EXPECT_EQ(b->health(), 50);
    EXPECT_EQ(b->activeBarrierIndex, 0);
    b->SetHealth(0);
    EXPECT_FALSE(b->isActive);
    EXPECT_EQ(b->health(), 0);
    EXPECT_FALSE(ObstacleOn(b));
}

TEST_F(BarrierTest, SheetGivesItsFirstEntriesAsStagesAndItsLastAsTheDestroyedLook) {
    Barrier* b = Row(4);
    const std::vector<vex::Sprite*>& wood = Sheet(1);
    b->TakeDamage(25, DamageType::Normal);  // stage 2 of the rock sheet
    b->SetBarrierSprites(wood);
    ASSERT_EQ(b->barrierSprites.size(), 4u) << "the stage count stays as built";
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(b->barrierSprites[i], wood[i]);
    EXPECT_EQ(b->barrierDeathSprite, wood.back());
    EXPECT_EQ(Shown(b), wood[0]) << "a new sheet shows its first stage";
    // A sheet with fewer stages repeats its last stage, never the destroyed look.
    const std::vector<vex::Sprite*> shortSheet = {wood[0], wood[1], wood.back()};
    b->SetBarrierSprites(shortSheet);
    EXPECT_EQ(b->barrierSprites[3], wood[1]);
    EXPECT_EQ(b->barrierDeathSprite, wood.back());
}

}  // namespace
}  // namespace vextest
