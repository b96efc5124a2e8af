#pragma once
// Text: a label of the interface (counters, captions, the tutorial's typewriter lines).
// It lays its text out inside its rectangle: font size in canvas units, bold or regular,
// one of nine alignments, wrapped at the rectangle's width or not, with rich-text markup
// (see RichText) unless richText is off. Text that does not fit spills over the rectangle
// rather than being cut. The layout is rebuilt only when the text, its style, the width or
// the screen scale changes, so a text whose colour is animated costs no new layout.
#include <string>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace vex {

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v);
    // Wrap at the rectangle's width (true) or break only at line breaks.
    bool wrap() const { return wrap_; }
    void SetWrap(bool v);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v);

    // The runs the markup produced.
    const std::vector<RichRun>& runs();
    // The layout for the current rectangle and screen.
    const TextLayout& layout();
    // Size the text needs, in canvas units (width unwrapped).
    float preferredWidth();
    float preferredHeight();

    void Draw(const GraphicDrawArgs& args) override;

private:
    void EnsureLayout(float width, float scale);

    std::string text_;
    int fontSize_ = 36;
    FontStyle fontStyle_ = FontStyle::Regular;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool wrap_ = true;
    float lineSpacing_ = 1;

    std::vector<RichRun> runs_;
    TextLayout layout_;
    bool runsDirty_ = true;
    bool layoutDirty_ = true;
    float layoutWidth_ = -1;
    float layoutScale_ = -1;
    TextLayout measure_;  // unwrapped, for preferredWidth
};

}  // namespace vex
