#pragma once
// NullRenderBackend: a backend that draws nothing but keeps every piece of state (output
// size, textures and their sizes, clip rect) and records each draw call of the frame, so
// unit tests can see what would have been drawn, in which order, with which colour.
#include <vector>

#include "engine/render/RenderBackend.h"

namespace vex {

// One recorded draw call: its texture, blend mode, the first vertex's colour and the
// screen-space bounding box of its vertices.
struct DrawRecord {
    TextureId texture = 0;
    BlendMode blend = BlendMode::Blend;
    int vertexCount = 0;
    int triangleCount = 0;
    Vertex first{};
    Rect bounds{};
    bool clipped = false;
    RectInt clip{};
};

class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend(int width, int height);

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool rasterises() const override { return false; }
    void BeginFrame(Color clear) override;
    void EndFrame() override { ++framesEnded_; }
    void Present() override { ++presents_; }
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

    // The draw calls since the last BeginFrame, in order.
    const std::vector<DrawRecord>& draws() const { return draws_; }
    Color clearColor() const { return clear_; }
    int liveTextureCount() const;
    // Textures made since construction (rasterisations a real backend would have done).
    int createdTextureCount() const { return created_; }
    int framesEnded() const { return framesEnded_; }
    void Resize(int width, int height) { width_ = width; height_ = height; }

private:
    struct Tex { int w = 0, h = 0; bool alive = false; };
    int width_, height_;
    Color clear_ = Color::Black();
    std::vector<Tex> textures_;  // id - 1
    std::vector<DrawRecord> draws_;
    bool hasClip_ = false;
    RectInt clip_{};
    int framesEnded_ = 0;
    int created_ = 0;
    int presents_ = 0;
};

}  // namespace vex
