// The level-up flash: one shared effect that moves onto whatever just levelled up.
#include "game/ui/LevelUpEffector.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using vexgame::LevelUpEffector;

// Drives one effector over two target rows and reads its state straight after each call, then at
// chosen moments of the animation. LevelAnim moves the effector under the given row, sets the
// flash back to clear and starts the sparkle; after that the alpha depends on the time passed
// since the last call. SetUp places the rows at different positions, so a parent or position left
// over from the earlier target shows up. Another test covers the shared instance pointer, which
// belongs to the first effector until that one is destroyed.
class LevelUpEffectorTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = vex::Canvas::Create("Canvas");
        effector = LevelUpEffector::Create(canvas->transform());
        rowA = vex::RectTransform::Create("RowA", canvas->transform());
        rowA->SetAnchoredPosition({100, 200});
        rowB = vex::RectTransform::Create("RowB", canvas->transform());
        rowB->SetAnchoredPosition({-50, 600});
        Step();
    }
    float FlashAlpha() const { return effector->image->color().a; }
    vex::Canvas* canvas = nullptr;
    LevelUpEffector* effector = nullptr;
    vex::RectTransform* rowA = nullptr;
    vex::RectTransform* rowB = nullptr;
};

TEST_F(LevelUpEffectorTest, TheFirstOneIsTheInstanceUntilItIsDestroyed) {
    EXPECT_EQ(LevelUpEffector::instance, effector);
    LevelUpEffector* second = LevelUpEffector::Create(canvas->transform());
    Step();
    EXPECT_EQ(LevelUpEffector::instance, effector);
    // The later effector goes first: its teardown must leave the pointer alone, because it is not
    // the registered one.
    vex::DestroyImmediate(second->gameObject());
    EXPECT_EQ(LevelUpEffector::instance, effector);
    vex::DestroyImmediate(effector->gameObject());
    EXPECT_EQ(LevelUpEffector::instance, nullptr);
}

TEST_F(LevelUpEffectorTest, FlashesTwiceUpToATenthOfWhiteOnTheTargetAndSparkles) {
    ASSERT_TRUE(effector->image);
    ASSERT_TRUE(effector->innerEffect);
    effector->LevelAnim(rowA->transform());
    EXPECT_EQ(effector->transform()->parent(), rowA->transform());
    EXPECT_EQ(effector->transform()->position(), rowA->transform()->position());
    EXPECT_FLOAT_EQ(FlashAlpha(), 0.0f);
    EXPECT_TRUE(effector->innerEffect->isPlaying());

    StepSeconds(0.15f);
    // Alpha climbs evenly to 0.1 in 0.3 s and falls back in the next 0.3 s, so 0.15 s gives half
    // the peak. One sixtieth of a second moves it by about 0.0056, which the tolerance of 0.006
    // covers.
    EXPECT_NEAR(FlashAlpha(), 0.05f, 0.006f);
    StepSeconds(0.15f);
    EXPECT_NEAR(FlashAlpha(), 0.1f, 0.006f);
    StepSeconds(0.15f);
    EXPECT_NEAR(FlashAlpha(), 0.05f, 0.006f);
    StepSeconds(0.2f);
    // 0.65 s have passed, beyond the 0.6 s of the flash.
    EXPECT_FLOAT_EQ(FlashAlpha(), 0.0f);
    EXPECT_EQ(effector->image->color().r, 1.0f);
}

TEST_F(LevelUpEffectorTest, ASecondLevelUpWithinTheFlashRestartsItOnTheNewTarget) {
    effector->LevelAnim(rowA->transform());
    StepSeconds(0.2f);
    // About 0.067 at 0.2 s, clearly visible, so the zero after the second call proves a restart.
    ASSERT_GT(FlashAlpha(), 0.05f);

    effector->LevelAnim(rowB->transform());
    EXPECT_EQ(effector->transform()->parent(), rowB->transform());
    EXPECT_EQ(effector->transform()->position(), rowB->transform()->position());
    EXPECT_FLOAT_EQ(FlashAlpha(), 0.0f);
    // The old flash is gone: the new one peaks 0.3 s after the second call, not the first.
    StepSeconds(0.3f);
    // The first flash would be 0.5 s old here and down to about 0.033, so a full peak can come
    // only from the new one.
    EXPECT_NEAR(FlashAlpha(), 0.1f, 0.006f);
    StepSeconds(0.3f);
    EXPECT_NEAR(FlashAlpha(), 0.0f, 0.006f);
}

}  // namespace
