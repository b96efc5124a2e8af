// Rectangle layout: anchors, pivots, sizes and scale (a table), children keeping their
// anchored positions when the parent changes, the Transform as the position's source, and
// root canvases fitted to screens of other shapes.
#include <gtest/gtest.h>

#include <ostream>

#include "UiFixture.h"

using namespace vex;

namespace vex {
// Declared in namespace vex so that argument-dependent lookup finds it when a gtest message
// streams a Rect; a plain function in the test's own namespace would not be seen from there.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace vex

namespace {

// The box a rectangle covers in world space.
Rect WorldBox(const RectTransform* rt) {
    // Starting from the first corner and widening over all four means the result does not depend
    // on the order of the corners, nor on a pivot that puts them to one side of the origin.
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    // A Rect holds its lower-left corner and its size, so the upper bounds are turned into width
    // and height here.
    return {x0, y0, x1 - x0, y1 - y0};
}

// Compares field by field with a tolerance of 0.001 units, since anchors, scale and parent offsets
// go through float arithmetic. Each message carries both rectangles, so one failing edge still
// shows the whole box.
void ExpectRectNear(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << a << " vs " << b;
    EXPECT_NEAR(a.width, b.width, 1e-3f) << a << " vs " << b;
    EXPECT_NEAR(a.height, b.height, 1e-3f) << a << " vs " << b;
}

// One row of the layout table: the inputs given to the child and the box it must cover afterwards.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Applied to x and y alike, about the pivot. The expected box already includes it.
    float scale;
    Rect expected;  // in the parent's space: the parent is 400 x 200 around its centre
};

// TopStrip, traced: the parent's top edge is y 100, the pivot is the strip's top and hangs 10
// below it at 90, and a height of 40 puts the bottom at 50. Its width is the anchor span of 400
// plus a size delta of 0. In HalfAnchorsScaledAboutPivot the anchors span 200 x 100 from (-100,
// -50); scaling by 2 about the lower-left pivot leaves that corner in place and doubles the size
// to 400 x 200.
const LayoutCase kLayouts[] = {
    {"CentredDefault", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 1, {-50, -25, 100, 50}},
    {"CentredMoved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -10}, {100, 50}, 1, {-20, -35, 100, 50}},
    {"LowerLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 1, {-190, -80, 100, 50}},
    {"StretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 1, {-190, -90, 380, 180}},
    {"TopStrip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 40}, 1, {-200, 50, 400, 40}},
    {"RightEdgePivotRight", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {60, 60}, 1, {135, -30, 60, 60}},
    {"BottomStretchPivotLeft", {0, 0}, {1, 0}, {0, 0}, {5, 5}, {-10, 30}, 1, {-195, -95, 390, 30}},
    {"HalfAnchorsScaledAboutPivot", {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {0, 0}, {0, 0}, 2, {-100, -50, 400, 200}},
    {"ScaledAboutCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, 0.5f, {-25, -25, 50, 50}},
};

// gtest uses this to print a parameter; without it a failing case would be shown as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// The engine fixture and the parameter interface are inherited separately, because TestWithParam
// would bring gtest's plain Test as a second base.
class RectLayout : public vextest::EngineTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectangle) {
    const LayoutCase& c = GetParam();
    RectTransform* parent = RectTransform::Create("Parent", nullptr);
    // With no parent of its own the rectangle is centred on the world origin, so world corners can
    // be compared directly with expected values given in the parent's space.
    parent->SetSizeDelta({400, 200});
    RectTransform* child = RectTransform::Create("Child", parent->transform());
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchoredPosition);
    child->transform()->SetLocalScale({c.scale, c.scale, 1});

    ExpectRectNear(WorldBox(child), c.expected);
    EXPECT_EQ(child->anchoredPosition(), c.anchoredPosition);
    // The size is measured before scaling: ScaledAboutCentre covers 50 units in the world, and 50
    // / 0.5 gives back its size of 100.
    EXPECT_NEAR(child->size().x, c.expected.width / c.scale, 1e-3f);
}

// The case name becomes part of the test name, so each must be unique and made of characters gtest
// accepts there, with no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Anchors, RectLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

class RectBehaviour : public vextest::UiTest {};

TEST_F(RectBehaviour, ChildrenKeepTheirAnchoredPositionsWhenTheParentChanges) {
    RectTransform* parent = RectTransform::Create("Parent", nullptr);
    parent->SetSizeDelta({400, 200});
    RectTransform* strip = RectTransform::Create("Strip", parent->transform());
    strip->SetAnchors({0, 1}, {1, 1});
    strip->SetPivot({0.5f, 1});
    strip->SetSizeDelta({0, 40});
    strip->SetAnchoredPosition({0, -10});
    RectTransform* badge = RectTransform::Create("Badge", strip->transform());
    badge->SetAnchors({1, 0}, {1, 0});  // the strip's lower-right corner
    badge->SetSizeDelta({20, 20});
    badge->SetAnchoredPosition({0, 0});

    parent->SetSizeDelta({600, 300});
    // The new parent spans y -150..150, so the strip's top is at 140 and its bottom at 100,
    // stretched to the full 600.
    ExpectRectNear(WorldBox(strip), {-300, 100, 600, 40});
    EXPECT_EQ(strip->anchoredPosition(), (Vector2{0, -10}));
    // Two levels down, the badge must follow as well: the strip's lower-right corner is now (300,
    // 100), and a 20 x 20 box centred on it starts at (290, 90).
    ExpectRectNear(WorldBox(badge), {290, 90, 20, 20});

    // A new pivot keeps the parent's position, so its rectangle (and what hangs in it) moves.
    parent->SetPivot({0, 0});
    ExpectRectNear(WorldBox(parent), {0, 0, 600, 300});
    // The parent's top edge is now y 300; 10 below it is 290, less the height of 40 gives 250.
    ExpectRectNear(WorldBox(strip), {0, 250, 600, 40});
    EXPECT_EQ(strip->anchoredPosition(), (Vector2{0, -10}));
}

TEST_F(RectBehaviour, MovingTheTransformMovesTheRectangle) {
    RectTransform* parent = RectTransform::Create("Parent", nullptr);
    parent->SetSizeDelta({400, 200});
    RectTransform* child = RectTransform::Create("Child", parent->transform());
    child->SetAnchors({0, 0}, {0, 0});
    child->SetAnchoredPosition({50, 50});
    child->transform()->SetPosition({0, 0, 0});  // the parent's centre
    // The anchor is the parent's lower-left corner, (-200, -100) in the world, so a child at the
    // origin is (200, 100) away from it. The next two lines go the other way: (10, 0) from that
    // corner is (-190, -100).
    EXPECT_EQ(child->anchoredPosition(), (Vector2{200, 100}));
    child->SetAnchoredPosition({10, 0});
    EXPECT_EQ(child->transform()->position(), (Vector3{-190, -100, 0}));
}

TEST_F(RectBehaviour, SizeWithCurrentAnchorsAndOffsets) {
    RectTransform* parent = RectTransform::Create("Parent", nullptr);
    parent->SetSizeDelta({400, 200});
    RectTransform* bar = RectTransform::Create("Bar", parent->transform());
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 570);
    EXPECT_FLOAT_EQ(bar->size().x, 570);
    // The anchors already span the parent's 400 units, so the size delta holds only the remaining
    // 170.
    EXPECT_FLOAT_EQ(bar->sizeDelta().x, 170);

    bar->SetAnchors({0, 0}, {1, 1});
    bar->SetOffsetMin({10, 20});
    bar->SetOffsetMax({-30, -40});
    // The offsets are measured from the anchor corners: the lower-left becomes (-200 + 10, -100 +
    // 20) and the upper-right (200 - 30, 100 - 40), which is 360 x 140 and replaces the earlier
    // width of 570.
    ExpectRectNear(WorldBox(bar), {-190, -80, 360, 140});
}

TEST_F(RectBehaviour, ARootCanvasKeepsTheReferenceWidthOnATallerScreen) {
    Null().Resize(540, 1170);  // a 9:19.5 phone at half the reference width
    Canvas* canvas = Canvas::Create("UICanvas");
    // The width decides: 540 / 1080 is 0.5, and 1170 pixels at that scale are 2340 units of
    // height.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->size().x, 1080);
    EXPECT_FLOAT_EQ(canvas->size().y, 2340);

    // A bar hanging 100 units below the top edge, 200 x 100.
    RectTransform* bar = RectTransform::Create("TopBar", canvas->transform());
    bar->SetAnchors({0.5f, 1}, {0.5f, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({200, 100});
    bar->SetAnchoredPosition({0, -100});
    Vector2 q[4];
    bar->GetScreenCorners(q);  // lower-left, upper-left, upper-right, lower-right
    // Screen y grows downward from the top. The centre is at x 270 and half the bar is 100 units
    // or 50 pixels, giving 220..320; 100 units below the top edge is y 50, and the bar ends at
    // 100.
    EXPECT_NEAR(q[1].x, 220, 1e-3f);
    EXPECT_NEAR(q[1].y, 50, 1e-3f);
    EXPECT_NEAR(q[3].x, 320, 1e-3f);
    EXPECT_NEAR(q[3].y, 100, 1e-3f);

    // Back on the reference screen after a frame: still 100 below the top edge.
    Null().Resize(1080, 1920);
    // The canvas takes up the new screen size when a frame is drawn, so the corners are read only
    // after this call.
    Renderer::DrawFrame();
    EXPECT_EQ(bar->anchoredPosition(), (Vector2{0, -100}));
    bar->GetScreenCorners(q);
    EXPECT_NEAR(q[1].x, 440, 1e-3f);
    EXPECT_NEAR(q[1].y, 100, 1e-3f);
    // At full scale the bar covers y 100..200, so 150 lies on it and 50 falls in the gap above.
    EXPECT_TRUE(bar->ContainsScreenPoint({540, 150}));
    EXPECT_FALSE(bar->ContainsScreenPoint({540, 50}));
}

TEST_F(RectBehaviour, ScaleFactorMatchesWidthHeightOrABlend) {
    struct Row {
        float w, h, match, scale;
    };
    // A match of 0 takes the width ratio and 1 the height ratio. Halfway is the geometric mean,
    // not the average: for 1080 x 2340 the ratios 1 and 1.21875 blend to about 1.104, where an
    // average would give 1.109. The last row is twice as wide, yet stays at 1 because only its
    // height counts.
    const Row rows[] = {
        {1080, 1920, 0, 1}, {540, 960, 0, 0.5f}, {1080, 2340, 0, 1}, {1080, 2340, 1, 2340.0f / 1920},
        {1080, 2340, 0.5f, std::sqrt(2340.0f / 1920)}, {2160, 1920, 1, 1},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(Canvas::ScaleFor({1080, 1920}, r.match, r.w, r.h), r.scale, 1e-5f) << r.w << "x" << r.h;
}

}  // namespace
