/*
 * Lays out a text block in local units and draws it line by line as textured quads. LocalSize
 * measures at a fixed font size and scales the result, while Draw derives the raster size from the
 * transform and the view, then places the lines by anchor and alignment. Both refill the shared
 * scratch list lines_.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace vex {
namespace {
// Font size used for layout: measurements scale linearly with it.
constexpr int kMeasureSize = 64;
}  // namespace

Vector2 TextMesh::LocalSize() const {
    lines_.clear();
    Fonts::Wrap(text_, kMeasureSize, style_, 0, lines_);
    const float perPixel = emSize() / static_cast<float>(kMeasureSize);
    float width = 0;
    for (auto line : lines_) width = std::max(width, Fonts::Measure(line, kMeasureSize, style_).x);
    return {width * perPixel, static_cast<float>(Fonts::LineHeight(kMeasureSize, style_)) * perPixel *
                                  static_cast<float>(lines_.size())};
}

void TextMesh::Draw(const RenderView& view) {
    if (!view.backend || text_.empty() || color_.a <= 0) return;
    const Affine3& m = transform()->localToWorld();
    // Screen pixels one local unit covers (vertically), to rasterise at the drawn size.
    const Vector3 up = m.MultiplyVector({0, 1, 0});
    const float screenPerLocal = std::sqrt(up.x * up.x + up.y * up.y) * view.pixelsPerUnit;
    const int rasterSize = static_cast<int>(std::lround(emSize() * screenPerLocal));
    // Also catches a scale of zero, before the division below.
    if (rasterSize < 2 || rasterSize > 512) return;
    // Taken from the scale, not the rounded size: at 202 pixels per unit an em of 0.2 covers 40.4
    // pixels, is rasterised at 40 and drawn at 40.
    const float local = 1.0f / screenPerLocal;  // local units per raster pixel: runs are drawn unscaled
    const float advance = static_cast<float>(Fonts::LineHeight(rasterSize, style_)) * local;

    lines_.clear();
    Fonts::Wrap(text_, rasterSize, style_, 0, lines_);
    float blockW = 0;
    for (auto line : lines_) blockW = std::max(blockW, Fonts::Measure(line, rasterSize, style_).x * local);
    const float blockH = advance * static_cast<float>(lines_.size());
    const int a = static_cast<int>(anchor_);
    // The anchor counts row by row through a 3 by 3 grid: 4 gives column 1, row 1, which centres
    // the block on the origin.
    const int col = a % 3, row = a / 3;
    const float left = col == 0 ? 0 : col == 1 ? -blockW * 0.5f : -blockW;
    const float top = row == 0 ? 0 : row == 1 ? blockH * 0.5f : blockH;

    for (size_t i = 0; i < lines_.size(); ++i) {
        const TextRun* run = Fonts::GetRun(*view.backend, lines_[i], rasterSize, style_);
        // A line without a run is skipped but keeps its place, since y follows from the index.
        if (!run) continue;
        const float w = static_cast<float>(run->width) * local, h = static_cast<float>(run->height) * local;
        float x = left;
        if (alignment_ == TextAlignment::Center) x += (blockW - w) * 0.5f;
        else if (alignment_ == TextAlignment::Right) x += blockW - w;
        const float y = top - advance * static_cast<float>(i);
        Vector2 q[4] = {view.ToScreen(m.MultiplyPoint({x, y, 0})), view.ToScreen(m.MultiplyPoint({x + w, y, 0})),
                        view.ToScreen(m.MultiplyPoint({x + w, y - h, 0})), view.ToScreen(m.MultiplyPoint({x, y - h, 0}))};
        // Upright text lands on whole pixels, so the run is copied unscaled.
        if (std::fabs(q[0].y - q[1].y) < 1e-3f && std::fabs(q[0].x - q[3].x) < 1e-3f && q[1].x > q[0].x && q[3].y > q[0].y) {
            // Only one corner is rounded; the others follow from the run's pixel size, so rounding
            // cannot stretch it.
            const float x0 = std::round(q[0].x), y0 = std::round(q[0].y);
            const float rw = static_cast<float>(run->width), rh = static_cast<float>(run->height);
            q[0] = {x0, y0};
            q[1] = {x0 + rw, y0};
            q[2] = {x0 + rw, y0 + rh};
            q[3] = {x0, y0 + rh};
        }
        view.backend->DrawQuad(run->id, q, Rect{0, 0, 1, 1}, color_);
    }
}

}  // namespace vex
