// Interface text on the screen: wrapping at the rectangle's width, line breaks, the nine
// alignments, rich-text runs drawn in their own colours, invisible runs skipped, and the
// layout kept while only the colour changes.
#include <gtest/gtest.h>

#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace vex;

namespace {

// Builds one label per test on a fresh canvas and checks it either through its layout or through
// the draw records of a rendered frame. Expected text widths and line heights are measured with
// Fonts while the test runs, at the size 40 that MakeText sets, so no glyph widths are written
// down here. Some tests change the rectangle, wrapping, colour or text and ask for the layout
// again, which shows whether it follows the change.
class TextTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on with a null
        // canvas.
        ASSERT_TRUE(Fonts::Available()) << "the DejaVu fonts are part of the machine's setup";
        canvas = Canvas::Create("UICanvas");
    }
    // A text in a w x h rectangle centred on the canvas (screen x from 540 - w/2).
    Text* MakeText(const std::string& s, float w, float h, TextAnchor a = TextAnchor::UpperLeft) {
        RectTransform* rt = MakeRect("Label", canvas->transform(), {540, 960}, {w, h});
        Text* t = rt->gameObject()->AddComponent<Text>();
        t->SetFontSize(40);
        t->SetAlignment(a);
        t->SetText(s);
        return t;
    }
    static float Width(const std::string& s, int size = 40) { return Fonts::Measure(s, size).x; }
    static std::vector<DrawRecord> Frame() {
        Renderer::DrawFrame();
        return Null().draws();
    }
    Canvas* canvas = nullptr;
};

TEST_F(TextTest, WrapsBetweenWordsAtTheRectangleWidth) {
    const float both = Width("COIN PACK");
    // Five pixels too narrow for both words, so they fit only by breaking at the space; widened
    // below to five pixels spare, the same label must go back to one line.
    Text* t = MakeText("COIN PACK", both - 5, 200);
    const TextLayout& wrapped = t->layout();
    ASSERT_EQ(wrapped.lines().size(), 2u);
    EXPECT_NEAR(wrapped.lines()[0].width, Width("COIN"), 0.5f) << "the trailing space is not counted";
    EXPECT_NEAR(wrapped.lines()[1].width, Width("PACK"), 0.5f);
    EXPECT_NEAR(wrapped.height(), 2 * Fonts::LineHeight(40), 0.01f);

    t->rectTransform()->SetSizeDelta({both + 5, 200});
    EXPECT_EQ(t->layout().lines().size(), 1u);

    t->SetWrap(false);
    t->rectTransform()->SetSizeDelta({10, 200});
    EXPECT_EQ(t->layout().lines().size(), 1u);
    EXPECT_NEAR(t->preferredWidth(), both, 0.5f);
}

TEST_F(TextTest, LineBreaksAndAWordLongerThanTheLine) {
    // Four digits wide: the newline ends the first line, the eight digits have no space to break
    // at and overflow, and OK then starts a third line instead of joining them.
    Text* t = MakeText("WAVE\n12345678 OK", Width("1234"), 400);
    const auto& lines = t->layout().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].width, Width("WAVE"), 0.5f);
    EXPECT_NEAR(lines[1].width, Width("12345678"), 0.5f) << "a long word stands alone, spilling over";
    EXPECT_NEAR(lines[2].width, Width("OK"), 0.5f);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    // Rectangle: screen x 340..740, y 860..1060.
    struct Row {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Row rows[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2},
    };
    Text* t = MakeText("GO", 400, 200);
    const float w = Width("GO");
    const float h = static_cast<float>(Fonts::LineHeight(40));
    for (const Row& r : rows) {
        t->SetAlignment(r.anchor);
        const std::vector<DrawRecord> d = Frame();
        ASSERT_EQ(d.size(), 1u);
        // For a text 60 wide the three left edges would be 340, 540 - 30 = 510 and 740 - 60 = 680.
        const float left = r.column == 0 ? 340 : r.column == 1 ? 540 - w / 2 : 740 - w;
        const float top = r.row == 0 ? 860 : r.row == 1 ? 960 - h / 2 : 1060 - h;
        EXPECT_NEAR(d[0].bounds.x, left, 1.0f) << static_cast<int>(r.anchor);
        EXPECT_NEAR(d[0].bounds.y, top, 2.0f) << static_cast<int>(r.anchor);
    }
}

TEST_F(TextTest, RichRunsAreDrawnInTheirColoursAndInvisibleOnesAreSkipped) {
    Text* t = MakeText("A <color=#FF0000>B</color> <color=#FFFFFF00>hidden</color>", 1000, 200);
    t->SetColor({0, 0, 1, 1});
    t->gameObject()->AddComponent<Shadow>();
    const std::vector<DrawRecord> d = Frame();
    // Shadow pass, then the text: "A " in blue, "B" in red, " " in blue; the transparent
    // rest draws nothing, in either pass.
    ASSERT_EQ(d.size(), 6u);
    // Records 0 to 2 are the shadow's and 3 to 5 the text's, one per visible run; zero blue in
    // record 4 shows that a tag's colour replaces the label's blue rather than mixing with it.
    EXPECT_EQ(d[3].first.b, 255);
    EXPECT_EQ(d[4].first.r, 255);
    EXPECT_EQ(d[4].first.b, 0);
    EXPECT_EQ(d[0].first.r, 0);
    EXPECT_LT(d[4].bounds.x, d[5].bounds.x);
    EXPECT_GT(d[4].bounds.x, d[3].bounds.x) << "the runs follow each other on the line";
}

TEST_F(TextTest, ChangingOnlyTheColourKeepsTheLayout) {
    Text* t = MakeText("Not enough coin...", 300, 200);
    const TextLayout* before = &t->layout();
    // Width and line count are copied as plain values, so the checks below compare with the layout
    // as it was before the colour change, whatever layout() holds by then.
    const float width = before->lines()[0].width;
    const size_t lines = before->lines().size();
    t->SetColor({1, 0, 0, 0.5f});
    EXPECT_EQ(t->layout().lines().size(), lines);
    EXPECT_EQ(t->layout().lines()[0].width, width);
    t->SetText("Not enough coin... really not enough");
    EXPECT_GT(t->layout().lines().size(), lines);
}

}  // namespace
