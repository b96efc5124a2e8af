/*
 * Turns a label's string into styled runs, the runs into placed lines, and the lines into one
 * textured quad per piece. Two dirty flags drive this: a change the parser depends on marks the
 * runs, a change of wrapping or spacing marks only the layout, and fresh runs mark the layout in
 * turn. The work waits until a getter or Draw asks for it. Alignment and colour are read at draw
 * time, so changing them marks nothing.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vex {

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    runsDirty_ = true;
}

void Text::SetFontSize(int size) {
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    runsDirty_ = true;
}

void Text::SetFontStyle(FontStyle s) {
    if (s == fontStyle_) return;
    fontStyle_ = s;
    runsDirty_ = true;
}

void Text::SetSupportRichText(bool v) {
    if (v == richText_) return;
    richText_ = v;
    runsDirty_ = true;
}

void Text::SetWrap(bool v) {
    if (v == wrap_) return;
    wrap_ = v;
    layoutDirty_ = true;
}

void Text::SetLineSpacing(float v) {
    if (v == lineSpacing_) return;
    lineSpacing_ = v;
    layoutDirty_ = true;
}

const std::vector<RichRun>& Text::runs() {
    if (runsDirty_) {
        RichText::Parse(text_, fontSize_, fontStyle_ == FontStyle::Bold, richText_, runs_);
        runsDirty_ = false;
        // Pieces refer to runs by index and byte offset, so a layout made from the previous runs
        // must not outlive them.
        layoutDirty_ = true;
    }
    return runs_;
}

void Text::EnsureLayout(float width, float scale) {
    // Must come before the test below: parsing may set layoutDirty_. A wrap width of 0 tells Build
    // not to wrap.
    runs();
    if (!layoutDirty_ && width == layoutWidth_ && scale == layoutScale_) return;
    layout_.Build(runs_, wrap_ ? width : 0, scale, lineSpacing_, fontSize_, fontStyle_ == FontStyle::Bold);
    layoutWidth_ = width;
    layoutScale_ = scale;
    layoutDirty_ = false;
}

// Falls back to 1 without a RectTransform or canvas; Draw uses the scale of the canvas it is given
// instead.
static float CurrentScale(const Text& t) {
    const RectTransform* rt = t.gameObject()->GetComponent<RectTransform>();
    const Canvas* c = rt ? rt->canvas() : nullptr;
    return c ? c->scaleFactor() : 1.0f;
}

const TextLayout& Text::layout() {
    EnsureLayout(rectTransform()->rect().width, CurrentScale(*this));
    return layout_;
}

float Text::preferredWidth() {
    const float scale = CurrentScale(*this);
    // Builds into measure_ so that layout_ keeps its wrapped lines. If runs() parses here,
    // layoutDirty_ stays set and the next EnsureLayout still rebuilds.
    measure_.Build(runs(), 0, scale, lineSpacing_, fontSize_, fontStyle_ == FontStyle::Bold);
    return measure_.width();
}

float Text::preferredHeight() { return layout().height(); }

void Text::Draw(const GraphicDrawArgs& args) {
    if (text_.empty()) return;
    RectTransform* rt = rectTransform();
    const Rect r = rt->rect();
    const float scale = args.canvas->scaleFactor();
    EnsureLayout(r.width, scale);
    const int a = static_cast<int>(alignment_);
    const int column = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
    const float blockH = layout_.height();
    // Y grows upwards, so top is the block's upper edge. With r.y 0, height 100 and a middle row,
    // a block of 40 starts at 70, and one of 140 at 120, spilling 20 at both ends.
    const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + r.height - (r.height - blockH) * 0.5f : r.y + blockH;
    const Transform* t = transform();
    const auto& pieces = layout_.pieces();
    for (const TextLine& line : layout_.lines()) {
        const float x0 = column == 0 ? r.x : column == 1 ? r.x + (r.width - line.width) * 0.5f : r.x + r.width - line.width;
        const float baseline = top - line.top - line.ascent;
        for (int i = line.firstPiece; i < line.firstPiece + line.pieceCount; ++i) {
            const TextPiece& p = pieces[i];
            const RichRun& run = runs_[p.run];
            const Color c = args.Final(run.ColorOr(color_), tint_);
            if (c.a <= 0) continue;
            const std::string_view s(run.text.data() + p.start, static_cast<size_t>(p.length));
            const TextRun* glyphs = Fonts::GetRun(*args.backend, s, p.pixelSize, p.style);
            if (!glyphs) continue;
            const float left = x0 + p.x, pieceTop = baseline + p.ascent;
            // Glyph runs are sized in screen pixels; dividing by scale returns them to the canvas
            // units of x0 and baseline.
            const float w = glyphs->width / scale, h = glyphs->height / scale;
            const Vector2 q[4] = {args.ToScreen(t, {left, pieceTop}), args.ToScreen(t, {left + w, pieceTop}),
                                  args.ToScreen(t, {left + w, pieceTop - h}), args.ToScreen(t, {left, pieceTop - h})};
            args.backend->DrawQuad(glyphs->id, q, Rect{0, 0, 1, 1}, c);
        }
    }
}

}  // namespace vex
