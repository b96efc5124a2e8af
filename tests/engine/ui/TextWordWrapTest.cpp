// Wrapping keeps a word whole when its letters change colour part-way (the tutorial's
// typewriter writes a line as coloured letters followed by the invisible rest of the line).
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace vex;

namespace {

// Checks which characters land on each line when a word is cut into differently coloured runs.
// MakeText builds a label of a given width, Lines turns its layout back into one string per line,
// and the tests compare those strings with the expected breaks, so a break at a colour change
// shows up as a split word.
class TextWordWrapTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Fonts::Available()) << "the DejaVu fonts are part of the machine's setup";
        canvas = Canvas::Create("UICanvas");
    }
    Text* MakeText(const std::string& s, float w) {
        RectTransform* rt = MakeRect("Label", canvas->transform(), {540, 960}, {w, 400});
        Text* t = rt->gameObject()->AddComponent<Text>();
        t->SetFontSize(40);
        t->SetText(s);
        return t;
    }
    static float Width(const std::string& s) { return Fonts::Measure(s, 40).x; }
    // The characters of each line, in order.
    static std::vector<std::string> Lines(Text* t) {
        std::vector<std::string> out;
        const TextLayout& layout = t->layout();
        for (const TextLine& line : layout.lines()) {
            std::string s;
            // A line owns a consecutive range of pieces, and each piece is a slice of one run, so
            // a word in three colours needs at least three of them: "t", "o" and "wer." join to
            // "tower.".
            for (int i = line.firstPiece; i < line.firstPiece + line.pieceCount; ++i) {
                const TextPiece& p = layout.pieces()[i];
                s += t->runs()[p.run].text.substr(p.start, p.length);
            }
            out.push_back(s);
        }
        return out;
    }
    Canvas* canvas = nullptr;
};

TEST_F(TextWordWrapTest, AWordSplitBetweenColoursMovesToTheNextLineWhole) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // The first case's opening run fits with four pixels to spare, so wrapping run by run would
    // leave "to" behind on the first line.
    const float width = Width("choose a to") + 4;  // "choose a tower." does not fit
    const Case cases[] = {
        {"choose a to<color=#FFFFFF00>wer.</color>", {"choose a ", "tower."}},
        {"choose a t<color=#FF000080>o</color><color=#FFFFFF00>wer.</color>", {"choose a ", "tower."}},
        {"choose <color=#FF0000>a to</color>wer.", {"choose a ", "tower."}},
        {"choose a tower.", {"choose a ", "tower."}},
        {"choose a <color=#FFFFFF00>tower.</color>", {"choose a ", "tower."}},
    };
    for (const Case& c : cases) {
        Text* t = MakeText(c.text, width);
        EXPECT_EQ(Lines(t), c.lines) << c.text;
        const TextLayout& layout = t->layout();
        // Ends the test before back() could be called on an empty list; the check above does not
        // stop it.
        ASSERT_EQ(layout.lines().size(), c.lines.size());
        EXPECT_NEAR(layout.lines().back().width, Width("tower."), 0.5f) << c.text;
        t->gameObject()->SetActive(false);
    }
}

TEST_F(TextWordWrapTest, AColouredWordWiderThanTheLineStillStandsAlone) {
    // Room for only the first five letters of "longword", yet it may not break where the red
    // begins.
    Text* t = MakeText("ab long<color=#FF0000>word</color>", Width("longw"));
    EXPECT_EQ(Lines(t), (std::vector<std::string>{"ab ", "longword"}));
}

}  // namespace
