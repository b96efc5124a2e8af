/*
 * Turns marked-up text into styled runs in one pass from left to right. Parse holds the open tags
 * in a Styles value and, at each '<' when markup is on, lets ReadTag try to change it; a result of
 * 0 leaves the characters as plain text. Plain text is only marked by its start index until a tag,
 * a line break or the end is reached, and is then appended in the style that applied to it.
 * ParseColor resolves the colour values and can also be called alone.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace vex {
namespace {

// Colours are packed as 0xRRGGBBAA, the same layout ParseColor builds from hex digits.
struct NamedColor {
    const char* name;
    uint32_t rgba;
};
constexpr NamedColor kNames[] = {
    {"black", 0x000000ff},   {"blue", 0x0000ffff},     {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},
    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},  {"green", 0x008000ff},   {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},    {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},  {"navy", 0x000080ff},     {"olive", 0x808000ff},   {"orange", 0xffa500ff},
    {"purple", 0x800080ff},  {"red", 0xff0000ff},      {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from serving as both its opening and closing mark.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Color, Bold, Italic, Size };

// The style stacks while parsing; fixed depth so parsing a long text allocates only its runs.
struct Styles {
    // A 33rd nested colour or size is refused and so appears as text; bold and italic are mere
    // counters without this limit. Only entries below the matching depth are in use.
    static constexpr int kDepth = 32;
    Color colors[kDepth];
    int colorDepth = 0;
    int sizes[kDepth];
    int sizeDepth = 0;
    int boldDepth = 0;
    int italicDepth = 0;
};

// Tries to read a tag at text[0] == '<'; on success applies it and returns its length.
size_t ReadTag(std::string_view text, Styles& st) {
    const size_t close = text.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view body = text.substr(1, close - 1);
    // In "a < b <b>", the first '<' finds the '>' of the real tag. Refusing it lets Parse go on
    // and read "<b>" by itself.
    if (body.find('<') != std::string_view::npos) return 0;
    const bool closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, value;
    if (const size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = Unquote(body.substr(eq + 1));
    }
    // Every refusal from here on returns before st is changed, because Parse goes on using st
    // after a 0.
    TagKind kind;
    if (EqualNoCase(name, "color")) kind = TagKind::Color;
    else if (EqualNoCase(name, "b")) kind = TagKind::Bold;
    else if (EqualNoCase(name, "i")) kind = TagKind::Italic;
    else if (EqualNoCase(name, "size")) kind = TagKind::Size;
    else return 0;

    if (closing) {
        // The sizes differ only when an '=' was found.
        if (body.size() != name.size()) return 0;  // "</color=red>" is not a tag
        switch (kind) {
            case TagKind::Color: if (st.colorDepth == 0) return 0; --st.colorDepth; break;
            case TagKind::Bold: if (st.boldDepth == 0) return 0; --st.boldDepth; break;
            case TagKind::Italic: if (st.italicDepth == 0) return 0; --st.italicDepth; break;
            case TagKind::Size: if (st.sizeDepth == 0) return 0; --st.sizeDepth; break;
        }
        // Counts from '<' through '>': for "</b>" the '>' is at index 3 and the length is 4.
        return close + 1;
    }
    switch (kind) {
        case TagKind::Color: {
            Color c;
            if (!RichText::ParseColor(value, c) || st.colorDepth == Styles::kDepth) return 0;
            st.colors[st.colorDepth++] = c;
            break;
        }
        case TagKind::Bold:
        case TagKind::Italic:
            if (body.size() != name.size()) return 0;  // "<b=1>"
            ++(kind == TagKind::Bold ? st.boldDepth : st.italicDepth);
            break;
        case TagKind::Size: {
            // Four digits cap the size at 9999, so the sum below cannot overflow; an empty value
            // covers a bare "<size>".
            if (value.empty() || value.size() > 4 || st.sizeDepth == Styles::kDepth) return 0;
            int n = 0;
            for (char ch : value) {
                if (ch < '0' || ch > '9') return 0;
                n = n * 10 + (ch - '0');
            }
            // Catches zero, also when written "000".
            if (n <= 0) return 0;
            st.sizes[st.sizeDepth++] = n;
            break;
        }
    }
    return close + 1;
}

}  // namespace

bool RichText::ParseColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        const std::string_view hex = v.substr(1);
        // At most eight digits fill the 32 bits exactly. `out` is written only on success.
        if (hex.size() != 6 && hex.size() != 8) return false;
        uint32_t value = 0;
        for (char ch : hex) {
            const int d = HexDigit(ch);
            if (d < 0) return false;
            value = value * 16 + static_cast<uint32_t>(d);
        }
        // Six digits get full alpha: "ff0000" becomes 0xff0000ff.
        if (hex.size() == 6) value = value << 8 | 0xff;
        out = Color::FromRGBA32(value);
        return true;
    }
    for (const NamedColor& n : kNames)
        if (EqualNoCase(v, n.name)) {
            out = Color::FromRGBA32(n.rgba);
            return true;
        }
    return false;
}

void RichText::Parse(std::string_view text, int baseSize, bool baseBold, bool richText, std::vector<RichRun>& out) {
    out.clear();
    Styles st;
    auto current = [&](RichRun& r) {
        // The innermost open tag wins, with the base values as fallback. A base bold cannot be
        // switched off by a tag.
        r.hasColor = st.colorDepth > 0;
        r.color = r.hasColor ? st.colors[st.colorDepth - 1] : Color{};
        r.size = st.sizeDepth > 0 ? st.sizes[st.sizeDepth - 1] : baseSize;
        r.bold = baseBold || st.boldDepth > 0;
        r.italic = st.italicDepth > 0;
    };
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        RichRun style;
        current(style);
        if (!out.empty()) {
            RichRun& last = out.back();
            // Tags that cancel out leave no seam: "a<b></b>b" becomes the single run "ab". Colours
            // are compared only when set, and a break run never takes in text.
            if (!last.lineBreak && last.hasColor == style.hasColor && (!style.hasColor || last.color == style.color) &&
                last.size == style.size && last.bold == style.bold && last.italic == style.italic) {
                last.text.append(piece);
                return;
            }
        }
        style.text.assign(piece);
        out.push_back(std::move(style));
    };

    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == '\n') {
            append(text.substr(plainStart, i - plainStart));
            RichRun br;
            // The break carries the current style, so its size is set although its text is empty;
            // two breaks in a row give two such runs.
            current(br);
            br.lineBreak = true;
            out.push_back(std::move(br));
            plainStart = ++i;
            continue;
        }
        if (richText && ch == '<') {
            // The text before the tag is written in the style that was current before it.
            Styles before = st;
            const size_t len = ReadTag(text.substr(i), st);
            if (len > 0) {
                // append() reads st, so the old style is put back while the pending text is
                // written; otherwise the "a" in "a<b>b" would come out bold.
                Styles after = st;
                st = before;
                append(text.substr(plainStart, i - plainStart));
                st = after;
                i += len;
                plainStart = i;
                continue;
            }
        }
        // plainStart stays where it was, so a refused '<' remains part of the pending text.
        ++i;
    }
    // If the text ended on a tag or a break, this piece is empty and append() drops it.
    append(text.substr(plainStart));
}

}  // namespace vex
