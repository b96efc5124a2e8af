#pragma once
// RenderBackend: the drawing surface the world renderers and the UI canvas draw through.
// Everything is in screen pixels with the origin at the top-left and y growing downward.
// Two implementations sit side by side: sdl/ (a window, or an off-screen software surface
// for headless runs) and null/ (keeps every piece of state and records the draw calls, but
// rasterises nothing; unit tests use it). The helpers below (quads, rects, 9-slice) all
// reduce to DrawGeometry.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace vex {

// A texture owned by the backend; 0 means "no texture" (solid colour geometry).
using TextureId = int;

enum class BlendMode { Blend, Add, Mod, None };

// One corner of a triangle: screen position, 8-bit colour (multiplies the texture) and
// texture coordinates in [0, 1]. Laid out like SDL's vertex so it is passed through as is.
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct RectInt {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const RectInt&) const = default;
};

// Widths of a 9-slice sprite's unstretched edges: left, bottom, right, top.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// What a frame cost, reset by BeginFrame.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Size of the output in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // False for the null backend: callers skip rasterising (SVG, glyphs) and register stubs.
    virtual bool rasterises() const = 0;

    // Starts a frame: clears to the colour and resets the clip rect and statistics.
    virtual void BeginFrame(Color clear) = 0;
    virtual void EndFrame() = 0;
    // Shows the frame (window backends only).
    virtual void Present() = 0;

    // Makes a texture from the surface's pixels; the caller keeps and frees the surface.
    virtual TextureId CreateTexture(SDL_Surface* surface) = 0;
    // A texture of the given size without pixels (what the null backend hands out instead).
    virtual TextureId CreateStubTexture(int w, int h) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    // Pixel size of a texture; false for an unknown id.
    virtual bool TextureSize(TextureId id, int& w, int& h) const = 0;

    // Draws triangles: `indices` (may be null) index into `vertices`, three per triangle.
    virtual void DrawGeometry(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount, BlendMode blend) = 0;

    // Limits drawing to the rectangle; nullptr draws everywhere again.
    virtual void SetClipRect(const RectInt* rect) = 0;
    // The current clip; false when there is none.
    virtual bool GetClipRect(RectInt& out) const = 0;

    // Copies the current frame as 0xAARRGGBB pixels, row by row from the top; false when the
    // backend has no pixels.
    virtual bool ReadPixels(std::vector<uint32_t>& out) = 0;
    // Writes the current frame as a PNG; false (logged) on failure.
    virtual bool SavePng(const std::string& path) = 0;

    const FrameStats& stats() const { return stats_; }
    // Counts BeginFrame calls; texture caches use it to tell steady sizes from passing ones.
    uint64_t frameIndex() const { return frameIndex_; }

    // Helpers built on DrawGeometry.
    // A textured quad with arbitrary corners (top-left, top-right, bottom-right, bottom-left
    // of the image) and a texture region in normalised coordinates.
    void DrawQuad(TextureId texture, const Vector2 corners[4], Rect uv, Color color, BlendMode blend = BlendMode::Blend);
    void FillRect(Rect screen, Color color, BlendMode blend = BlendMode::Blend);
    // A list of triangles (three vertices each), e.g. the fan of a radial fill.
    void DrawTriangles(TextureId texture, const Vertex* vertices, int vertexCount, BlendMode blend = BlendMode::Blend) {
        DrawGeometry(texture, vertices, vertexCount, nullptr, 0, blend);
    }
    // A 9-slice image: `source` is the region in texture pixels, `border` its edges in texture
    // pixels; `dest` the target rectangle on screen; the edges are drawn `borderScale` screen
    // pixels per texture pixel (shrunk when the target is too small to hold them).
    void DrawNineSlice(TextureId texture, Rect source, SliceBorder border, Rect dest, float borderScale, Color color,
                       BlendMode blend = BlendMode::Blend);

    static Vertex MakeVertex(float x, float y, Color c, float u = 0, float v = 0);

protected:
    FrameStats stats_{};
    uint64_t frameIndex_ = 0;
};

}  // namespace vex
