/*
 * Turns quads, rectangles and nine-slice panels into vertices and triangle indices for the virtual
 * DrawGeometry, so a backend implements only that call to support them. FillRect goes through
 * DrawQuad, while DrawNineSlice builds its own grid and sends it in one call. Colours pass through
 * MakeVertex, which converts them to bytes.
 */
#include "engine/render/RenderBackend.h"

#include <cmath>

namespace vex {
namespace {
// Clamping comes first so the cast cannot overflow, and adding 0.5 rounds to nearest: 0.5 gives
// 128.
uint8_t ToByte(float c) { return static_cast<uint8_t>(Mathf::Clamp01(c) * 255.0f + 0.5f); }
// Two triangles share the diagonal from corner 0 to corner 2.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
}  // namespace

Vertex RenderBackend::MakeVertex(float x, float y, Color c, float u, float v) {
    Vertex out;
    out.x = x;
    out.y = y;
    out.r = ToByte(c.r);
    out.g = ToByte(c.g);
    out.b = ToByte(c.b);
    out.a = ToByte(c.a);
    out.u = u;
    out.v = v;
    return out;
}

void RenderBackend::DrawQuad(TextureId texture, const Vector2 corners[4], Rect uv, Color color, BlendMode blend) {
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    Vertex v[4] = {
        MakeVertex(corners[0].x, corners[0].y, color, u0, v0),
        MakeVertex(corners[1].x, corners[1].y, color, u1, v0),
        MakeVertex(corners[2].x, corners[2].y, color, u1, v1),
        MakeVertex(corners[3].x, corners[3].y, color, u0, v1),
    };
    DrawGeometry(texture, v, 4, kQuadIndices, 6, blend);
}

void RenderBackend::FillRect(Rect r, Color color, BlendMode blend) {
    const Vector2 c[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    DrawQuad(0, c, Rect{0, 0, 1, 1}, color, blend);
}

void RenderBackend::DrawNineSlice(TextureId texture, Rect src, SliceBorder border, Rect dst, float borderScale,
                                  Color color, BlendMode blend) {
    int tw = 0, th = 0;
    if (!TextureSize(texture, tw, th) || tw <= 0 || th <= 0) return;
    // Screen sizes of the four edges, shrunk proportionally when they would overlap.
    float l = border.left * borderScale, r = border.right * borderScale;
    float t = border.top * borderScale, b = border.bottom * borderScale;
    // Two 30-pixel edges in a 40-pixel target are scaled by 2/3 to 20 each, leaving no middle
    // column.
    if (l + r > dst.width && l + r > 0) { const float k = dst.width / (l + r); l *= k; r *= k; }
    if (t + b > dst.height && t + b > 0) { const float k = dst.height / (t + b); t *= k; b *= k; }
    // The nine pieces meet on whole pixels: the software renderer rounds each piece on its
    // own, and fractional edges would leave hairline seams inside the panel.
    const float xs[4] = {std::round(dst.x), std::round(dst.x + l), std::round(dst.x + dst.width - r),
                         std::round(dst.x + dst.width)};
    const float ys[4] = {std::round(dst.y), std::round(dst.y + t), std::round(dst.y + dst.height - b),
                         std::round(dst.y + dst.height)};
    // Texture coordinates use the full border even when the screen edges were shrunk, so the edge
    // art is squeezed rather than cropped.
    const float us[4] = {src.x / tw, (src.x + border.left) / tw, (src.x + src.width - border.right) / tw,
                         (src.x + src.width) / tw};
    const float vs[4] = {src.y / th, (src.y + border.top) / th, (src.y + src.height - border.bottom) / th,
                         (src.y + src.height) / th};
    // The nine pieces share a 4x4 grid of vertices, stored row by row, so neighbours use identical
    // edge positions.
    Vertex v[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) v[j * 4 + i] = MakeVertex(xs[i], ys[j], color, us[i], vs[j]);
    // Nine cells of two triangles need at most 54 indices.
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Cells without area are left out, such as a zero-width border or a middle squeezed
            // away; rounding can also make a size negative.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            // The corners run clockwise on screen from the top-left: the centre cell (i = 1, j =
            // 1) uses vertices 5, 6, 10 and 9.
            const int a = j * 4 + i, bb = a + 1, c = a + 5, d = a + 4;
            idx[n++] = a; idx[n++] = bb; idx[n++] = c;
            idx[n++] = a; idx[n++] = c; idx[n++] = d;
        }
    }
    if (n > 0) DrawGeometry(texture, v, 16, idx, n, blend);
}

}  // namespace vex
