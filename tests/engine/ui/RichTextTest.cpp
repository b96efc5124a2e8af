// Rich-text markup: nested tags, colours by code and by name, sizes, bold, line breaks,
// and malformed tags that must come out as written.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

using namespace vex;

namespace {

// The colour a run falls back to when no colour tag applies to it.
constexpr Color kBase{0.5f, 0.5f, 0.5f, 1};
constexpr int kSize = 36;

// One expected run: its text ("\n" for a line break), colour, size and boldness.
struct Piece {
    std::string text;
    // The defaults describe unstyled text, so a case spells out only what its markup changes.
    Color color = kBase;
    int size = kSize;
    bool bold = false;
    // Compares text and style together; comparing whole vectors also checks the number and order
    // of runs, so text split into too many runs fails too.
    bool operator==(const Piece&) const = default;
};

// Lets gtest print both lists of runs readably when a case fails.
std::ostream& operator<<(std::ostream& os, const Piece& r) {
    return os << "{\"" << r.text << "\" rgba(" << r.color.r << "," << r.color.g << "," << r.color.b << ","
              << r.color.a << ") size " << r.size << (r.bold ? " bold" : "") << "}";
}

// Runs the parser from a base that is not bold and flattens each run into a Piece. A line-break
// run is recognised by its flag and shown as "\n", so its own text is not compared.
std::vector<Piece> Parse(const std::string& text, bool rich = true) {
    std::vector<RichRun> runs;
    RichText::Parse(text, kSize, false, rich, runs);
    std::vector<Piece> out;
    for (const RichRun& r : runs) out.push_back({r.lineBreak ? "\n" : r.text, r.ColorOr(kBase), r.size, r.bold});
    return out;
}

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
// The bytes are red, green, blue, alpha from the top, so the final ff means opaque.
constexpr Color kOrange = Color::FromRGBA32(0xffa500ff);
constexpr Color kGrey = Color::FromRGBA32(0x808080ff);

struct Case {
    const char* name;
    const char* input;
    std::vector<Piece> expected;
};

// Neighbouring text of equal style must join into one run, as "gg" does across two separate grey
// tags. In KindsCloseIndependently, </b> ends bold although the colour was opened later, so y
// stays red. In BracketInsideTagIsText the first bracket is given up as text and reading resumes
// at the second, so <b> still works and ">x" comes out bold.
const Case kCases[] = {
    {"Plain", "WAVE 3", {{"WAVE 3"}}},
    {"HexColour", "a<color=#FF0000>b</color>c", {{"a"}, {"b", kRed}, {"c"}}},
    {"HexColourWithAlpha", "<color=#00FF0080>x</color>", {{"x", Color::FromRGBA32(0x00ff0080)}}},
    {"LowerCaseHex", "<color=#ff0000>x</color>", {{"x", kRed}}},
    {"TransparentRest", "ab<color=#FFFFFF00>cd</color>", {{"ab"}, {"cd", Color{1, 1, 1, 0}}}},
    {"NestedColours", "<color=red>r<color=blue>b</color>r</color>", {{"r", kRed}, {"b", kBlue}, {"r", kRed}}},
    {"NamedColoursAnyCase", "<COLOR=Orange>o</COLOR><color=grey>g</color><color=gray>g</color>",
     {{"o", kOrange}, {"gg", kGrey}}},
    {"QuotedName", "<color=\"red\">q</color>", {{"q", kRed}}},
    {"BoldAndSize", "<b>bold<size=50>big</size></b>end", {{"bold", kBase, kSize, true}, {"big", kBase, 50, true}, {"end"}}},
    {"KindsCloseIndependently", "<b><color=red>x</b>y</color>z",
     {{"x", kRed, kSize, true}, {"y", kRed}, {"z"}}},
    {"OpenTagRunsToTheEnd", "<color=red>still red", {{"still red", kRed}}},
    {"LineBreaks", "one\ntwo\n", {{"one"}, {"\n"}, {"two"}, {"\n"}}},
    {"LineBreakKeepsTheStyle", "<color=red>a\nb</color>", {{"a", kRed}, {"\n", kRed}, {"b", kRed}}},
    {"BadHexIsText", "x<color=#zz0000>y", {{"x<color=#zz0000>y"}}},
    {"ShortHexIsText", "<color=#FFF>y", {{"<color=#FFF>y"}}},
    {"UnknownNameIsText", "<color=blurple>y</color>", {{"<color=blurple>y</color>"}}},
    {"UnknownTagIsText", "<u>x</u>", {{"<u>x</u>"}}},
    {"StrayClosingTagIsText", "</b>z", {{"</b>z"}}},
    {"UnclosedBracketIsText", "a<b", {{"a<b"}}},
    {"BracketInsideTagIsText", "<color=<b>>x", {{"<color=", kBase, kSize, false}, {">x", kBase, kSize, true}}},
    {"BadSizesAreText", "<size=abc>t<size=0>u", {{"<size=abc>t<size=0>u"}}},
    {"ClosingTagWithValueIsText", "<b>x</b=1>", {{"x</b=1>", kBase, kSize, true}}},
    {"EmptyTagsLeaveNoRun", "<b></b>", {}},
    {"MalformedNextToMarkup", "<color=red>a</color><color=#12>b",
     {{"a", kRed}, {"<color=#12>b"}}},
};

// Names the case in gtest's output instead of listing its fields.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, ProducesTheRuns) { EXPECT_EQ(Parse(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Markup, RichTextCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RichText, WithMarkupOffTagsAreTextButLineBreaksStillBreak) {
    // The rich flag governs tags only; splitting at newlines happens either way.
    EXPECT_EQ(Parse("<b>x</b>\ny", false), (std::vector<Piece>{{"<b>x</b>"}, {"\n"}, {"y"}}));
}

TEST(RichText, ABoldTextIsBoldThroughout) {
    std::vector<RichRun> runs;
    // Here the base is bold, and the run inside the colour tag must inherit that without any <b>.
    RichText::Parse("a<color=red>b</color>", kSize, true, true, runs);
    // Stops the test before the indexing below if the runs are not exactly two.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
}

TEST(RichText, DeepNestingBeyondTheStackIsTextNotACrash) {
    std::string s;
    // None of the 40 tags is closed, so the nesting only grows.
    for (int i = 0; i < 40; ++i) s += "<color=red>";
    s += "x";
    const std::vector<Piece> runs = Parse(s);
    // Calling back() on an empty vector is undefined, so this has to end the test first.
    ASSERT_FALSE(runs.empty());
    // Tags too deep to be applied come out as text and may share the last run with x, so only its
    // final character is checked; the colour still comes from the tags that did fit.
    EXPECT_EQ(runs.back().text.back(), 'x');
    EXPECT_EQ(runs.back().color, kRed);
}

}  // namespace
