#pragma once
// TextLayout: places the styled runs of a Text into lines: breaks at line breaks and,
// when a width is given, between words (a word wider than the line stands alone; a word
// whose letters change style or colour part-way is still one word). Widths
// are measured with the real font at the pixel size the text is drawn at, then expressed
// in canvas units. Each line is a list of pieces (a stretch of one run), ready to draw;
// the buffers are kept between builds.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/ui/RichText.h"

namespace vex {

struct TextPiece {
    int run = 0;        // index into the runs
    int start = 0;      // byte range of the run's text
    int length = 0;
    float x = 0;        // from the line's left edge, canvas units
    float width = 0;
    float ascent = 0;   // height above the baseline
    int pixelSize = 0;  // font pixel size drawn
    FontStyle style = FontStyle::Regular;
};

struct TextLine {
    int firstPiece = 0;
    int pieceCount = 0;
    float width = 0;   // without trailing spaces
    float height = 0;  // baseline to baseline (with the line spacing)
    float ascent = 0;
    float top = 0;     // distance from the block's top down to the line's top
};

class TextLayout {
public:
    // maxWidth <= 0: no wrapping. scale: screen pixels per canvas unit.
    void Build(const std::vector<RichRun>& runs, float maxWidth, float scale, float lineSpacing, int baseSize,
               bool baseBold);

    const std::vector<TextLine>& lines() const { return lines_; }
    const std::vector<TextPiece>& pieces() const { return pieces_; }
    // The widest line and the sum of the line heights, in canvas units.
    float width() const { return width_; }
    float height() const { return height_; }

    static int PixelSize(int size, float scale);

private:
    void EndLine(float fallbackHeight, float fallbackAscent);
    bool CarryWordStart(const std::vector<RichRun>& runs, std::vector<TextPiece>& carried,
                        const std::function<float(std::string_view, int, FontStyle)>& measure);
    std::vector<TextLine> lines_;
    std::vector<TextPiece> pieces_;
    float width_ = 0, height_ = 0;
    // Line being built.
    float x_ = 0;
    int lineStart_ = 0;
};

}  // namespace vex
