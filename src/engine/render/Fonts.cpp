/*
 * Opens fonts on demand, measures and wraps text, and turns strings into textures that are kept
 * between frames. FontFor is the gate for measuring and for creating runs: it resolves the file,
 * starts SDL_ttf and caches one open font per size and style. GetRun looks up or creates a run,
 * DrawRun draws it, and EndFrame advances the clock that decides which idle runs may go. All of
 * this lives in one shared state, apart from a separate table of measurements.
 */
#include "engine/render/Fonts.h"

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace vex {
namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;
constexpr size_t kRunSoftLimit = 768;
constexpr uint64_t kRunIdleFrames = 120;

struct RunEntry {
    std::string text;
    int size = 0;
    FontStyle style = FontStyle::Regular;
    TextRun run;
    uint64_t lastUse = 0;
};

struct FontState {
    bool ttfStarted = false;
    std::string paths[2] = {Fonts::kRegularPath, Fonts::kBoldPath};
    bool missing[2] = {false, false};
    bool checked[2] = {false, false};
    // Doubling the size leaves the lowest bit for the style: size 16 is 32 when regular and 33
    // when bold.
    std::unordered_map<int, TTF_Font*> open;  // key: size * 2 + style
    std::unordered_map<uint64_t, RunEntry> runs;
    uint64_t frame = 0;
};

FontState& State() {
    static FontState s;
    return s;
}

int StyleIndex(FontStyle s) { return s == FontStyle::Bold ? 1 : 0; }

// The style's font file: the configured path, else the assets folder's copy.
bool ResolvePath(FontState& st, int style) {
    // The outcome is remembered, so the disk is searched and a missing file is logged once per
    // style until Reset.
    if (st.checked[style]) return !st.missing[style];
    st.checked[style] = true;
    // The error_code overload reports file system errors here instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(st.paths[style], ec)) return true;
    const std::string name = std::filesystem::path(st.paths[style]).filename().string();
    if (Resources::Found()) {
        const std::string local = Resources::Root() + "/fonts/" + name;
        if (std::filesystem::is_regular_file(local, ec)) {
            st.paths[style] = local;
            return true;
        }
    }
    st.missing[style] = true;
    Log::Error("Font missing: " + st.paths[style] + " (install the fonts-dejavu-core package); text is not drawn");
    return false;
}

TTF_Font* FontFor(FontStyle style, int pixelSize) {
    auto& st = State();
    const int si = StyleIndex(style);
    if (!ResolvePath(st, si)) return nullptr;
    // Clamping comes before the key is built, so sizes 600 and 512 share one open font.
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    const int key = pixelSize * 2 + si;
    if (auto it = st.open.find(key); it != st.open.end()) return it->second;
    if (!st.ttfStarted) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            st.missing[0] = st.missing[1] = true;
            Log::Error(std::string("The text system cannot start: ") + TTF_GetError());
            return nullptr;
        }
        st.ttfStarted = true;
    }
    TTF_Font* f = TTF_OpenFont(st.paths[si].c_str(), pixelSize);
    if (!f) {
        // Marking the style missing makes ResolvePath refuse it from now on, at every size, so one
        // failed open is not retried or logged for each text.
        st.missing[si] = true;
        Log::Error("Font cannot be opened: " + st.paths[si] + ": " + TTF_GetError());
        return nullptr;
    }
    st.open.emplace(key, f);
    return f;
}

uint64_t RunKey(std::string_view text, int size, FontStyle style) {
    uint64_t h = 1469598103934665603ull;
    for (char c : text) { h ^= static_cast<uint8_t>(c); h *= 1099511628211ull; }
    // Size and style are mixed in as one number, so size 10 gives 20 for regular and 21 for bold.
    // Different texts can still share a key, which is why GetRun compares the stored fields as
    // well.
    h ^= static_cast<uint64_t>(size) * 2 + static_cast<uint64_t>(StyleIndex(style));
    h *= 1099511628211ull;
    return h;
}

// SDL_ttf needs a terminated string; short texts avoid the heap.
template <class F>
auto WithCString(std::string_view text, F&& fn) {
    char buf[256];
    // The strict comparison leaves a byte for the terminator: 255 characters fit the buffer, 256
    // go to a heap string. Either way the pointer is valid only during the call to fn.
    if (text.size() < sizeof(buf)) {
        std::copy(text.begin(), text.end(), buf);
        buf[text.size()] = 0;
        return fn(static_cast<const char*>(buf));
    }
    std::string s(text);
    return fn(s.c_str());
}

}  // namespace

// The check really opens the font at size 16, which then stays cached; a failure is logged like
// any other.
bool Fonts::Available(FontStyle style) { return FontFor(style, 16) != nullptr; }

namespace {
// Remembered measurements: the font library allocates on every measuring call, and world
// and interface texts are measured every drawn frame. A small direct-mapped table keeps a
// steady frame off the heap (only a miss stores a copy of the text).
struct MeasureEntry {
    uint64_t hash = 0;
    int pixelSize = -1;
    FontStyle style = FontStyle::Regular;
    std::string text;
    Vector2 size;
};
constexpr size_t kMeasureSlots = 512;
std::vector<MeasureEntry>& MeasureCache() {
    static std::vector<MeasureEntry> cache(kMeasureSlots);
    return cache;
}
uint64_t HashText(std::string_view text, int pixelSize, FontStyle style) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    h = (h ^ static_cast<uint64_t>(pixelSize)) * 1099511628211ull;
    return (h ^ static_cast<uint64_t>(style)) * 1099511628211ull;
}
}  // namespace

Vector2 Fonts::Measure(std::string_view text, int pixelSize, FontStyle style) {
    TTF_Font* f = FontFor(style, pixelSize);
    if (!f) return {0, 0};
    const float h = static_cast<float>(TTF_FontHeight(f));
    if (text.empty()) return {0, h};
    const uint64_t hash = HashText(text, pixelSize, style);
    MeasureEntry& slot = MeasureCache()[hash % kMeasureSlots];
    // The hash only picks the slot and rejects quickly; comparing the text too stops a collision
    // from returning another text's size. An unused slot cannot match, since its text is empty and
    // empty input has already returned.
    if (slot.hash == hash && slot.pixelSize == pixelSize && slot.style == style && slot.text == text) return slot.size;
    int w = 0, hh = 0;
    WithCString(text, [&](const char* s) { return TTF_SizeUTF8(f, s, &w, &hh); });
    // The height is never less than the font's own, so lines of different text do not come out
    // shorter than an empty one.
    Vector2 size{static_cast<float>(w), std::max(h, static_cast<float>(hh))};
    slot.hash = hash;
    slot.pixelSize = pixelSize;
    slot.style = style;
    slot.text.assign(text);
    slot.size = size;
    return size;
}

int Fonts::LineHeight(int pixelSize, FontStyle style) {
    TTF_Font* f = FontFor(style, pixelSize);
    return f ? TTF_FontLineSkip(f) : 0;
}

int Fonts::Ascent(int pixelSize, FontStyle style) {
    TTF_Font* f = FontFor(style, pixelSize);
    return f ? TTF_FontAscent(f) : 0;
}

// Appends to lines without clearing it. The pieces are views into text, so they are valid only as
// long as its characters are. Without a usable font every width measures 0, and paragraphs are
// split only at newlines unless maxWidth is negative, zero included.
void Fonts::Wrap(std::string_view text, int pixelSize, FontStyle style, float maxWidth,
                 std::vector<std::string_view>& lines) {
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (maxWidth <= 0 || Measure(para, pixelSize, style).x <= maxWidth) {
            lines.push_back(para);
        } else {
            // Greedy: the first word always, then more words while the line still fits.
            size_t lineStart = 0;
            while (lineStart < para.size()) {
                size_t best = std::min(para.find(' ', lineStart), para.size());
                // best is the end of the longest piece accepted so far. For "aa bb cc" with room
                // for "aa bb", best goes from 2 to 5, the try up to 8 is too wide, and "cc" starts
                // the next line. A single word wider than maxWidth is kept whole and overflows.
                while (best < para.size()) {
                    const size_t next = std::min(para.find(' ', best + 1), para.size());
                    if (Measure(para.substr(lineStart, next - lineStart), pixelSize, style).x > maxWidth) break;
                    best = next;
                }
                lines.push_back(para.substr(lineStart, best - lineStart));
                lineStart = best;
                while (lineStart < para.size() && para[lineStart] == ' ') ++lineStart;
            }
        }
        if (nl == std::string_view::npos) break;
        // A newline at the very end still leads to one more pass, which adds an empty last line.
        start = nl + 1;
    }
}

// The pointer refers to a map entry: adding other runs does not move it, but it dangles once the
// entry is erased, for instance by EndFrame or ReleaseTextures.
const TextRun* Fonts::GetRun(RenderBackend& backend, std::string_view text, int pixelSize, FontStyle style) {
    if (text.empty()) return nullptr;
    auto& st = State();
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    const uint64_t key = RunKey(text, pixelSize, style);
    auto it = st.runs.find(key);
    if (it != st.runs.end()) {
        RunEntry& e = it->second;
        if (e.text == text && e.size == pixelSize && e.style == style) {
            e.lastUse = st.frame;
            return &e.run;
        }
        backend.DestroyTexture(e.run.id);  // a hash collision: the newer text takes the slot
        st.runs.erase(it);
    }
    TTF_Font* f = FontFor(style, pixelSize);
    if (!f) return nullptr;
    TextRun run;
    if (backend.rasterises()) {
        SDL_Surface* s = WithCString(text, [&](const char* c) {
            // Text is rendered in white and the colour is not part of the key, so one run serves
            // every colour; DrawRun passes the colour with the quad.
            return TTF_RenderUTF8_Blended(f, c, SDL_Color{255, 255, 255, 255});
        });
        if (!s) return nullptr;
        run.id = backend.CreateTexture(s);
        run.width = s->w;
        run.height = s->h;
        SDL_FreeSurface(s);
    } else {
        // A backend that does not rasterise still gets a run of the measured size, without a
        // surface being rendered.
        const Vector2 size = Measure(text, pixelSize, style);
        run.width = static_cast<int>(size.x);
        run.height = static_cast<int>(size.y);
        run.id = backend.CreateStubTexture(run.width, run.height);
    }
    // A failed texture is not cached, so the next call tries again.
    if (run.id == 0) return nullptr;
    RunEntry e;
    e.text = std::string(text);
    e.size = pixelSize;
    e.style = style;
    e.run = run;
    e.lastUse = st.frame;
    auto [pos, ok] = st.runs.emplace(key, std::move(e));
    return &pos->second.run;
}

bool Fonts::DrawRun(RenderBackend& backend, std::string_view text, int pixelSize, FontStyle style, Vector2 topLeft,
                    Color color) {
    const TextRun* run = GetRun(backend, text, pixelSize, style);
    if (!run) return false;
    const float w = static_cast<float>(run->width), h = static_cast<float>(run->height);
    // Corners run clockwise on screen from the top left: a 30x12 run at (10, 20) gives (10, 20),
    // (40, 20), (40, 32), (10, 32).
    const Vector2 c[4] = {{topLeft.x, topLeft.y}, {topLeft.x + w, topLeft.y}, {topLeft.x + w, topLeft.y + h},
                          {topLeft.x, topLeft.y + h}};
    backend.DrawQuad(run->id, c, Rect{0, 0, 1, 1}, color);
    return true;
}

void Fonts::SetFontFiles(std::string regular, std::string bold) {
    // Reset must come first, because it puts the default paths back and would overwrite the new
    // ones.
    Reset();
    auto& st = State();
    st.paths[0] = std::move(regular);
    st.paths[1] = std::move(bold);
}

void Fonts::EndFrame(RenderBackend& backend) {
    auto& st = State();
    ++st.frame;
    // Up to 768 runs nothing is dropped, however old. Above that, a run last used at frame 10 goes
    // when the counter reaches 131, since 131 - 10 exceeds 120; runs in recent use stay even if
    // the count remains over the limit.
    if (st.runs.size() <= kRunSoftLimit) return;
    for (auto it = st.runs.begin(); it != st.runs.end();) {
        if (st.frame - it->second.lastUse > kRunIdleFrames) {
            backend.DestroyTexture(it->second.run.id);
            it = st.runs.erase(it);
        } else {
            ++it;
        }
    }
}

// Pass the backend that created the textures. Open fonts and measurements stay, so GetRun can
// build the runs again on demand.
void Fonts::ReleaseTextures(RenderBackend& backend) {
    auto& st = State();
    for (auto& [k, e] : st.runs) backend.DestroyTexture(e.run.id);
    st.runs.clear();
}

int Fonts::cachedRunCount() { return static_cast<int>(State().runs.size()); }

void Fonts::Reset() {
    // Measurements are not keyed by font file, so they must be forgotten before another file is
    // used.
    for (auto& e : MeasureCache()) e = MeasureEntry{};
    auto& st = State();
    for (auto& [k, f] : st.open) TTF_CloseFont(f);
    st.open.clear();
    st.runs.clear();
    st.checked[0] = st.checked[1] = false;
    st.missing[0] = st.missing[1] = false;
    st.paths[0] = kRegularPath;
    st.paths[1] = kBoldPath;
}

}  // namespace vex
