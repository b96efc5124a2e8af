#include "engine/ui/TextLayout.h"

#include <cmath>
#include <string_view>

namespace vex {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t'; }
}  // namespace

int TextLayout::PixelSize(int size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

void TextLayout::EndLine(float fallbackHeight, float fallbackAscent) {
    TextLine line;
    line.firstPiece = lineStart_;
    line.pieceCount = static_cast<int>(pieces_.size()) - lineStart_;
    line.top = height_;
    line.height = fallbackHeight;
    line.ascent = fallbackAscent;
    if (line.pieceCount > 0) {
        line.height = 0;
        line.ascent = 0;
    }
    lines_.push_back(line);
    lineStart_ = static_cast<int>(pieces_.size());
    x_ = 0;
}

void TextLayout::Build(const std::vector<RichRun>& runs, float maxWidth, float scale, float lineSpacing, int baseSize,
                       bool baseBold) {
    lines_.clear();
    pieces_.clear();
    width_ = height_ = 0;
    x_ = 0;
    lineStart_ = 0;
    if (scale <= 0) scale = 1;
    const bool wrap = maxWidth > 0;
    const float slack = 0.01f;

    auto metrics = [&](int size, FontStyle style, float& h, float& a) {
        const int px = PixelSize(size, scale);
        h = Fonts::LineHeight(px, style) / scale * lineSpacing;
        a = Fonts::Ascent(px, style) / scale;
    };
    auto measure = [&](std::string_view s, int px, FontStyle style) { return Fonts::Measure(s, px, style).x / scale; };
    // Finishes the line: its height, ascent and width from its pieces.
    auto finish = [&](float fallbackSize, bool fallbackBold) {
        float fh, fa;
        metrics(static_cast<int>(fallbackSize), fallbackBold ? FontStyle::Bold : FontStyle::Regular, fh, fa);
        EndLine(fh, fa);
        TextLine& line = lines_.back();
        for (int i = line.firstPiece; i < line.firstPiece + line.pieceCount; ++i) {
            const TextPiece& p = pieces_[i];
            const RichRun& run = runs[p.run];
            float h, a;
            metrics(run.size, p.style, h, a);
            line.height = std::max(line.height, h);
            line.ascent = std::max(line.ascent, a);
        }
        if (line.pieceCount > 0) {
            // Width up to the end of the last piece's last non-space character.
            const TextPiece& last = pieces_[line.firstPiece + line.pieceCount - 1];
            std::string_view s(runs[last.run].text.data() + last.start, static_cast<size_t>(last.length));
            size_t end = s.size();
            while (end > 0 && IsSpace(s[end - 1])) --end;
            line.width = last.x + (end == s.size() ? last.width : measure(s.substr(0, end), last.pixelSize, last.style));
        }
        height_ += line.height;
        width_ = std::max(width_, line.width);
    };

    int lastSize = baseSize;
    bool lastBold = baseBold;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const RichRun& run = runs[r];
        lastSize = run.size;
        lastBold = run.bold;
        if (run.lineBreak) {
            finish(static_cast<float>(run.size), run.bold);
            continue;
        }
        const FontStyle style = run.bold ? FontStyle::Bold : FontStyle::Regular;
        const int px = PixelSize(run.size, scale);
        const std::string_view text = run.text;
        size_t pos = 0;
        while (pos < text.size()) {
            // A token: a word and the spaces after it.
            size_t wordEnd = pos;
            while (wordEnd < text.size() && !IsSpace(text[wordEnd])) ++wordEnd;
            size_t tokenEnd = wordEnd;
            while (tokenEnd < text.size() && IsSpace(text[tokenEnd])) ++tokenEnd;
            const bool lineHasContent = static_cast<int>(pieces_.size()) > lineStart_;
            // Extending the line's last piece (same run, contiguous) measures the whole stretch.
            TextPiece* last = lineHasContent ? &pieces_.back() : nullptr;
            const bool extend = last && last->run == r && last->start + last->length == static_cast<int>(pos);
            if (wrap && lineHasContent) {
                float wordRight;
                if (extend) {
                    std::string_view s(text.data() + last->start, wordEnd - static_cast<size_t>(last->start));
                    wordRight = last->x + measure(s, px, style);
                } else {
                    wordRight = x_ + measure(text.substr(pos, wordEnd - pos), px, style);
                }
                if (wordRight > maxWidth + slack) {
                    finish(static_cast<float>(run.size), run.bold);
                    continue;  // the same token starts the next line
                }
            }
            if (extend) {
                last->length = static_cast<int>(tokenEnd) - last->start;
                last->width = measure(std::string_view(text.data() + last->start, static_cast<size_t>(last->length)), px, style);
                x_ = last->x + last->width;
            } else {
                TextPiece p;
                p.run = r;
                p.start = static_cast<int>(pos);
                p.length = static_cast<int>(tokenEnd - pos);
                p.x = x_;
                p.width = measure(text.substr(pos, tokenEnd - pos), px, style);
                p.ascent = Fonts::Ascent(px, style) / scale;
                p.pixelSize = px;
                p.style = style;
                pieces_.push_back(p);
                x_ += p.width;
            }
            pos = tokenEnd;
        }
    }
    if (!runs.empty() && (static_cast<int>(pieces_.size()) > lineStart_ || lines_.empty() || runs.back().lineBreak))
        finish(static_cast<float>(lastSize), lastBold);
}

}  // namespace vex
