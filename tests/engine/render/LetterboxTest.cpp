// Where the portrait game sits in windows of every shape: phone shapes filled whole, wider
// windows with bars at the sides, very tall ones with bars above and below, always centred.
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using vex::Letterbox;
using vex::RectInt;

TEST(Letterbox, EachWindowShapeGetsACentredPortraitRectangle) {
    struct Case {
        int w, h;
        RectInt expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},        // 9:16, filled
        {1080, 2340, {0, 0, 1080, 2340}},    // 9:19.5, filled
        {600, 900, {47, 0, 506, 900}},       // wider than 9:16: bars at the sides
        {960, 540, {328, 0, 304, 540}},      // landscape: a phone in the middle
        {1920, 1080, {656, 0, 608, 1080}},   // a monitor in fullscreen
        {400, 1400, {0, 233, 400, 933}},     // taller than 9:21: bars above and below
        {1, 1, {0, 0, 1, 1}},
        {0, -5, {0, 0, 1, 1}},               // nonsense sizes still give a drawable rectangle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const RectInt r = Letterbox::Fit(c.w, c.h);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(Letterbox, TheRectangleStaysInsideTheWindowAndWithinThePhoneShapes) {
    for (int w = 64; w <= 4000; w += 97)
        for (int h = 64; h <= 4000; h += 89) {
            const RectInt r = Letterbox::Fit(w, h);
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(r.x + r.w, w);
            ASSERT_LE(r.y + r.h, h);
            // Centred to the pixel, and one side always touches the window's edges.
            ASSERT_LE(std::abs((w - r.w) - 2 * r.x), 1);
            ASSERT_LE(std::abs((h - r.h) - 2 * r.y), 1);
            ASSERT_TRUE(r.w == w || r.h == h) << w << "x" << h;
            const float aspect = static_cast<float>(r.w) / static_cast<float>(r.h);
            ASSERT_LE(aspect, Letterbox::kWidest + 1.0f / static_cast<float>(r.h)) << w << "x" << h;
            ASSERT_GE(aspect, Letterbox::kNarrowest - 1.0f / static_cast<float>(r.h)) << w << "x" << h;
        }
}
