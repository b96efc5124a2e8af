// What the interface draws, in which order and how: canvases by sorting order, siblings in
// hierarchy order, shadows under their graphics, canvas-group alpha, button state tints,
// masks, and the scaling from the reference resolution to the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "UiFixture.h"

using namespace vex;

namespace {

// The tests read the draw records that the null renderer keeps of a frame, such as colour, bounds,
// clip and triangle count, and never look at pixels. The order of the records is the order of
// drawing.
class DrawTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = Canvas::Create("UICanvas");
    }
    // Returned by value, so a test can keep the records of one frame while it draws another. It
    // only draws: injected touches need a Step before they show.
    static std::vector<DrawRecord> Frame() {
        Renderer::DrawFrame();
        return Null().draws();
    }
    // Rounds to the nearest byte, for example 0.5 to 128 and 0.2 to 51. There is no clamping, so v
    // must lie within 0 to 1.
    static uint8_t Byte(float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); }
    // Compares the first vertex only, which is enough for graphics of one flat colour.
    static void ExpectColor(const DrawRecord& d, Color c) {
        EXPECT_EQ(d.first.r, Byte(c.r));
        EXPECT_EQ(d.first.g, Byte(c.g));
        EXPECT_EQ(d.first.b, Byte(c.b));
        EXPECT_EQ(d.first.a, Byte(c.a));
    }
    Canvas* canvas = nullptr;
};

TEST_F(DrawTest, CanvasesDrawBySortingOrderAndSiblingsInHierarchyOrder) {
    Canvas* popup = Canvas::Create("Popup", 1);
    // Red is created before the others but expected last, so creation order cannot pass for
    // sorting order.
    MakeImage("Red", popup->transform(), {540, 960}, {100, 100}, Color::Red());
    Image* green = MakeImage("Green", canvas->transform(), {540, 960}, {100, 100}, Color::Green());
    MakeImage("Blue", green->transform(), {50, 50}, {50, 50}, Color::Blue());
    Image* white = MakeImage("White", canvas->transform(), {540, 960}, {10, 10}, Color::White());

    std::vector<DrawRecord> d = Frame();
    ASSERT_EQ(d.size(), 4u);
    ExpectColor(d[0], Color::Green());
    ExpectColor(d[1], Color::Blue());  // a child over its parent
    ExpectColor(d[2], Color::White());  // a later sibling over the earlier one's subtree
    ExpectColor(d[3], Color::Red());    // the higher canvas over everything

    white->transform()->SetAsFirstSibling();
    d = Frame();
    ASSERT_EQ(d.size(), 4u);
    ExpectColor(d[0], Color::White());
    ExpectColor(d[1], Color::Green());
}

TEST_F(DrawTest, InactiveObjectsAndDisabledGraphicsAreNotDrawn) {
    Image* a = MakeImage("A", canvas->transform(), {100, 100}, {10, 10});
    Image* b = MakeImage("B", canvas->transform(), {200, 100}, {10, 10});
    MakeImage("UnderB", b->transform(), {5, 5}, {4, 4});
    a->SetEnabled(false);
    // UnderB is itself active and enabled; it must vanish because its parent is inactive.
    b->gameObject()->SetActive(false);
    EXPECT_TRUE(Frame().empty());
    canvas->SetEnabled(false);
    // A is enabled again, so the canvas is the only thing that keeps it from being drawn.
    a->SetEnabled(true);
    EXPECT_TRUE(Frame().empty()) << "a switched-off canvas draws nothing";
}

TEST_F(DrawTest, AShadowIsDrawnUnderItsGraphicInTheEffectColourShiftedByItsDistance) {
    Image* img = MakeImage("Caption", canvas->transform(), {540, 960}, {100, 40}, Color{1, 1, 1, 0.8f});
    Shadow* shadow = img->gameObject()->AddComponent<Shadow>();
    shadow->SetEffectColor({0, 0, 0, 0.5f});
    shadow->SetEffectDistance({3, -4});  // right and down

    const std::vector<DrawRecord> d = Frame();
    ASSERT_EQ(d.size(), 2u);
    // The effect's alpha is multiplied by the graphic's: 0.5 * 0.8 = 0.4.
    ExpectColor(d[0], Color{0, 0, 0, 0.4f});  // the shadow fades with the graphic
    ExpectColor(d[1], Color{1, 1, 1, 0.8f});
    EXPECT_NEAR(d[0].bounds.x - d[1].bounds.x, 3, 1e-3f);
    // Distances count y upward while screen bounds count it downward, so -4 becomes +4.
    EXPECT_NEAR(d[0].bounds.y - d[1].bounds.y, 4, 1e-3f) << "down on the screen";
}

TEST_F(DrawTest, CanvasGroupAlphaMultipliesThroughNestedGroups) {
    RectTransform* outer = MakeRect("Outer", canvas->transform(), {540, 960}, {400, 400});
    auto* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* inner = MakeRect("Inner", outer->transform(), {200, 200}, {200, 200});
    auto* g2 = inner->gameObject()->AddComponent<CanvasGroup>();
    MakeImage("Img", inner->transform(), {100, 100}, {50, 50}, Color{1, 1, 1, 0.8f});
    g1->SetAlpha(0.5f);
    g2->SetAlpha(0.5f);

    std::vector<DrawRecord> d = Frame();
    ASSERT_EQ(d.size(), 1u);
    // 0.8 * 0.5 * 0.5 = 0.2: the image's own alpha times both groups.
    ExpectColor(d[0], Color{1, 1, 1, 0.2f});

    g2->SetIgnoreParentGroups(true);
    d = Frame();
    ASSERT_EQ(d.size(), 1u);
    // The outer group no longer counts, which leaves 0.8 * 0.5 from the inner one.
    ExpectColor(d[0], Color{1, 1, 1, 0.4f});

    g2->SetEnabled(false);  // a switched-off group counts for nothing
    d = Frame();
    ASSERT_EQ(d.size(), 1u);
    // The value is the same as before but comes from the other group: with g2 off, its ignore flag
    // is off too, so g1 applies again. The next check proves it, since g1 alone then hides the
    // image.
    ExpectColor(d[0], Color{1, 1, 1, 0.4f});

    g1->SetAlpha(0);
    // At alpha 0 no draw is recorded at all, rather than a transparent one.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(DrawTest, AButtonTintsItsGraphicByItsState) {
    MakeEventSystem();
    Button* b = MakeButton("Buy", canvas->transform(), {540, 960}, {200, 100}, nullptr);
    Image* img = b->GetComponent<Image>();
    // The uneven colour tells multiplying from replacing: pressed must give 0.5 * 0.5 = 0.25 in
    // green, where a plain replacement would give 0.5.
    img->SetColor({1, 0.5f, 1, 1});
    Button::ColorBlock colors;
    colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    colors.disabledColor = {0.4f, 0.4f, 0.4f, 0.5f};
    b->SetColors(colors);

    ExpectColor(Frame()[0], Color{1, 0.5f, 1, 1});

    Input::InjectTouch(0, Screen({540, 960}), true);
    // Step routes the injected touch to the button. The very next frame must show the full pressed
    // tint, so there is no gradual fade here.
    Step();
    ExpectColor(Frame()[0], Color{0.5f, 0.25f, 0.5f, 1});
    Input::InjectTouch(0, Screen({540, 960}), false);
    Step();
    ExpectColor(Frame()[0], Color{1, 0.5f, 1, 1});

    b->SetInteractable(false);
    // No Step is needed for this state. Green is 0.5 * 0.4 = 0.2 and alpha 1 * 0.5 = 0.5.
    ExpectColor(Frame()[0], Color{0.4f, 0.2f, 0.4f, 0.5f});

    b->SetInteractable(true);
    auto* group = b->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // A group that blocks interaction dims it too.
    ExpectColor(Frame()[0], Color{0.4f, 0.2f, 0.4f, 0.5f});
}

TEST_F(DrawTest, TheReferenceLayoutIsScaledToTheScreen) {
    // Half the 1080 x 1920 reference in both directions, so the scale is 0.5. The canvas already
    // exists by now and has to follow the new size.
    Null().Resize(540, 960);
    MakeImage("Img", canvas->transform(), {540, 960}, {200, 200});
    MakeImage("Corner", canvas->transform(), {50, 1870}, {100, 100});  // the upper-left corner
    const std::vector<DrawRecord> d = Frame();
    ASSERT_EQ(d.size(), 2u);
    // The centre (540, 960) lands on (270, 480) and the size becomes 100, so the left edge is 270
    // - 50 = 220 and the top 480 - 50 = 430.
    EXPECT_EQ(d[0].bounds, (Rect{220, 430, 100, 100}));
    EXPECT_EQ(d[1].bounds, (Rect{0, 0, 50, 50}));
}

TEST_F(DrawTest, AMaskClipsWhatIsBelowIt) {
    RectTransform* viewport = MakeRect("Viewport", canvas->transform(), {540, 960}, {400, 200});
    viewport->gameObject()->AddComponent<RectMask2D>();
    MakeImage("Inside", viewport->transform(), {200, 100}, {600, 600});
    MakeImage("After", canvas->transform(), {100, 100}, {10, 10});
    const std::vector<DrawRecord> d = Frame();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(d[0].clipped);
    // The viewport's own rectangle: 540 - 200 = 340 and 960 - 100 = 860. The image is 600 x 600,
    // larger than the mask on every side, so the clip cannot come from the image.
    EXPECT_EQ(d[0].clip, (RectInt{340, 860, 400, 200}));
    EXPECT_FALSE(d[1].clipped) << "the clip ends with the mask's subtree";
}

TEST_F(DrawTest, ANestedCanvasThatSortsOnItsOwnIsALayerOfItsOwn) {
    MakeEventSystem();
    Canvas* middle = Canvas::Create("Middle", 5);
    int middleClicks = 0, nestedClicks = 0;
    MakeButton("MiddleButton", middle->transform(), {540, 960}, {200, 200}, &middleClicks);
    MakeImage("Green", canvas->transform(), {540, 960}, {100, 100}, Color::Green());
    RectTransform* holder = MakeRect("Tooltip", canvas->transform(), {540, 960}, {300, 300});
    Canvas* nested = holder->gameObject()->AddComponent<Canvas>();
    // This canvas is added as a component and not made by Canvas::Create, so its raycaster is
    // added by hand too.
    holder->gameObject()->AddComponent<GraphicRaycaster>();
    // (150, 150) is the middle of the 300 x 300 holder, so both buttons lie over (540, 960) and
    // only the layer order decides which one a tap reaches.
    Button* b = MakeButton("NestedButton", holder->transform(), {150, 150}, {200, 200}, &nestedClicks);
    b->GetComponent<Image>()->SetColor(Color::Blue());

    // Without its own sorting the nested canvas is part of the lowest one.
    std::vector<DrawRecord> d = Frame();
    ASSERT_EQ(d.size(), 3u);
    ExpectColor(d[0], Color::Green());
    ExpectColor(d[1], Color::Blue());
    TapAt({540, 960});
    // The middle canvas, at order 5, lies over the nested button and takes the tap.
    EXPECT_EQ(middleClicks, 1);

    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(10);
    d = Frame();
    ASSERT_EQ(d.size(), 3u);
    ExpectColor(d[0], Color::Green());
    ExpectColor(d[2], Color::Blue());  // over the middle canvas
    TapAt({540, 960});
    EXPECT_EQ(nestedClicks, 1);
    // Still 1 after the second tap, so that tap went to the nested button alone.
    EXPECT_EQ(middleClicks, 1);
}

TEST_F(DrawTest, ASlicedSpriteKeepsItsBorderAndASimpleOneStretches) {
    Sprite* frame = Sprites::AddSvg(
        "frame", "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' height='64'/></svg>",
        {0.5f, 0.5f}, 100, SliceBorder{16, 16, 16, 16});
    Image* img = MakeImage("Panel", canvas->transform(), {540, 960}, {400, 200});
    img->SetSprite(frame);
    img->SetType(Image::Type::Sliced);
    std::vector<DrawRecord> d = Frame();
    ASSERT_EQ(d.size(), 1u);
    // Borders of 16 cut the 64 x 64 sprite into a 3 x 3 grid, and nine quads of two triangles make
    // 18.
    EXPECT_EQ(d[0].triangleCount, 18) << "nine pieces";
    EXPECT_EQ(d[0].bounds, (Rect{340, 860, 400, 200}));
    EXPECT_NE(d[0].texture, 0);

    img->SetType(Image::Type::Simple);
    d = Frame();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].triangleCount, 2);

    // Keeping the square picture's aspect inside the wide rectangle: 200 x 200 in the middle.
    img->SetPreserveAspect(true);
    d = Frame();
    ASSERT_EQ(d.size(), 1u);
    // The 200 of height limits the square, and the spare width is split evenly: 340 + (400 - 200)
    // / 2 = 440.
    EXPECT_EQ(d[0].bounds, (Rect{440, 860, 200, 200}));
}

TEST_F(DrawTest, SwitchingTheEventSystemOffReleasesAHeldButton) {
    EventSystem* es = MakeEventSystem();
    Button* b = MakeButton("Hold", canvas->transform(), {540, 960}, {200, 200}, nullptr);
    Input::InjectTouch(0, Screen({540, 960}), true);
    Step();
    ASSERT_TRUE(b->isPressed());
    es->SetEnabled(false);
    // The finger is still down and no Step has run, so switching the event system off must itself
    // release the button.
    EXPECT_FALSE(b->isPressed());
}

}  // namespace
