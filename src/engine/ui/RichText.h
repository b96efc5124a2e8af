#pragma once
// RichText: reads the markup of interface texts into styled runs. Known tags:
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (also quoted) ... </color>
//   <b> ... </b>, <i> ... </i>, <size=N> ... </size>
// Tags nest, each kind on its own stack, so "<b><color=red>x</b>y</color>" closes the bold
// at "</b>" and the colour at "</color>". A tag left open runs to the end of the text. Any
// tag that is not one of these (an unknown name, a bad colour, a closing tag with nothing
// open, a "<" without ">") is not markup: it is drawn as written. A line break ('\n') ends
// a run and is given as a run of its own. Colour names: black, blue, brown, cyan, darkblue,
// fuchsia, green, grey / gray, lightblue, lime, magenta, maroon, navy, olive, orange,
// purple, red, silver, teal, white, yellow (their usual web colours).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vex {

struct RichRun {
    std::string text;
    bool hasColor = false;  // false: the text's own colour
    Color color{};
    int size = 0;           // font size in canvas units
    bool bold = false;
    bool italic = false;
    bool lineBreak = false;  // a '\n' (text empty)

    Color ColorOr(Color base) const { return hasColor ? color : base; }
};

class RichText {
public:
    // Splits `text` into runs (adjacent runs of the same style are merged; no empty runs).
    // With richText off every '<' is plain text and only line breaks split.
    static void Parse(std::string_view text, int baseSize, bool baseBold, bool richText, std::vector<RichRun>& out);
    // A colour from "#RRGGBB", "#RRGGBBAA" or a name; false when it is neither.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace vex
