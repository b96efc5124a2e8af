// The interface's tween shortcuts drive the properties they name, can be stopped through
// their component, and die quietly with their object.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "UiFixture.h"

using namespace vex;

namespace {

// Starts tweens on interface components and moves time by hand: Advance feeds Tweens::Update a
// fixed number of small steps, so the outcome does not depend on a real clock. The tween list is
// shared between tests, so it is emptied before each one and again before the base class tears the
// interface down.
class UiTweensTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Tweens::KillAll();
        canvas = Canvas::Create("UICanvas");
    }
    void TearDown() override {
        Tweens::KillAll();
        UiTest::TearDown();
    }
    static void Advance(float seconds, int steps = 10) {
        for (int i = 0; i < steps; ++i) Tweens::Update(seconds / steps, seconds / steps);
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiTweensTest, EachShortcutReachesItsEndValue) {
    Image* img = MakeImage("Bar", canvas->transform(), {540, 960}, {100, 20});
    img->SetType(Image::Type::Filled);
    img->SetFillAmount(0);
    auto* text = MakeRect("Label", canvas->transform(), {540, 900}, {100, 20})->gameObject()->AddComponent<Text>();
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {540, 0}, {100, 100});

    UiTweens::FillAmount(img, 0.75f, 1).SetEase(Ease::Linear);
    UiTweens::Color(text, Color{1, 0, 0, 1}, 1);
    UiTweens::Fade(img, 0.25f, 1);
    UiTweens::Fade(group, 0, 1);
    UiTweens::AnchorPosY(panel, 492, 1).SetEase(Ease::Linear);
    UiTweens::SizeDelta(panel, {570, 40}, 1);

    // Half of the one-second duration: linear easing gives 0.75 * 0.5 = 0.375 and 492 * 0.5 = 246,
    // midway values that another curve need not hit.
    Advance(0.5f);
    EXPECT_NEAR(img->fillAmount(), 0.375f, 1e-4f);
    EXPECT_NEAR(panel->anchoredPosition().y, 246, 1e-3f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 540) << "a one-axis move leaves the other axis";
    // Brings the total to 1.1 s, past the end, so rounding in the steps cannot leave a tween
    // unfinished; the values must stop at their targets, not overshoot.
    Advance(0.6f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.75f);
    EXPECT_EQ(text->color(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(img->color().a, 0.25f);
    EXPECT_FLOAT_EQ(img->color().r, 1) << "a fade keeps the colour";
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_EQ(panel->anchoredPosition(), (Vector2{540, 492}));
    EXPECT_EQ(panel->sizeDelta(), (Vector2{570, 40}));
}

TEST_F(UiTweensTest, KillingByComponentStopsItsTweens) {
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {540, 0}, {100, 100});
    UiTweens::AnchorPosY(panel, 492, 1);
    EXPECT_TRUE(Tweens::IsTweening(panel));
    Advance(0.2f, 2);
    const float where = panel->anchoredPosition().y;
    EXPECT_EQ(Tweens::KillAll(panel), 1);
    // Long enough for the tween to have reached 492 had it survived the kill.
    Advance(1);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, where);
}

TEST_F(UiTweensTest, ADestroyedObjectsTweenEndsSilently) {
    Image* img = MakeImage("Flash", canvas->transform(), {540, 960}, {100, 100});
    bool completed = false;
    UiTweens::Fade(img, 0, 1).OnComplete([&] { completed = true; });
    Advance(0.2f, 2);
    // Destroyed 0.2 s into a 1 s fade, so the tween is still under way at the next update; it must
    // leave the playing count without calling its completion callback.
    DestroyImmediate(img->gameObject());
    Advance(1);  // must not touch the destroyed image
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

}  // namespace
