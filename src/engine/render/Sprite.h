#pragma once
// Sprite: a picture cut from a SpriteSource (the whole file unless a region is given) with
// its pivot, its pixels per world unit and an optional 9-slice border. Sprite renderers,
// particles, the animator's frame sets and the UI's images all show sprites; they come from
// the Sprites library, which owns them (pointers stay valid until Sprites::Reset).
#include <string>

#include "engine/render/RenderBackend.h"

namespace vex {

class SpriteSource;

// The texture and texture region a sprite draws from at one size.
struct SpriteTexture {
    TextureId id = 0;
    Rect uv{0, 0, 1, 1};      // normalised region in the texture
    Rect pixels{};            // the same region in texture pixels
    float scale = 1;          // texture pixels per source pixel
};

class Sprite {
public:
    // `region` is in source pixels from the picture's top-left (empty: the whole picture);
    // `pivot` is normalised from the region's bottom-left; `border` in source pixels.
    Sprite(std::string name, SpriteSource* source, Rect region, Vector2 pivot, float pixelsPerUnit,
           SliceBorder border);

    const std::string& name() const { return name_; }
    SpriteSource* source() const { return source_; }
    Rect region() const { return region_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const SliceBorder& border() const { return border_; }
    // Size in world units.
    Vector2 size() const { return {region_.width / pixelsPerUnit_, region_.height / pixelsPerUnit_}; }
    // Local rectangle in world units around the pivot (x, y of the bottom-left corner).
    Rect bounds() const;

    // Resolves the texture for drawing at `screenPixelsPerSourcePixel`; false when the
    // picture cannot be read.
    bool Resolve(RenderBackend& backend, float screenPixelsPerSourcePixel, bool silhouette, SpriteTexture& out) const;
    // Draws the sprite onto the screen quad (corners: top-left, top-right, bottom-right,
    // bottom-left of the picture as it should appear); the size is taken from the corners.
    void DrawQuad(RenderBackend& backend, const Vector2 corners[4], Color color, bool silhouette = false,
                  BlendMode blend = BlendMode::Blend) const;
    // Draws the sprite stretched into a screen rectangle keeping its border unstretched;
    // `borderScale` is screen pixels per source pixel of the border.
    void DrawSliced(RenderBackend& backend, Rect dest, float borderScale, Color color) const;

private:
    std::string name_;
    SpriteSource* source_;
    Rect region_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    SliceBorder border_;
};

}  // namespace vex
