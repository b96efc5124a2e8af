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

// Takes from the end of the line being built the pieces that hold the start of an unfinished
// word (after the line's last space) into `carried`, splitting the piece with that space.
// True unless the word fills the whole line (it then stands alone and the line is left as it
// is); a line that ends with a space carries nothing.
bool TextLayout::CarryWordStart(const std::vector<RichRun>& runs, std::vector<TextPiece>& carried,
                                const std::function<float(std::string_view, int, FontStyle)>& measure) {
    carried.clear();
    const int end = static_cast<int>(pieces_.size());
    for (int i = end - 1; i >= lineStart_; --i) {
        TextPiece& p = pieces_[i];
        const std::string_view s(runs[p.run].text.data() + p.start, static_cast<size_t>(p.length));
        size_t space = s.size();
        while (space > 0 && !IsSpace(s[space - 1])) --space;
        if (i == end - 1 && space == s.size()) return true;  // the line ends between words
        if (space == 0) continue;                       // the whole piece belongs to the word
        // Split: the head (up to its last space) stays, the tail starts the word.
        TextPiece tail = p;
        tail.start = p.start + static_cast<int>(space);
        tail.length = p.length - static_cast<int>(space);
        tail.width = measure(s.substr(space), p.pixelSize, p.style);
        p.length = static_cast<int>(space);
        p.width = measure(s.substr(0, space), p.pixelSize, p.style);
        carried.push_back(tail);
        carried.insert(carried.end(), pieces_.begin() + i + 1, pieces_.end());
        pieces_.resize(static_cast<size_t>(i + 1));
        x_ = p.x + p.width;
        return true;
    }
    return false;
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
    const std::function<float(std::string_view, int, FontStyle)> measure = [scale](std::string_view s, int px,
                                                                                   FontStyle style) {
        return Fonts::Measure(s, px, style).x / scale;
    };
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
                // A word whose first letters stand in earlier runs (a colour change inside
                // the word) moves to the next line whole, or, filling the line alone, stays.
                std::vector<TextPiece> carried;
                const bool overflows = wordRight > maxWidth + slack;
                const bool wordFillsLine =
                    overflows && pos == 0 && !extend && !CarryWordStart(runs, carried, measure);
                if (overflows && !wordFillsLine) {
                    finish(static_cast<float>(run.size), run.bold);
                    for (TextPiece& c : carried) {
                        c.x = x_;
                        x_ += c.width;
                        pieces_.push_back(c);
                    }
                    continue;  // the same token follows on the next line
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
