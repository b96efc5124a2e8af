#pragma once
// SdlRenderBackend: draws with SDL2's renderer, either into a window or, for headless runs,
// into an off-screen software surface of a fixed size (nothing is shown; screenshots read
// the surface). Rotated and tinted quads, fans and 9-slices all go through SDL's geometry
// call; axis-aligned quads become plain copies inside the software renderer. A window may be
// resized and switched to fullscreen: the game then draws into the letterboxed portrait
// rectangle inside it (see Letterbox), and width() and height() are that rectangle's size.
//
// Off-screen, two keepsakes spare the software renderer work without changing a pixel:
// - The static layer: the frame's first draws that came in unchanged on the last frames
//   (the ground, the road, the placements under everything that moves) are kept as a
//   picture of the surface after them; while the next frame sends the very same draws
//   (texture, corners, colours, blend, clip, order), nothing is drawn and the picture is
//   copied back in their place. The first draw that differs ends the match: the matched
//   draws are drawn after all, and the picture is made again once the layer holds still.
// - Stretched pictures reaching past the surface's edge (the battlefield's background, the
//   fog band), which the software renderer would stretch into a fresh scratch surface on
//   every draw, are stretched once into a kept texture and copied from it unstretched;
//   a wholly opaque one is copied without blending.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace vex {

class SdlRenderBackend : public RenderBackend {
public:
    // A resizable window of the given size (fullscreen on the desktop when asked); nullptr
    // (logged) when SDL cannot open one.
    static std::unique_ptr<SdlRenderBackend> CreateWindowed(const std::string& title, int width, int height,
                                                            bool fullscreen = false);
    // An off-screen software surface; nullptr (logged) on failure.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height);
    ~SdlRenderBackend() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool rasterises() const override { return true; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    void Present() override;
    TextureId CreateTexture(SDL_Surface* surface) override;
    TextureId CreateStubTexture(int w, int h) override;
    void DestroyTexture(TextureId id) override;
    bool TextureSize(TextureId id, int& w, int& h) const override;
    void DrawGeometry(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      BlendMode blend) override;
    void SetClipRect(const RectInt* rect) override;
    bool GetClipRect(RectInt& out) const override;
    bool ReadPixels(std::vector<uint32_t>& out) override;
    bool SavePng(const std::string& path) override;

    bool offscreen() const { return surface_ != nullptr; }
    SDL_Window* window() const { return window_; }

    // Window runs: reads the window's drawable size again after a resize and places the
    // game's rectangle in it.
    void RefreshWindowSize();
    // Where the game sits in the window's drawable pixels.
    RectInt view() const { return view_; }
    // A point in window coordinates (as mouse events give them) in the game's pixels.
    Vector2 WindowToView(float x, float y) const;
    // Fullscreen on the desktop, or back to the window; false when the system refused.
    bool SetFullscreen(bool on);
    bool fullscreen() const;
    // The window's size in window coordinates (outside fullscreen: what to remember).
    void WindowSize(int& w, int& h) const;
    // Whether presenting waits for the display (the renderer has vsync).
    bool vsync() const { return vsync_; }
    // SDL's name of the renderer drawing the window ("opengl", "software", ...).
    std::string rendererName() const;
    // The display's refresh rate in frames per second; 0 when the system does not say.
    int DisplayRefreshRate() const;

    // Off-screen: whether the static layer is kept (on unless switched off); switching it
    // off forgets the picture.
    void SetStaticLayerCache(bool on);
    bool staticLayerCache() const { return layerCacheOn_; }
    // How many of this frame's draws so far came from the kept picture.
    int cachedDraws() const { return cachedDraws_; }
    // How many draws the kept picture stands for (0: none kept).
    int staticLayerDraws() const { return static_cast<int>(layer_.ops.size()); }

private:
    SdlRenderBackend() = default;
    struct Tex { SDL_Texture* texture = nullptr; int w = 0, h = 0; uint32_t generation = 0; };
    // One draw as it came in: its texture (and which texture held that id), blend, clip and
    // where its corners and indices sit in the record's arrays.
    struct DrawOp {
        TextureId texture = 0;
        uint32_t generation = 0;
        BlendMode blend = BlendMode::Blend;
        bool hasClip = false;
        RectInt clip{};
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    // The draws of a frame in order, with the colour the frame was cleared to.
    struct DrawRecord {
        uint32_t clear = 0;
        std::vector<DrawOp> ops;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void Reset(uint32_t clearColour);
        void Append(const DrawRecord& from, size_t op);
    };
    // A stretched picture made once for a stretch that reaches past the surface's edge.
    struct Stretched {
        TextureId source = 0;
        uint32_t generation = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        uint64_t lastFrame = 0;
        std::vector<uint32_t> pixels;   // the stretched picture, for tinted blending
        uint32_t tint = 0;              // the tint `tinted` was made for
        std::vector<uint32_t> tinted;   // tinted and multiplied by its alpha, ready to blend
    };
    // Blends a tinted stretched picture onto the surface, pixel for pixel as SDL's tinted
    // blend does it, with the tinting done once instead of on every draw.
    void BlendTinted(Stretched& st, uint32_t tint, int x, int y);
    static bool SameOp(const DrawRecord& a, size_t i, const DrawRecord& b, size_t j);
    bool Keeping() const { return surface_ != nullptr && layerCacheOn_; }
    // Draws one recorded draw on the surface.
    void Rasterise(const DrawRecord& record, size_t op);
    void ApplyClip(bool hasClip, const RectInt& clip);
    // Draws what this frame held back: the kept picture or the clear, then the held draws.
    void Settle();
    // The draw as a stretched copy past the surface's edge through a kept texture; false
    // when it is not one (SDL draws it as it comes).
    bool DrawStretchedPastEdge(SDL_Texture* tex, const Tex& t, TextureId id, const Vertex* v, const int* idx,
                               int vertexCount, int indexCount, BlendMode blend);
    void ForgetStretched(TextureId id);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off-screen target, owned
    int width_ = 0, height_ = 0;
    RectInt view_{};  // window runs: the game's rectangle in the drawable
    bool vsync_ = false;
    bool videoInitialised_ = false;
    std::vector<Tex> textures_;  // id - 1
    bool hasClip_ = false;
    RectInt clip_{};
    std::vector<uint32_t> readBuffer_;
    uint32_t nextGeneration_ = 1;
    bool sdlHasClip_ = false;  // what SDL's clip is now (ours is applied lazily)
    RectInt sdlClip_{};
    // The static layer: this frame's and the last frame's draws, the kept picture and the
    // draws it stands for.
    bool layerCacheOn_ = true;
    DrawRecord current_, previous_, layer_;
    SDL_Surface* layerPicture_ = nullptr;
    bool holding_ = false;      // this frame's draws are held back while they match the layer
    bool onTrack_ = false;      // every draw of this frame so far matched the last frame's
    size_t pictureAt_ = 0;      // leading draws the last two frames shared: where to take the picture
    int cachedDraws_ = 0;
    std::vector<Stretched> stretched_;
};

}  // namespace vex
