/*
 * Checks text from measuring to drawing. Fonts measures and wraps strings and keeps rasterised
 * runs for reuse, and TextMesh places such a run in the world by its anchor. Expected widths are
 * measured with the font under test and not written as numbers, so the cases do not depend on one
 * font's shapes. The missing-font test swaps the font files and expects the same calls to give
 * empty results with a single log line.
 */
#include <cmath>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/TextMesh.h"

using namespace vex;
using rendertest::RenderTest;

namespace {

class Text : public RenderTest {};

TEST_F(Text, MeasuresGrowWithTextAndSize) {
    // Without a font, widths come back as 0 and the comparisons below would fail for a confusing
    // reason, so the test stops here instead.
    ASSERT_TRUE(Fonts::Available(FontStyle::Regular));
    ASSERT_TRUE(Fonts::Available(FontStyle::Bold));
    const Vector2 a = Fonts::Measure("WAVE 1", 40);
    const Vector2 b = Fonts::Measure("WAVE 10", 40);
    const Vector2 big = Fonts::Measure("WAVE 1", 80);
    EXPECT_GT(a.x, 0);
    EXPECT_GT(b.x, a.x);
    // Not exactly double, because glyph sizes may be rounded at each font size.
    EXPECT_NEAR(big.x / a.x, 2.0f, 0.15f);
    EXPECT_GT(Fonts::Measure("WAVE 1", 40, FontStyle::Bold).x, a.x);
    EXPECT_GE(Fonts::LineHeight(40), static_cast<int>(a.y) - 1);
    EXPECT_EQ(Fonts::Measure("", 40).x, 0);
}

TEST_F(Text, WrapsAtSpacesWithinTheWidth) {
    const int size = 30;
    // The width of the whole text "aaa bbb" and not of one space. With one pixel added, two words
    // fit on a line and a third does not.
    const float space = Fonts::Measure("aaa bbb", size).x;
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", space + 1, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 0, {"aaa bbb ccc"}},                                 // no width: no wrapping
        {"aaa\nbbb ccc", space + 1, {"aaa", "bbb ccc"}},
        {"aaaaaaaaaaaaaaaaaaaa b", space, {"aaaaaaaaaaaaaaaaaaaa", "b"}},  // a long word stands alone
        {"aaa  bbb", Fonts::Measure("aaa", size).x + 1, {"aaa", "bbb"}},
        {"one\n\ntwo", 1000, {"one", "", "two"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> lines;
        Fonts::Wrap(c.text, size, FontStyle::Regular, c.width, lines);
        // The wrapped lines are views that own no characters; they are copied into strings to
        // compare with the expected list.
        std::vector<std::string> got(lines.begin(), lines.end());
        EXPECT_EQ(got, c.lines) << c.text;
        if (c.width > 0) {
            for (auto l : lines) {
                // A line without a space may be a single word wider than the limit, which is
                // allowed to stick out. Only lines that could have been broken are held to the
                // width.
                if (l.find(' ') != std::string_view::npos) {
                    EXPECT_LE(Fonts::Measure(l, size).x, c.width) << l;
                }
            }
        }
    }
}

TEST_F(Text, GlyphRunsAreCachedByTextSizeAndStyle) {
    RenderBackend& b = *Renderer::backend();
    const TextRun* r1 = Fonts::GetRun(b, "12", 32);
    ASSERT_NE(r1, nullptr);
    // Only the id is kept, so the comparisons do not depend on r1 staying valid while later calls
    // add runs.
    const TextureId id = r1->id;
    EXPECT_EQ(Fonts::GetRun(b, "12", 32)->id, id);
    EXPECT_NE(Fonts::GetRun(b, "12", 33)->id, id);
    EXPECT_NE(Fonts::GetRun(b, "12", 32, FontStyle::Bold)->id, id);
    // Three keys were asked for: size 32, size 33 and bold 32. The repeated request added none.
    EXPECT_EQ(Fonts::cachedRunCount(), 3);
    EXPECT_EQ(Fonts::GetRun(b, "", 32), nullptr);
    // The run's size is the measured size.
    EXPECT_EQ(Fonts::GetRun(b, "12", 32)->width, static_cast<int>(Fonts::Measure("12", 32).x));
}

TEST_F(Text, MissingFontIsOneErrorAndNoText) {
    Fonts::SetFontFiles("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
    EXPECT_FALSE(Fonts::Available());
    EXPECT_EQ(Fonts::Measure("hello", 20).x, 0);
    EXPECT_EQ(Fonts::GetRun(*Renderer::backend(), "hello", 20), nullptr);
    EXPECT_FALSE(Fonts::DrawRun(*Renderer::backend(), "hello", 20, FontStyle::Regular, {0, 0}, Color::White()));
    // Four calls have needed the font by now, yet the failure is logged once.
    EXPECT_EQ(Log::Count("/nonexistent/Regular.ttf"), 1);

    MakeCamera();
    auto* label = GameObject::Create("TowerLevel")->AddComponent<TextMesh>();
    label->SetText("3");
    Renderer::DrawFrame();
    EXPECT_TRUE(Null().draws().empty());
    // Drawing a label needs the font again and must not add a line, or a missing font would fill
    // the log frame after frame.
    EXPECT_EQ(Log::Count("/nonexistent/Regular.ttf"), 1);
    Fonts::Reset();
}

TEST_F(Text, TextMeshIsPlacedByItsAnchorAtItsWorldSize) {
    Camera* cam = MakeCamera();
    auto* go = GameObject::Create("TowerLevel");
    go->transform()->SetPosition({1, 1, 0});
    auto* label = go->AddComponent<TextMesh>();
    label->SetText("12");
    // 50 x 0.1 gives 5, and a tenth of that is the 0.5 world units named below; at 192 pixels per
    // unit this makes 96 pixels.
    label->SetFontSize(50);
    label->SetCharacterSize(0.1f);  // a font size of 0.5 world units = 96 screen pixels
    label->SetColor({1, 0.5f, 0, 1});
    // One unit right of and above the screen's centre: 540 + 192 = 732 and 960 - 192 = 768.
    const Vector3 origin = cam->WorldToScreenPoint({1, 1, 0});
    struct Case {
        TextAnchor anchor;
        float fx, fy;  // where the origin sits in the block, as fractions of its size
    } cases[] = {{TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::UpperLeft, 0, 0}, {TextAnchor::LowerRight, 1, 1}};
    // The same label is drawn each time, so a changed anchor has to take effect on the next frame
    // and leave no second draw behind.
    for (auto& c : cases) {
        label->SetAnchor(c.anchor);
        Renderer::DrawFrame();
        ASSERT_EQ(Null().draws().size(), 1u);
        const DrawRecord& d = Null().draws()[0];
        EXPECT_EQ(d.first.g, 128);
        // Drawn at exactly the size rasterised for 96 pixels, on whole pixels.
        EXPECT_FLOAT_EQ(d.bounds.height, Fonts::Measure("12", 96).y);
        EXPECT_FLOAT_EQ(d.bounds.width, Fonts::Measure("12", 96).x);
        EXPECT_FLOAT_EQ(d.bounds.x, std::round(d.bounds.x));
        // The anchor point is rebuilt from the drawn block: for MiddleCenter it is half the width
        // in from the left edge. The tolerance covers the shift to whole pixels.
        EXPECT_NEAR(origin.x, d.bounds.x + d.bounds.width * c.fx, 2) << static_cast<int>(c.anchor);
        EXPECT_NEAR(origin.y, d.bounds.y + d.bounds.height * c.fy, 3) << static_cast<int>(c.anchor);
    }
    // LocalSize is in world units, so the line height at 96 pixels is divided by the 192 pixels
    // per unit.
    EXPECT_NEAR(label->LocalSize().y, Fonts::LineHeight(96) / 192.0f, 0.01f);
}

}  // namespace
