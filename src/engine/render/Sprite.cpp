/*
 * Maps a sprite's region of its source picture to a texture region and hands it to the backend.
 * Both drawing methods go through Resolve, which asks the source for a texture suited to the size
 * on screen and converts source pixels to texture pixels. DrawQuad takes that size from the
 * corners, DrawSliced from the border scale.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/render/SpriteSource.h"

namespace vex {

Sprite::Sprite(std::string name, SpriteSource* source, Rect region, Vector2 pivot, float pixelsPerUnit,
               SliceBorder border)
    : name_(std::move(name)), source_(source), region_(region), pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f), border_(border) {
    // An empty region becomes the whole picture. If the size cannot be read the region stays
    // empty, and Resolve then refuses to draw.
    if ((region_.width <= 0 || region_.height <= 0) && source_ && source_->EnsureSize())
        region_ = {0, 0, source_->width(), source_->height()};
}

Rect Sprite::bounds() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

bool Sprite::Resolve(RenderBackend& backend, float screenPixelsPerSourcePixel, bool silhouette,
                     SpriteTexture& out) const {
    if (!source_ || region_.width <= 0 || region_.height <= 0) return false;
    const SpriteSource::Texture* tex = source_->Acquire(backend, screenPixelsPerSourcePixel, silhouette);
    if (!tex || tex->w <= 0 || tex->h <= 0) return false;
    // Each axis has its own factor because the texture's height is rounded separately. A
    // 200-pixel-wide source in a 400-pixel texture gives sx = 2, so a region at x = 10 starts at
    // texture pixel 20, or u = 0.05.
    const float sx = static_cast<float>(tex->w) / source_->width();
    const float sy = static_cast<float>(tex->h) / source_->height();
    out.id = tex->id;
    out.scale = sx;
    out.pixels = {region_.x * sx, region_.y * sy, region_.width * sx, region_.height * sy};
    out.uv = {out.pixels.x / tex->w, out.pixels.y / tex->h, out.pixels.width / tex->w, out.pixels.height / tex->h};
    return true;
}

void Sprite::DrawQuad(RenderBackend& backend, const Vector2 corners[4], Color color, bool silhouette,
                      BlendMode blend) const {
    // Keeps the divisions by the region's size below from running on an empty region.
    if (region_.width <= 0) return;
    // Screen size along the picture's top edge and left edge, whichever needs more detail.
    const float wide = Vector2::Distance(corners[0], corners[1]) / region_.width;
    const float high = Vector2::Distance(corners[0], corners[3]) / region_.height;
    SpriteTexture tex;
    if (!Resolve(backend, std::max(wide, high), silhouette, tex)) return;
    // An upright quad within a pixel of the texture's size is drawn at exactly that size on
    // whole pixels: sharp, and the software renderer copies it without scaling.
    const float w = corners[1].x - corners[0].x, h = corners[3].y - corners[0].y;
    const float tw = tex.pixels.width, th = tex.pixels.height;
    const bool upright = std::fabs(corners[0].y - corners[1].y) < 1e-3f && std::fabs(corners[3].y - corners[2].y) < 1e-3f &&
                         std::fabs(corners[0].x - corners[3].x) < 1e-3f && std::fabs(corners[1].x - corners[2].x) < 1e-3f;
    if (upright && std::fabs(std::fabs(w) - tw) < 1.0f && std::fabs(std::fabs(h) - th) < 1.0f &&
        std::fabs(tw - std::round(tw)) < 1e-3f && std::fabs(th - std::round(th)) < 1e-3f) {
        const float x0 = std::round(std::min(corners[0].x, corners[1].x));
        const float y0 = std::round(std::min(corners[0].y, corners[3].y));
        // A mirrored quad has a negative w, so left and right swap to keep the mirroring. With a
        // 64-pixel texture, corners at 31.6 and 95.2 snap to 32 and 96; given the other way round,
        // they snap to 96 and 32.
        const float left = w >= 0 ? x0 : x0 + tw, right = w >= 0 ? x0 + tw : x0;
        const float top = h >= 0 ? y0 : y0 + th, bottom = h >= 0 ? y0 + th : y0;
        const Vector2 snapped[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        backend.DrawQuad(tex.id, snapped, tex.uv, color, blend);
        return;
    }
    backend.DrawQuad(tex.id, corners, tex.uv, color, blend);
}

void Sprite::DrawSliced(RenderBackend& backend, Rect dest, float borderScale, Color color) const {
    // Without a border there is nothing to keep unstretched, so a plain quad is enough.
    if (border_.IsZero()) {
        const Vector2 c[4] = {{dest.x, dest.y}, {dest.x + dest.width, dest.y},
                              {dest.x + dest.width, dest.y + dest.height}, {dest.x, dest.y + dest.height}};
        DrawQuad(backend, c, color);
        return;
    }
    SpriteTexture tex;
    // Rasterise for the border's detail; the stretched middle scales whatever it gets.
    if (!Resolve(backend, borderScale, false, tex)) return;
    const SliceBorder b{border_.left * tex.scale, border_.bottom * tex.scale, border_.right * tex.scale,
                        border_.top * tex.scale};
    // The border is now in texture pixels, so its scale is divided by the texture's. With
    // borderScale 1.5 and texture scale 2, a 10-pixel border is 20 texture pixels, times 0.75
    // gives 15 on screen.
    backend.DrawNineSlice(tex.id, tex.pixels, b, dest, borderScale / tex.scale, color);
}

}  // namespace vex
