/*
 * Turns a picture file or SVG text into textures and keeps a small cache of them for each picture.
 * Acquire is the way in: it gets the source size through EnsureSize, works out the width wanted,
 * then returns a cached texture or has Rasterise make one. SeenBefore holds back a new texture
 * while one of similar size can be stretched instead. SVGs are rasterised to the width wanted,
 * while image files keep their own. An unreadable size or picture sets failed_, after which
 * Acquire gives up at once.
 */
#include "engine/render/SpriteSource.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace vex {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Leading number of an attribute value ("120", "120px", "1.5e2"); false for percentages.
bool ParseLength(std::string_view v, float& out) {
    size_t i = 0;
    while (i < v.size() && IsSpace(v[i])) ++i;
    const char* begin = v.data() + i;
    const char* end = v.data() + v.size();
    // from_chars skips no blanks, hence the loop above, and stops at the first character outside
    // the number: "120px" gives 120 and the unit is ignored.
    auto res = std::from_chars(begin, end, out);
    if (res.ec != std::errc() || res.ptr == begin) return false;
    std::string_view rest(res.ptr, static_cast<size_t>(end - res.ptr));
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    // A percentage is refused after out has been written, so callers must go by the result.
    return !(rest.size() > 0 && rest.front() == '%');
}

// Visits name="value" pairs inside an element's opening tag.
template <class F>
void ForEachAttribute(std::string_view tag, F&& fn) {
    size_t i = 0;
    // Each pass moves i forward, even past an attribute without a value or quotes, so malformed
    // text cannot loop forever.
    while (i < tag.size()) {
        while (i < tag.size() && (IsSpace(tag[i]) || tag[i] == '/')) ++i;
        size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !IsSpace(tag[i]) && tag[i] != '/') ++i;
        std::string_view name = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') { if (name.empty()) ++i; continue; }
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size()) break;
        const char quote = tag[i];
        if (quote != '"' && quote != '\'') continue;
        size_t valueStart = ++i;
        while (i < tag.size() && tag[i] != quote) ++i;
        fn(name, tag.substr(valueStart, i - valueStart));
        ++i;
    }
}

bool ReadFile(const std::string& path, std::string& out, size_t limit = std::string::npos) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    if (limit == std::string::npos) {
        std::ostringstream ss;
        ss << in.rdbuf();
        out = ss.str();
    } else {
        out.resize(limit);
        in.read(out.data(), static_cast<std::streamsize>(limit));
        // A file shorter than the limit still counts as read; callers that need a full head must
        // check its length.
        out.resize(static_cast<size_t>(in.gcount()));
    }
    return true;
}

// Only s is lowered, so the suffix must be given in lower case: "A.SVG" ends with ".svg".
bool EndsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char a = s[s.size() - suffix.size() + i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != suffix[i]) return false;
    }
    return true;
}

// Every pixel white, alpha kept (the surface is converted to RGBA first).
SDL_Surface* MakeSilhouette(SDL_Surface* src) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped through a byte
        // pointer.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        // Alpha is the top byte in this format: 0x80102030 becomes 0x80ffffff.
        for (int x = 0; x < s->w; ++x) row[x] |= 0x00ffffffu;
    }
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace

SpriteSource SpriteSource::FromFile(std::string path) {
    SpriteSource s;
    s.kind_ = EndsWith(path, ".svg") ? Kind::SvgFile : Kind::ImageFile;
    s.label_ = std::move(path);
    return s;
}

SpriteSource SpriteSource::FromSvgText(std::string label, std::string svg) {
    SpriteSource s;
    s.kind_ = Kind::SvgText;
    s.label_ = std::move(label);
    s.bytes_ = std::move(svg);
    return s;
}

bool SpriteSource::ParseSvgSize(std::string_view svg, float& width, float& height) {
    size_t at = 0;
    for (;;) {
        at = svg.find("<svg", at);
        if (at == std::string_view::npos) return false;
        const size_t after = at + 4;
        // Skips longer element names that merely begin with "<svg".
        if (after < svg.size() && (IsSpace(svg[after]) || svg[after] == '>')) break;
        at = after;
    }
    const size_t close = svg.find('>', at);
    // A tag cut off at the end of a partial read fails here, and EnsureSize then tries the whole
    // file.
    if (close == std::string_view::npos) return false;
    std::string_view tag = svg.substr(at + 4, close - at - 4);
    float w = 0, h = 0, vbW = 0, vbH = 0;
    bool hasW = false, hasH = false, hasVb = false;
    ForEachAttribute(tag, [&](std::string_view name, std::string_view value) {
        if (name == "width") hasW = ParseLength(value, w);
        else if (name == "height") hasH = ParseLength(value, h);
        else if (name == "viewBox") {
            float v[4];
            int n = 0;
            size_t i = 0;
            while (n < 4 && i < value.size()) {
                while (i < value.size() && (IsSpace(value[i]) || value[i] == ',')) ++i;
                auto res = std::from_chars(value.data() + i, value.data() + value.size(), v[n]);
                if (res.ec != std::errc()) break;
                i = static_cast<size_t>(res.ptr - value.data());
                ++n;
            }
            // Only the last two numbers, the size, are used: "0 0 200 100" gives 200 by 100. With
            // fewer than four the viewBox is ignored.
            if (n == 4) { vbW = v[2]; vbH = v[3]; hasVb = true; }
        }
    });
    if (hasW && hasH && w > 0 && h > 0) { width = w; height = h; return true; }
    if (hasVb && vbW > 0 && vbH > 0) {
        // One given side keeps the viewBox's proportions.
        if (hasW && w > 0) { width = w; height = w * vbH / vbW; return true; }
        // With a 200 by 100 viewBox, a height of 50 alone gives a width of 50 * 200 / 100 = 100.
        if (hasH && h > 0) { height = h; width = h * vbW / vbH; return true; }
        width = vbW;
        height = vbH;
        return true;
    }
    return false;
}

bool SpriteSource::LoadBytes() {
    // SVG text has no file behind it, as its label is only a name. Bytes read from an SVG file are
    // kept for later rasterisations.
    if (!bytes_.empty() || kind_ == Kind::SvgText) return !bytes_.empty();
    return ReadFile(label_, bytes_);
}

bool SpriteSource::EnsureSize() {
    if (sizeKnown_) return true;
    // A failure is remembered, so the file is not read again and the error is logged once.
    if (failed_) return false;
    bool ok = false;
    if (kind_ == Kind::ImageFile) {
        std::string head;
        // PNG: the IHDR chunk carries width and height at bytes 16..23, big-endian.
        if (ReadFile(label_, head, 24) && head.size() == 24 && head.compare(1, 3, "PNG") == 0) {
            auto be = [&](int o) {
                // The cast to uint8_t stops bytes above 127 from being sign-extended. Bytes 0, 0,
                // 1, 44 give 256 + 44 = 300.
                return (uint32_t(uint8_t(head[o])) << 24) | (uint32_t(uint8_t(head[o + 1])) << 16) |
                       (uint32_t(uint8_t(head[o + 2])) << 8) | uint32_t(uint8_t(head[o + 3]));
            };
            width_ = static_cast<float>(be(16));
            height_ = static_cast<float>(be(20));
            ok = width_ > 0 && height_ > 0;
        } else if (SDL_Surface* s = IMG_Load(label_.c_str())) {
            width_ = static_cast<float>(s->w);
            height_ = static_cast<float>(s->h);
            SDL_FreeSurface(s);
            ok = true;
        }
    } else {
        std::string head;
        // The opening tag is usually near the start, so an SVG file's first 4096 bytes are tried
        // before the whole file is loaded.
        const bool read = kind_ == Kind::SvgText ? (head = bytes_, true) : ReadFile(label_, head, 4096);
        ok = read && ParseSvgSize(head, width_, height_);
        if (read && !ok && kind_ == Kind::SvgFile && LoadBytes()) ok = ParseSvgSize(bytes_, width_, height_);
    }
    if (!ok) {
        failed_ = true;
        Log::Error("Cannot read the picture " + label_);
        return false;
    }
    sizeKnown_ = true;
    return true;
}

TextureId SpriteSource::Rasterise(RenderBackend& backend, int width, bool silhouette, int& w, int& h) {
    w = width;
    // Height follows the source's proportions: 200 by 100 at width 50 gives 25. The lower bound
    // keeps very flat pictures at least one pixel high.
    h = std::clamp(static_cast<int>(std::lround(height_ * static_cast<float>(width) / width_)), 1, kMaxTextureSide);
    // A backend that does not rasterise gets a stub of the right size, and the picture is not
    // decoded.
    if (!backend.rasterises()) return backend.CreateStubTexture(w, h);
    SDL_Surface* surface = nullptr;
    if (kind_ == Kind::ImageFile) {
        surface = IMG_Load(label_.c_str());
    } else if (LoadBytes()) {
        // The stream reads straight from bytes_, which must stay unchanged until it is closed. The
        // SVG loader leaves it open, so it is closed here.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    }
    if (!surface) {
        Log::Error("Cannot rasterise the picture " + label_ + ": " + IMG_GetError());
        failed_ = true;
        return 0;
    }
    ++rasterisations_;
    TextureId id = 0;
    if (silhouette) {
        if (SDL_Surface* white = MakeSilhouette(surface)) {
            id = backend.CreateTexture(white);
            SDL_FreeSurface(white);
        }
    } else {
        id = backend.CreateTexture(surface);
    }
    // Reports the size the decoder produced, which may differ from the one asked for.
    w = surface->w;
    h = surface->h;
    SDL_FreeSurface(surface);
    return id;
}

// Tells whether this width and look was already asked for on an earlier frame. A first request is
// noted with its frame: width 100 asked on frame 7 gives false, again on frame 7 false, and on
// frame 8 true, which also frees the slot. A size that changes on every frame therefore keeps
// borrowing instead of making a texture each time.
bool SpriteSource::SeenBefore(int width, bool silhouette, uint64_t frame) {
    Candidate* oldest = &candidates_[0];
    for (auto& c : candidates_) {
        if (c.width == width && c.silhouette == silhouette) {
            if (c.firstFrame < frame) {
                c.width = 0;
                return true;
            }
            return false;
        }
        if (c.firstFrame < oldest->firstFrame || c.width == 0) oldest = &c;
    }
    *oldest = {width, silhouette, frame};
    return false;
}

const SpriteSource::Texture* SpriteSource::Acquire(RenderBackend& backend, float scale, bool silhouette) {
    if (failed_ || !EnsureSize()) return nullptr;
    const uint64_t frame = backend.frameIndex();
    // Image files ignore the scale and use their full width. An SVG 200 wide at scale 0.5 wants
    // 100, and a scale of zero or less still gives 1.
    const int wanted = kind_ == Kind::ImageFile
                           ? static_cast<int>(width_)
                           : std::clamp(static_cast<int>(std::lround(width_ * std::max(scale, 0.0f))), 1, kMaxTextureSide);
    ++useCounter_;
    Entry* exact = nullptr;
    Entry* nearest = nullptr;  // the smallest at least as large, else the largest
    Entry* lru = nullptr;
    for (auto& e : cache_) {
        if (!lru || e.lastUse < lru->lastUse) lru = &e;
        if (e.silhouette != silhouette) continue;
        if (e.width == wanted) exact = &e;
        if (!nearest || (nearest->width < wanted ? e.width > nearest->width
                                                 : (e.width >= wanted && e.width < nearest->width)))
            nearest = &e;
    }
    Entry* use = exact;
    if (!use && nearest) {
        const float ratio = static_cast<float>(nearest->width) / static_cast<float>(wanted);
        // The limit works both ways, for shrinking a larger texture and for enlarging a smaller
        // one.
        const bool close = ratio <= kBorrowLimit && ratio >= 1.0f / kBorrowLimit;
        const bool room = static_cast<int>(cache_.size()) < kMaxTexturesPerSource;
        // Replace only a texture that was not needed on this frame or the last (no thrashing).
        const bool canEvict = room || (lru && lru->lastFrame + 1 < frame);
        // SeenBefore records the request, so it is asked only when a new texture could be stored.
        // A width with no close match skips this wait and is rasterised at once, even if that
        // evicts a recent texture.
        if (close && !(canEvict && SeenBefore(wanted, silhouette, frame))) use = nearest;
    }
    if (!use) {
        int w = 0, h = 0;
        const TextureId id = Rasterise(backend, wanted, silhouette, w, h);
        if (id == 0) return nullptr;
        // Eviction waits until rasterising has succeeded, so a failure costs no cached texture.
        if (static_cast<int>(cache_.size()) >= kMaxTexturesPerSource) {
            auto oldest = std::min_element(cache_.begin(), cache_.end(),
                                           [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            backend.DestroyTexture(oldest->texture.id);
            cache_.erase(oldest);
        }
        Entry e;
        // Keyed by the width asked for, not the texture's real width, so the same request finds it
        // again.
        e.width = wanted;
        e.silhouette = silhouette;
        e.texture = {id, w, h, static_cast<float>(w) / width_};
        cache_.push_back(e);
        // Taken after the erase and the insertion, which can move entries. For the same reason
        // callers should copy what they need before the next Acquire, as Sprite::Resolve does.
        use = &cache_.back();
    }
    use->lastUse = useCounter_;
    use->lastFrame = frame;
    return &use->texture;
}

// Needs the backend that made the textures, while it still exists. The size and bytes stay, so a
// later Acquire can fill the cache again.
void SpriteSource::ReleaseTextures(RenderBackend& backend) {
    for (auto& e : cache_) backend.DestroyTexture(e.texture.id);
    cache_.clear();
}

}  // namespace vex
