// The geometry of filled images: horizontal strips and radial pies at fill amounts 0,
// 0.25, 0.5 and 1, from each side, both ways round; and a filled image on the screen.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/ui/ImageGeometry.h"
#include "UiFixture.h"

using namespace vex;

namespace {

struct Shape {
    float area = 0;
    Vector2 centroid{};
    int vertices = 0;
};

// Area and centroid of a triangle list in the unit square.
Shape Measure(const Vector2* v, int n) {
    Shape s;
    s.vertices = n;
    Vector2 weighted{};
    for (int i = 0; i + 2 < n; i += 3) {
        const float a = std::fabs(Vector2::Cross(v[i + 1] - v[i], v[i + 2] - v[i])) * 0.5f;
        s.area += a;
        weighted += (v[i] + v[i + 1] + v[i + 2]) * (a / 3.0f);
    }
    if (s.area > 0) s.centroid = weighted / s.area;
    return s;
}

enum class Method { Horizontal, Radial };

struct FillCase {
    const char* name;
    Method method;
    int origin;  // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    bool clockwise;
    float amount;
    float area;
    Vector2 centroid;  // ignored when the area is 0
};

// A quarter of a pie from a side's midpoint covers the quadrant of the square between that
// side and the next one it turns to, so its centroid is that quadrant's centre.
constexpr float kQ = 0.25f;  // near the lower or left side
constexpr float kF = 0.75f;  // near the upper or right side

const FillCase kCases[] = {
    {"HorizontalNothing", Method::Horizontal, 0, true, 0, 0, {}},
    {"HorizontalQuarterFromLeft", Method::Horizontal, 0, true, 0.25f, 0.25f, {0.125f, 0.5f}},
    {"HorizontalHalfFromLeft", Method::Horizontal, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
    {"HorizontalFull", Method::Horizontal, 0, true, 1, 1, {0.5f, 0.5f}},
    {"HorizontalQuarterFromRight", Method::Horizontal, 1, true, 0.25f, 0.25f, {0.875f, 0.5f}},
    {"HorizontalHalfFromRight", Method::Horizontal, 1, true, 0.5f, 0.5f, {0.75f, 0.5f}},
    {"RadialNothing", Method::Radial, 0, true, 0, 0, {}},
    // From the bottom, clockwise on the screen: toward the left side first.
    {"RadialBottomClockwiseQuarter", Method::Radial, 0, true, 0.25f, 0.25f, {kQ, kQ}},
    {"RadialBottomClockwiseHalf", Method::Radial, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
    {"RadialBottomCounterQuarter", Method::Radial, 0, false, 0.25f, 0.25f, {kF, kQ}},
    {"RadialBottomCounterHalf", Method::Radial, 0, false, 0.5f, 0.5f, {0.75f, 0.5f}},
    {"RadialTopClockwiseQuarter", Method::Radial, 2, true, 0.25f, 0.25f, {kF, kF}},
    {"RadialRightClockwiseQuarter", Method::Radial, 1, true, 0.25f, 0.25f, {kF, kQ}},
    {"RadialLeftClockwiseHalf", Method::Radial, 3, true, 0.5f, 0.5f, {0.5f, 0.75f}},
    {"RadialFull", Method::Radial, 0, true, 1, 1, {0.5f, 0.5f}},
    {"RadialFullCounter", Method::Radial, 2, false, 1, 1, {0.5f, 0.5f}},
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillCases, CoversTheExpectedPart) {
    const FillCase& c = GetParam();
    Vector2 v[ImageGeometry::kMaxFillVertices];
    const int n = c.method == Method::Horizontal ? ImageGeometry::HorizontalFill(c.amount, c.origin == 1, v)
                                                 : ImageGeometry::RadialFill360(c.amount, c.origin, c.clockwise, v);
    const Shape s = Measure(v, n);
    EXPECT_NEAR(s.area, c.area, 1e-4f);
    if (c.area == 0) {
        EXPECT_EQ(n, 0);
        return;
    }
    EXPECT_NEAR(s.centroid.x, c.centroid.x, 1e-3f);
    EXPECT_NEAR(s.centroid.y, c.centroid.y, 1e-3f);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(v[i].x, -1e-5f);
        EXPECT_LE(v[i].x, 1 + 1e-5f);
        EXPECT_GE(v[i].y, -1e-5f);
        EXPECT_LE(v[i].y, 1 + 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Fills, FillCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(ImageGeometry, ARadialFillGrowsSteadilyWithTheAmount) {
    // The pie's area is not proportional to the angle in a square, but it must only grow.
    float last = 0;
    for (int i = 1; i <= 40; ++i) {
        Vector2 v[ImageGeometry::kMaxFillVertices];
        const float area = Measure(v, ImageGeometry::RadialFill360(i / 40.0f, 1, false, v)).area;
        EXPECT_GT(area, last) << "amount " << i / 40.0f;
        last = area;
    }
    EXPECT_NEAR(last, 1, 1e-4f);
}

TEST(ImageGeometry, PreserveAspectFitsInsideAndFollowsThePivot) {
    // A 2:1 picture in a 100 x 100 rectangle: full width, half height, placed by the pivot.
    const Rect r{-50, -50, 100, 100};
    EXPECT_EQ(ImageGeometry::PreserveAspect(r, {0.5f, 0.5f}, 2), (Rect{-50, -25, 100, 50}));
    EXPECT_EQ(ImageGeometry::PreserveAspect(r, {0.5f, 0}, 2), (Rect{-50, -50, 100, 50}));
    // A 1:4 picture: full height, a quarter of the width.
    EXPECT_EQ(ImageGeometry::PreserveAspect(r, {1, 0.5f}, 0.25f), (Rect{25, -50, 25, 100}));
}

class FilledImageDraw : public vextest::UiTest {};

TEST_F(FilledImageDraw, OnlyTheUncoveredPartReachesTheScreen) {
    Canvas* canvas = Canvas::Create("Canvas");
    // 200 x 200 centred on canvas (540, 960): screen x 440..640, y 860..1060.
    Image* img = MakeImage("Ring", canvas->transform(), {540, 960}, {200, 200}, Color{0, 1, 0, 1});
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Radial360);
    img->SetFillOrigin(Image::Origin360::Bottom);
    img->SetFillClockwise(true);
    img->SetFillAmount(0.25f);

    Renderer::DrawFrame();
    ASSERT_EQ(Null().draws().size(), 1u);
    const DrawRecord& d = Null().draws()[0];
    EXPECT_EQ(d.triangleCount, 2);
    // Clockwise from the bottom on the screen is the lower-left quarter: x 440..540, y 960..1060.
    EXPECT_NEAR(d.bounds.x, 440, 0.01f);
    EXPECT_NEAR(d.bounds.y, 960, 0.01f);
    EXPECT_NEAR(d.bounds.width, 100, 0.01f);
    EXPECT_NEAR(d.bounds.height, 100, 0.01f);

    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillOrigin(Image::OriginHorizontal::Right);
    img->SetFillAmount(0.5f);
    Renderer::DrawFrame();
    ASSERT_EQ(Null().draws().size(), 1u);
    EXPECT_EQ(Null().draws()[0].bounds, (Rect{540, 860, 100, 200}));

    img->SetFillAmount(0);
    Renderer::DrawFrame();
    EXPECT_TRUE(Null().draws().empty());
}

}  // namespace
