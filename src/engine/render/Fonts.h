#pragma once
// Fonts: the text cache over SDL2_ttf (a documented singleton). It opens the DejaVu fonts
// at run time (regular and bold, at any pixel size), measures and wraps text for layout,
// and keeps glyph-run textures keyed by (text, size, style), rendered white so any colour
// is applied as a tint when drawn. World text (TextMesh) and the UI's rich text both draw
// through it. A missing font file is one error line; its text measures as empty and is
// not drawn.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace vex {

enum class FontStyle { Regular, Bold };
// Where a block of text sits against its anchor point or box (world text and interface text).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// One line of text rasterised white: its texture and pixel size.
struct TextRun {
    TextureId id = 0;
    int width = 0, height = 0;
};

class Fonts {
public:
    // True when the style's font file opens (the first failure is logged).
    static bool Available(FontStyle style = FontStyle::Regular);
    // Pixel size of one line of text (no line breaks); zero width when the font is missing.
    static Vector2 Measure(std::string_view text, int pixelSize, FontStyle style = FontStyle::Regular);
    // Distance between two baselines, and the height above the baseline.
    static int LineHeight(int pixelSize, FontStyle style = FontStyle::Regular);
    static int Ascent(int pixelSize, FontStyle style = FontStyle::Regular);
    // Splits text into lines no wider than maxWidth at spaces (a word longer than a line
    // stands alone) and at '\n'; maxWidth <= 0 breaks only at '\n'. The views point into text.
    static void Wrap(std::string_view text, int pixelSize, FontStyle style, float maxWidth,
                     std::vector<std::string_view>& lines);
    // The cached white glyph run for one line; nullptr for empty text or a missing font.
    static const TextRun* GetRun(RenderBackend& backend, std::string_view text, int pixelSize,
                                 FontStyle style = FontStyle::Regular);
    // Draws one line with its top-left corner at `topLeft` (screen pixels) in the colour.
    static bool DrawRun(RenderBackend& backend, std::string_view text, int pixelSize, FontStyle style,
                        Vector2 topLeft, Color color);

    // Uses these font files from now on (tests point them at missing files).
    static void SetFontFiles(std::string regular, std::string bold);
    // Ages the glyph-run cache; runs unused for a while are dropped when it grows large.
    static void EndFrame(RenderBackend& backend);
    static void ReleaseTextures(RenderBackend& backend);
    static int cachedRunCount();
    // Closes the fonts and forgets the runs (their textures must be released first).
    static void Reset();

    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace vex
