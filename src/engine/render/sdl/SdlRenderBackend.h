#pragma once
// SdlRenderBackend: draws with SDL2's renderer, either into a window or, for headless runs,
// into an off-screen software surface of a fixed size (nothing is shown; screenshots read
// the surface). Rotated and tinted quads, fans and 9-slices all go through SDL's geometry
// call; axis-aligned quads become plain copies inside the software renderer. A window may be
// resized and switched to fullscreen: the game then draws into the letterboxed portrait
// rectangle inside it (see Letterbox), and width() and height() are that rectangle's size.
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

private:
    SdlRenderBackend() = default;
    struct Tex { SDL_Texture* texture = nullptr; int w = 0, h = 0; };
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
};

}  // namespace vex
