/*
 * Draws through SDL2's renderer, either into a letterboxed window or into a surface in memory. One
 * of the two factories makes the backend; a frame then runs from BeginFrame through the
 * DrawGeometry calls to EndFrame and Present. While Keeping() holds, draws are also recorded:
 * leading draws that stay identical from frame to frame are saved as a picture of the surface, and
 * later frames hold matching draws back until Settle puts down the picture or draws them one by
 * one. Code that reads pixels or destroys a texture has to settle first. A second cache keeps
 * stretched textures for quads that pass the surface's edge.
 */
#include "engine/render/sdl/SdlRenderBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Letterbox.h"
#include "engine/render/PngWriter.h"

namespace vex {

// DrawGeometry and Rasterise hand Vertex arrays to SDL through reinterpret_cast without converting
// them, so a changed member order or size has to stop the build here.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color), "Vertex colour offset");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "Vertex uv offset");

namespace {
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// Stretched pictures kept at once (the background and the fog band need two).
constexpr size_t kMaxStretched = 4;

uint32_t PackColour(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

SDL_BlendMode ToSdl(BlendMode m) {
    switch (m) {
        case BlendMode::Blend: return SDL_BLENDMODE_BLEND;
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Mod: return SDL_BLENDMODE_MOD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

// A failure returns null. Each resource is stored in the object as soon as it exists, so the
// destructor undoes the steps already taken; that is why videoInitialised_ is set before the
// window is made.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateWindowed(const std::string& title, int width, int height,
                                                                   bool fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->videoInitialised_ = true;
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!b->window_) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software renderer is the fallback when no accelerated one can be had. It is asked for
    // without vsync, so vsync_ is read back below from what SDL granted, not from the request.
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(b->renderer_, &info) == 0) b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Small enough for any desktop, large enough that the interface stays readable.
    SDL_SetWindowMinimumSize(b->window_, 270, 480);
    b->RefreshWindowSize();
    return b;
}

// Works in renderer output pixels, not window units. When the query fails or gives a zero size,
// the previous view stays in force and Letterbox::Fit is not called.
void SdlRenderBackend::RefreshWindowSize() {
    if (!window_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    view_ = Letterbox::Fit(w, h);
    width_ = view_.w;
    height_ = view_.h;
}

// Scales window units to output pixels, then moves the origin to the corner of the letterboxed
// view. With a window 540 units wide, an output of 1080 pixels and view_.x at 100, x = 200 becomes
// 200 * 2 - 100 = 300. Points over the left or top bar come out negative; nothing is clamped.
Vector2 SdlRenderBackend::WindowToView(float x, float y) const {
    if (!window_) return {x, y};
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Drawable pixels per window unit (above 1 on high-density screens).
    const float sx = ww > 0 && ow > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 && oh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
    return {x * sx - static_cast<float>(view_.x), y * sy - static_cast<float>(view_.y)};
}

bool SdlRenderBackend::SetFullscreen(bool on) {
    if (!window_) return false;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
        return false;
    }
    RefreshWindowSize();
    return true;
}

bool SdlRenderBackend::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the plain SDL_WINDOW_FULLSCREEN bit, so a non-zero
    // result covers both kinds of fullscreen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlRenderBackend::WindowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

std::string SdlRenderBackend::rendererName() const {
    SDL_RendererInfo info{};
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "?";
}

int SdlRenderBackend::DisplayRefreshRate() const {
    if (!window_) return 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// Needs neither a window nor the video subsystem. The software renderer draws straight into
// surface_, which lets Settle and BlendTinted work on the same pixels; window_ stays null, and the
// window methods test for that.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int width, int height) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) {
        Log::Error(std::string("Cannot create an off-screen surface: ") + SDL_GetError());
        return nullptr;
    }
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        Log::Error(std::string("Cannot create a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    b->width_ = width;
    b->height_ = height;
    return b;
}

SdlRenderBackend::~SdlRenderBackend() {
    // Textures belong to the renderer and SDL frees them with it, so they must go first. The
    // renderer in turn goes before the surface or window it draws to, and the video subsystem is
    // shut down last.
    for (auto& st : stretched_)
        if (st.texture) SDL_DestroyTexture(st.texture);
    if (layerPicture_) SDL_FreeSurface(layerPicture_);
    for (auto& t : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderBackend::BeginFrame(Color clear) {
    if (holding_) Settle();  // a frame left without EndFrame
    SetClipRect(nullptr);
    ApplyClip(false, {});
    // SDL_RenderFillRect honours the draw blend mode, so without this a clear colour with alpha
    // below 255 would mix with the bars instead of replacing them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
    auto byte = [](float c) { return static_cast<Uint8>(Mathf::Clamp01(c) * 255.0f + 0.5f); };
    stats_ = {};
    cachedDraws_ = 0;
    ++frameIndex_;
    if (Keeping()) {
        // The clear waits with the draws: the kept picture may stand for both.
        const uint32_t colour = PackColour(byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
        std::swap(previous_, current_);
        current_.Reset(colour);
        // The picture includes the clear colour under its draws, so another colour makes it
        // useless. An empty layer_ is how Settle and DrawGeometry know that there is no picture to
        // use.
        if (layer_.clear != colour) layer_.Reset(0);
        holding_ = true;
        onTrack_ = previous_.clear == colour;
        return;
    }
    if (window_) {
        // The bars beside the game are near black; the game then draws in its own rectangle,
        // which every position and clip is relative to.
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 12, 10, 8, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect r{view_.x, view_.y, view_.w, view_.h};
        SDL_RenderSetViewport(renderer_, &r);
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
        // Fills just the viewport; SDL_RenderClear ignores the viewport and would paint over the
        // bars too.
        SDL_RenderFillRect(renderer_, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
        SDL_RenderClear(renderer_);
    }
}

void SdlRenderBackend::EndFrame() {
    if (Keeping()) {
        // A frame with fewer draws than the kept layer, or with none, has not been painted yet at
        // this point.
        if (holding_) Settle();
        // How far this frame followed the last one: the next frame takes the picture there.
        size_t same = 0;
        if (current_.clear == previous_.clear)
            while (same < current_.ops.size() && same < previous_.ops.size() && SameOp(current_, same, previous_, same))
                ++same;
        // Counts the leading draws the two frames share. If frames 1 and 2 agree on their first 40
        // draws, frame 3 copies the surface after its 40th draw, provided it agrees too, and frame
        // 4 can use the copy. Zero, as after a changed clear colour, takes no picture.
        pictureAt_ = same;
    }
    SDL_RenderFlush(renderer_);
}

void SdlRenderBackend::SetStaticLayerCache(bool on) {
    // Held draws exist only in current_, which is emptied below, so they have to reach the surface
    // first.
    if (holding_) Settle();
    layerCacheOn_ = on;
    layer_.Reset(0);
    current_.Reset(0);
    previous_.Reset(0);
    pictureAt_ = 0;
    if (layerPicture_) {
        SDL_FreeSurface(layerPicture_);
        layerPicture_ = nullptr;
    }
}

void SdlRenderBackend::DrawRecord::Reset(uint32_t clearColour) {
    clear = clearColour;
    ops.clear();
    vertices.clear();
    indices.clear();
}

// Copies one draw with its vertices and indices and points the copy at their new place: 4 vertices
// appended to a record that holds 12 start at 16 - 4 = 12. Index values count from the draw's own
// first vertex, so they are copied unchanged.
void SdlRenderBackend::DrawRecord::Append(const DrawRecord& from, size_t op) {
    DrawOp o = from.ops[op];
    vertices.insert(vertices.end(), from.vertices.begin() + o.firstVertex,
                    from.vertices.begin() + o.firstVertex + o.vertexCount);
    indices.insert(indices.end(), from.indices.begin() + o.firstIndex, from.indices.begin() + o.firstIndex + o.indexCount);
    o.firstVertex = static_cast<int>(vertices.size()) - o.vertexCount;
    o.firstIndex = static_cast<int>(indices.size()) - o.indexCount;
    ops.push_back(o);
}

// Texture ids are reused, so the generation is compared as well: a new texture in an old slot
// makes the draw different even when all else matches. Offsets are not compared, since equal draws
// may sit at different places in the two records.
bool SdlRenderBackend::SameOp(const DrawRecord& a, size_t i, const DrawRecord& b, size_t j) {
    const DrawOp& x = a.ops[i];
    const DrawOp& y = b.ops[j];
    if (x.texture != y.texture || x.generation != y.generation || x.blend != y.blend || x.hasClip != y.hasClip ||
        x.vertexCount != y.vertexCount || x.indexCount != y.indexCount)
        return false;
    if (x.hasClip && !(x.clip == y.clip)) return false;
    // Bit for bit: the same corners always rasterise to the same pixels.
    return std::memcmp(&a.vertices[static_cast<size_t>(x.firstVertex)], &b.vertices[static_cast<size_t>(y.firstVertex)],
                       sizeof(Vertex) * static_cast<size_t>(x.vertexCount)) == 0 &&
           (x.indexCount == 0 ||
            std::memcmp(&a.indices[static_cast<size_t>(x.firstIndex)], &b.indices[static_cast<size_t>(y.firstIndex)],
                        sizeof(int) * static_cast<size_t>(x.indexCount)) == 0);
}

// sdlHasClip_ and sdlClip_ mirror what SDL was last told, which saves a call when nothing changes.
// Code that alters SDL's clip by another route must make the mirror disagree before calling this,
// as DrawStretchedPastEdge does.
void SdlRenderBackend::ApplyClip(bool hasClip, const RectInt& clip) {
    if (hasClip == sdlHasClip_ && (!hasClip || clip == sdlClip_)) return;
    sdlHasClip_ = hasClip;
    sdlClip_ = clip;
    if (hasClip) {
        const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// Ends the holding phase by putting the held draws on the surface. If they make up the whole kept
// layer, the picture is copied over in one go; otherwise the clear and the held draws are carried
// out now, in order. Later draws of the frame are rasterised as they come.
void SdlRenderBackend::Settle() {
    holding_ = false;
    const size_t held = current_.ops.size();
    if (!layer_.ops.empty() && held == layer_.ops.size() && layerPicture_) {
        // Every draw the picture stands for came in unchanged.
        SDL_RenderFlush(renderer_);
        // The flush has to come first: SDL queues its commands, and any still waiting would
        // otherwise land on top of this raw copy.
        std::memcpy(surface_->pixels, layerPicture_->pixels,
                    static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h));
        cachedDraws_ = static_cast<int>(held);
    } else {
        ApplyClip(false, {});
        const uint32_t c = current_.clear;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                               static_cast<Uint8>(c), static_cast<Uint8>(c >> 24));
        SDL_RenderClear(renderer_);
        for (size_t i = 0; i < held; ++i) Rasterise(current_, i);
    }
    ApplyClip(hasClip_, clip_);
}

void SdlRenderBackend::Rasterise(const DrawRecord& record, size_t op) {
    const DrawOp& o = record.ops[op];
    SDL_Texture* tex = nullptr;
    const Tex* t = nullptr;
    if (o.texture > 0 && o.texture <= static_cast<TextureId>(textures_.size())) {
        t = &textures_[static_cast<size_t>(o.texture - 1)];
        tex = t->texture;
    }
    // Id 0 is an untextured draw. Any other id must still name the texture it named when the draw
    // was recorded; if its slot is empty or has a new owner, the draw is dropped.
    if (o.texture != 0 && (!tex || t->generation != o.generation)) return;
    ApplyClip(o.hasClip, o.clip);
    const Vertex* v = &record.vertices[static_cast<size_t>(o.firstVertex)];
    const int* idx = o.indexCount > 0 ? &record.indices[static_cast<size_t>(o.firstIndex)] : nullptr;
    if (tex && surface_ && DrawStretchedPastEdge(tex, *t, o.texture, v, idx, o.vertexCount, o.indexCount, o.blend))
        return;
    if (tex) SDL_SetTextureBlendMode(tex, ToSdl(o.blend));
    else SDL_SetRenderDrawBlendMode(renderer_, ToSdl(o.blend));
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(v), o.vertexCount, idx, idx ? o.indexCount : 0);
}

// Takes over a scaled, upright, evenly coloured quad that hangs past an edge of the surface, and
// draws it from a stretched copy kept in stretched_. True means that the quad has been dealt with;
// false hands it back to the caller, which then uses SDL_RenderGeometry.
bool SdlRenderBackend::DrawStretchedPastEdge(SDL_Texture* tex, const Tex& t, TextureId id, const Vertex* v,
                                             const int* idx, int vertexCount, int indexCount, BlendMode blend) {
    // Only a quad in the order DrawQuad sends it, read the way SDL's software renderer reads
    // two triangles as one rectangle copy.
    if (vertexCount != 4 || indexCount != 6 || !idx || std::memcmp(idx, kQuadIndices, sizeof kQuadIndices) != 0)
        return false;
    // Second triangle 0, 2, 3 against the first 0, 1, 2: top-left A, bottom-right B, the
    // third corner C, and the first triangle's other corner C2.
    const int k0 = 0, k1 = 2, k2 = 3;
    // For corners 0 (-10, -5), 1 (90, -5), 2 (90, 45) and 3 (-10, 45), A is 0, B is 2, C is 3 and
    // C2 is 1.
    const float x0 = v[k0].x, y0 = v[k0].y, x1 = v[k1].x, y1 = v[k1].y, x2 = v[k2].x, y2 = v[k2].y;
    int A, B, C, C2;
    if (x0 <= x1 && y0 <= y1) A = (x0 <= x2 && y0 <= y2) ? k0 : k2;
    else A = (x1 <= x2 && y1 <= y2) ? k1 : k2;
    if (x0 >= x1 && y0 >= y1) B = (x0 >= x2 && y0 >= y2) ? k0 : k2;
    else B = (x1 >= x2 && y1 >= y2) ? k1 : k2;
    if (k0 != A && k0 != B) C = k0;
    else if (k1 != A && k1 != B) C = k1;
    else C = k2;
    const int prev[3] = {0, 1, 2};
    if (prev[0] != A && prev[0] != B) C2 = prev[0];
    else if (prev[1] != A && prev[1] != B) C2 = prev[1];
    else C2 = prev[2];
    const Vertex& a = v[A];
    const Vertex& b = v[B];
    // Each remaining corner must share one coordinate with A and the other with B, compared
    // exactly, so rotated or skewed quads are refused.
    auto rectangle = [&](const Vertex& c) { return (a.x == c.x && b.y == c.y) || (a.y == c.y && b.x == c.x); };
    if (!rectangle(v[C]) || !rectangle(v[C2])) return false;
    auto colour = [](const Vertex& p) { return PackColour(p.r, p.g, p.b, p.a); };
    if (colour(a) != colour(b) || colour(a) != colour(v[C]) || colour(a) != colour(v[C2])) return false;
    const SDL_Rect s{static_cast<int>(a.u * static_cast<float>(t.w)), static_cast<int>(a.v * static_cast<float>(t.h)),
                     0, 0};
    // With a texture 256 wide and u running from 0.25 to 0.75, s.x is 64 and sw is 192 - 64 = 128.
    // A mirrored picture has b.u below a.u, gets a negative width and is refused below.
    const int sw = static_cast<int>(b.u * static_cast<float>(t.w) - static_cast<float>(s.x));
    const int sh = static_cast<int>(b.v * static_cast<float>(t.h) - static_cast<float>(s.y));
    if (sw <= 0 || sh <= 0 || s.x < 0 || s.y < 0 || s.x + sw > t.w || s.y + sh > t.h) return false;
    const float dxf = a.x, dyf = a.y, dwf = b.x - a.x, dhf = b.y - a.y;
    // Nothing to draw when the rectangle misses the surface; SDL skips it as well.
    const SDL_FRect whole{0, 0, static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
    const SDL_FRect dest{dxf, dyf, dwf, dhf};
    if (!(dwf > 0 && dhf > 0) || !SDL_HasIntersectionF(&dest, &whole)) return false;
    const int dx = static_cast<int>(dxf), dy = static_cast<int>(dyf);
    const int dw = static_cast<int>(dwf), dh = static_cast<int>(dhf);
    // An unscaled picture has no stretch worth saving, and one wholly inside the surface takes the
    // ordinary path.
    if (dw <= 0 || dh <= 0 || (dw == sw && dh == sh)) return false;
    if (dx >= 0 && dy >= 0 && dx + dw <= surface_->w && dy + dh <= surface_->h) return false;

    Stretched* found = nullptr;
    // The key is the source texture, the part of it used and the target size, not the position or
    // tint. A picture sliding from x = -10 to -12 at one size keeps its copy, while one that grows
    // by a pixel needs a new one.
    for (auto& st : stretched_)
        if (st.source == id && st.generation == t.generation && st.sx == s.x && st.sy == s.y && st.sw == sw &&
            st.sh == sh && st.w == dw && st.h == dh)
            found = &st;
    if (!found) {
        Uint32 format = 0;
        if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0) return false;
        SDL_Texture* target = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, dw, dh);
        if (!target) return false;
        // The same stretch SDL makes into its scratch surface: nearest, no blending, no tint.
        const bool hadClip = sdlHasClip_;
        const RectInt oldClip = sdlClip_;
        ApplyClip(false, {});
        bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
        const SDL_Rect all{0, 0, dw, dh};
        const SDL_Rect src{s.x, s.y, sw, sh};
        std::vector<uint32_t> pixels;
        if (ok) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            ok = SDL_RenderCopy(renderer_, tex, &src, &all) == 0;
            pixels.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh));
            ok = ok && SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), dw * 4) == 0;
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        // Back on the surface SDL put its own clip back; ours is applied again.
        sdlHasClip_ = !hadClip;
        // The mirror was just set to the opposite of the value wanted, so ApplyClip can't take its
        // early return and SDL is told the clip again.
        ApplyClip(hadClip, oldClip);
        if (!ok) {
            SDL_DestroyTexture(target);
            return false;
        }
        if (stretched_.size() >= kMaxStretched) {
            // Room is made by dropping the copy that was last used longest ago.
            auto oldest = std::min_element(stretched_.begin(), stretched_.end(),
                                           [](const Stretched& p, const Stretched& q) { return p.lastFrame < q.lastFrame; });
            SDL_DestroyTexture(oldest->texture);
            stretched_.erase(oldest);
        }
        Stretched st;
        st.source = id;
        st.generation = t.generation;
        st.sx = s.x;
        st.sy = s.y;
        st.sw = sw;
        st.sh = sh;
        st.w = dw;
        st.h = dh;
        st.texture = target;
        st.opaque = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
        // BlendTinted works on raw 32-bit pixels in this one format. Otherwise pixels stays empty,
        // and a tinted quad goes through SDL_RenderCopyF below.
        if (format == SDL_PIXELFORMAT_ARGB8888 && surface_->format->format == SDL_PIXELFORMAT_ARGB8888)
            st.pixels = std::move(pixels);
        stretched_.push_back(std::move(st));
        // Set only now, because erase and push_back can move the elements a pointer refers to.
        found = &stretched_.back();
    }
    found->lastFrame = frameIndex_;
    // An opaque picture drawn untinted covers what is under it whether blended or not, and
    // the plain copy is the fast one.
    if (blend == BlendMode::Blend && colour(a) != 0xFFFFFFFFu && !found->pixels.empty()) {
        BlendTinted(*found, colour(a), dx, dy);
        return true;
    }
    const bool plain = found->opaque && blend == BlendMode::Blend && colour(a) == 0xFFFFFFFFu;
    SDL_SetTextureBlendMode(found->texture, plain ? SDL_BLENDMODE_NONE : ToSdl(blend));
    SDL_SetTextureAlphaMod(found->texture, v[0].a);
    SDL_SetTextureColorMod(found->texture, v[0].r, v[0].g, v[0].b);
    const SDL_FRect d{static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dw), static_cast<float>(dh)};
    SDL_RenderCopyF(renderer_, found->texture, nullptr, &d);
    return true;
}

// Blends the stretched pixels onto the surface without SDL. The tinted, premultiplied pixels are
// kept in st.tinted, so a steady tint costs just the blend, while a changing one, as in a fade,
// has them worked out anew for the whole picture.
void SdlRenderBackend::BlendTinted(Stretched& st, uint32_t tint, int x, int y) {
    const uint32_t modA = tint >> 24, modR = (tint >> 16) & 0xFF, modG = (tint >> 8) & 0xFF, modB = tint & 0xFF;
    if (st.tinted.empty() || st.tint != tint) {
        // What SDL works out for each source pixel before blending: tint, alpha, then the
        // colour multiplied by that alpha.
        const bool byColour = modR != 255 || modG != 255 || modB != 255;
        const bool byAlpha = modA != 255;
        st.tinted.resize(st.pixels.size());
        for (size_t i = 0; i < st.pixels.size(); ++i) {
            const uint32_t p = st.pixels[i];
            uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (byColour) {
                r = r * modR / 255;
                g = g * modG / 255;
                b = b * modB / 255;
            }
            if (byAlpha) a = a * modA / 255;
            // For example, alpha 255 under a tint alpha of 128 becomes 128, and red 200 becomes
            // 200 * 128 / 255 = 100.
            if (a < 255) {
                r = r * a / 255;
                g = g * a / 255;
                b = b * a / 255;
            }
            st.tinted[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
        st.tint = tint;
    }
    // Where SDL's blit would land: the picture's rectangle within the clip and the surface.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // With x = -10, a picture 100 wide and no clip, x0 is 0 and x1 is at most 90, and each row
    // starts at source column 10.
    int x1 = std::min(x + st.w, surface_->w), y1 = std::min(y + st.h, surface_->h);
    if (sdlHasClip_) {
        x0 = std::max(x0, sdlClip_.x);
        y0 = std::max(y0, sdlClip_.y);
        x1 = std::min(x1, sdlClip_.x + sdlClip_.w);
        y1 = std::min(y1, sdlClip_.y + sdlClip_.h);
    }
    if (x0 >= x1 || y0 >= y1) return;
    // The loop writes to the surface directly, so earlier draws that SDL still has queued must
    // land first.
    SDL_RenderFlush(renderer_);
    const int n = x1 - x0;
    for (int row = y0; row < y1; ++row) {
        const uint32_t* src = st.tinted.data() + static_cast<size_t>(row - y) * static_cast<size_t>(st.w) + (x0 - x);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                                static_cast<size_t>(row) * static_cast<size_t>(surface_->pitch)) + x0;
        for (int i = 0; i < n; ++i) {
            const uint32_t s = src[i], d = dst[i];
            // Red 100 with alpha 128 over red 50 gives keep = 127 and 100 + 127 * 50 / 255 = 124.
            // A premultiplied channel is at most its alpha and the surface's share at most keep,
            // so the sum stays within 255 and can't spill into the neighbouring channel.
            const uint32_t keep = 255 - (s >> 24);
            const uint32_t a = (s >> 24) + keep * (d >> 24) / 255;
            const uint32_t r = ((s >> 16) & 0xFF) + keep * ((d >> 16) & 0xFF) / 255;
            const uint32_t g = ((s >> 8) & 0xFF) + keep * ((d >> 8) & 0xFF) / 255;
            const uint32_t b = (s & 0xFF) + keep * (d & 0xFF) / 255;
            dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

void SdlRenderBackend::ForgetStretched(TextureId id) {
    // Walks backwards so that erasing an entry doesn't shift the ones still to be looked at.
    for (size_t i = stretched_.size(); i-- > 0;) {
        if (stretched_[i].source != id) continue;
        SDL_DestroyTexture(stretched_[i].texture);
        stretched_.erase(stretched_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void SdlRenderBackend::Present() {
    if (window_) SDL_RenderPresent(renderer_);
}

TextureId SdlRenderBackend::CreateTexture(SDL_Surface* surface) {
    if (!surface) return 0;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!tex) {
        Log::Error(std::string("Cannot create a texture: ") + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Windows smooth scaled pictures; the off-screen software path stays nearest (exact and fast,
    // and pictures at rest are drawn unscaled anyway).
    if (window_) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (holding_) Settle();
    // The first free slot is taken, so ids come round again; the fresh generation lets recorded
    // draws and stretched copies tell the new texture from the old one.
    Tex t{tex, surface->w, surface->h, nextGeneration_++};
    for (size_t i = 0; i < textures_.size(); ++i) {
        if (!textures_[i].texture) {
            textures_[i] = t;
            return static_cast<TextureId>(i + 1);
        }
    }
    textures_.push_back(t);
    return static_cast<TextureId>(textures_.size());
}

TextureId SdlRenderBackend::CreateStubTexture(int w, int h) {
    // A transparent texture of the size: drawing it changes nothing.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w > 0 ? w : 1, h > 0 ? h : 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return 0;
    SDL_FillRect(s, nullptr, 0);
    TextureId id = CreateTexture(s);
    SDL_FreeSurface(s);
    return id;
}

void SdlRenderBackend::DestroyTexture(TextureId id) {
    if (id <= 0 || id > static_cast<TextureId>(textures_.size())) return;
    // Draws held back may still need the texture.
    if (holding_) Settle();
    Tex& t = textures_[id - 1];
    if (t.texture) SDL_DestroyTexture(t.texture);
    // An empty slot is what CreateTexture looks for, so the id may be handed out again from here
    // on.
    t = {};
    ForgetStretched(id);
}

bool SdlRenderBackend::TextureSize(TextureId id, int& w, int& h) const {
    if (id <= 0 || id > static_cast<TextureId>(textures_.size()) || !textures_[id - 1].texture) return false;
    w = textures_[id - 1].w;
    h = textures_[id - 1].h;
    return true;
}

// Draws at once when Keeping() is false. Otherwise the draw goes into current_ and is either held
// back, because the frame has matched the kept layer so far, or rasterised once Settle has dealt
// with what was held.
void SdlRenderBackend::DrawGeometry(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0) return;
    SDL_Texture* tex = nullptr;
    if (texture > 0 && texture <= static_cast<TextureId>(textures_.size())) tex = textures_[texture - 1].texture;
    if (texture != 0 && !tex) return;
    // Held draws count as well, so these figures don't depend on the cache; cachedDraws_ tells how
    // many the picture stood in for.
    ++stats_.drawCalls;
    stats_.triangles += (indices ? indexCount : vertexCount) / 3;
    if (!indices) indexCount = 0;
    if (indexCount < 0) return;
    if (!Keeping()) {
        ApplyClip(hasClip_, clip_);
        if (tex) SDL_SetTextureBlendMode(tex, ToSdl(blend));
        else SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
        if (tex && surface_ &&
            DrawStretchedPastEdge(tex, textures_[texture - 1], texture, vertices, indices, vertexCount, indexCount, blend))
            return;
        SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                           indexCount);
        return;
    }
    DrawOp op;
    op.texture = texture;
    op.generation = tex ? textures_[texture - 1].generation : 0;
    op.blend = blend;
    op.hasClip = hasClip_;
    if (hasClip_) op.clip = clip_;
    op.firstVertex = static_cast<int>(current_.vertices.size());
    op.vertexCount = vertexCount;
    op.firstIndex = static_cast<int>(current_.indices.size());
    op.indexCount = indexCount;
    current_.vertices.insert(current_.vertices.end(), vertices, vertices + vertexCount);
    if (indexCount > 0) current_.indices.insert(current_.indices.end(), indices, indices + indexCount);
    current_.ops.push_back(op);
    const size_t i = current_.ops.size() - 1;
    // One difference from the last frame leaves this false until the next BeginFrame.
    onTrack_ = onTrack_ && i < previous_.ops.size() && SameOp(current_, i, previous_, i);
    if (holding_) {
        if (i < layer_.ops.size() && SameOp(current_, i, layer_, i)) {
            // Still the kept layer: held back, and at its end the picture takes its place.
            if (i + 1 == layer_.ops.size()) Settle();
            return;
        }
        // Differs: what was held is drawn after all (with the picture forgotten when the
        // layer itself changed), then this one.
        current_.ops.pop_back();
        if (i < layer_.ops.size()) layer_.Reset(layer_.clear);  // the layer changed under the picture
        // Settle draws everything in ops, so this draw is taken out for the call. Its vertices and
        // indices stay where they are, which keeps the op valid when it goes back in.
        Settle();
        current_.ops.push_back(op);
    }
    Rasterise(current_, i);
    // The layer held still over the last two frames and this one follows it: picture it.
    if (onTrack_ && i + 1 == pictureAt_ && layer_.ops.size() < pictureAt_) {
        // A layer already this long is not copied again, but a longer steady run replaces it: with
        // 30 draws kept and 40 unchanged, the copy is renewed after the 40th.
        if (!layerPicture_)
            layerPicture_ = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, surface_->format->format);
        // The copy is one block of pitch * h bytes, so the rows of both surfaces have to be
        // equally long.
        if (layerPicture_ && layerPicture_->pitch == surface_->pitch) {
            SDL_RenderFlush(renderer_);
            std::memcpy(layerPicture_->pixels, surface_->pixels,
                        static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h));
            layer_.Reset(current_.clear);
            for (size_t k = 0; k <= i; ++k) layer_.Append(current_, k);
        }
    }
}

void SdlRenderBackend::SetClipRect(const RectInt* rect) {
    // Applied to SDL with the next draw (held draws carry their own).
    hasClip_ = rect != nullptr;
    clip_ = rect ? *rect : RectInt{};
}

bool SdlRenderBackend::GetClipRect(RectInt& out) const {
    if (hasClip_) out = clip_;
    return hasClip_;
}

// Held draws are settled first or they would be missing from the result. Pixels come as rows of
// width_ values without gaps, so 270 by 480 gives 129600; on failure out is left empty.
bool SdlRenderBackend::ReadPixels(std::vector<uint32_t>& out) {
    if (holding_) Settle();
    out.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), width_ * 4) != 0) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        out.clear();
        return false;
    }
    return true;
}

bool SdlRenderBackend::SavePng(const std::string& path) {
    if (!ReadPixels(readBuffer_)) return false;
#ifndef __EMSCRIPTEN__
    std::string error;
    if (!PngWriter::Write(path, readBuffer_.data(), width_, height_, error)) {
        Log::Error("Cannot write the screenshot " + path + ": " + error);
        return false;
    }
    return true;
#else
    // The surface borrows readBuffer_ instead of copying it, so the buffer must stay untouched
    // until SDL_FreeSurface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(readBuffer_.data(), width_, height_, 32, width_ * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    // The file is closed here so that a write the system refuses on closing (a full disk)
    // counts as a failure too.
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    bool ok = out && IMG_SavePNG_RW(s, out, 0) == 0;
    if (out && SDL_RWclose(out) != 0) ok = false;
    if (!ok) Log::Error("Cannot write the screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
#endif
}

}  // namespace vex
