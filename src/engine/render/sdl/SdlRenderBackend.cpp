#include "engine/render/sdl/SdlRenderBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Letterbox.h"

namespace vex {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color), "Vertex colour offset");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "Vertex uv offset");

namespace {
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

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateWindowed(const std::string& title, int width, int height,
                                                                   bool fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->videoInitialised_ = true;
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas at the device's pixel density and fits it on screen itself;
    // a resizable window would take the canvas's smaller on-screen size instead.
    Uint32 flags = SDL_WINDOW_SHOWN;
#else
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
#endif
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!b->window_) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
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

void SdlRenderBackend::RefreshWindowSize() {
    if (!window_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    view_ = Letterbox::Fit(w, h);
    width_ = view_.w;
    height_ = view_.h;
}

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
    for (auto& t : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderBackend::BeginFrame(Color clear) {
    SetClipRect(nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    auto byte = [](float c) { return static_cast<Uint8>(Mathf::Clamp01(c) * 255.0f + 0.5f); };
    if (window_) {
        // The bars beside the game are near black; the game then draws in its own rectangle,
        // which every position and clip is relative to.
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 12, 10, 8, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect r{view_.x, view_.y, view_.w, view_.h};
        SDL_RenderSetViewport(renderer_, &r);
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
        SDL_RenderFillRect(renderer_, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
        SDL_RenderClear(renderer_);
    }
    stats_ = {};
    ++frameIndex_;
}

void SdlRenderBackend::EndFrame() { SDL_RenderFlush(renderer_); }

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
    Tex t{tex, surface->w, surface->h};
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
    Tex& t = textures_[id - 1];
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = {};
}

bool SdlRenderBackend::TextureSize(TextureId id, int& w, int& h) const {
    if (id <= 0 || id > static_cast<TextureId>(textures_.size()) || !textures_[id - 1].texture) return false;
    w = textures_[id - 1].w;
    h = textures_[id - 1].h;
    return true;
}

void SdlRenderBackend::DrawGeometry(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount, BlendMode blend) {
    if (!vertices || vertexCount <= 0) return;
    SDL_Texture* tex = nullptr;
    if (texture > 0 && texture <= static_cast<TextureId>(textures_.size())) tex = textures_[texture - 1].texture;
    if (texture != 0 && !tex) return;
    if (tex) SDL_SetTextureBlendMode(tex, ToSdl(blend));
    else SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indices ? indexCount : 0);
    ++stats_.drawCalls;
    stats_.triangles += (indices ? indexCount : vertexCount) / 3;
}

void SdlRenderBackend::SetClipRect(const RectInt* rect) {
    hasClip_ = rect != nullptr;
    if (rect) {
        clip_ = *rect;
        SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
        SDL_RenderSetClipRect(renderer_, &r);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

bool SdlRenderBackend::GetClipRect(RectInt& out) const {
    if (hasClip_) out = clip_;
    return hasClip_;
}

bool SdlRenderBackend::ReadPixels(std::vector<uint32_t>& out) {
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
}

}  // namespace vex
