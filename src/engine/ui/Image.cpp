/*
 * Draws an interface rectangle as a quad, a bordered box or a partial fill. Draw settles the local
 * rectangle and colour, maps the four corners to the screen once, then branches on the type. The
 * fill interpolates between those corners, so their order in q matters to it as much as to the
 * quad calls.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/RectTransform.h"

namespace vex {

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform* rt = rectTransform();
    const Rect region = sprite_->region();
    const Rect p = rt->parentRect();
    // The size delta adds to the span between the anchors, so that span is taken off: a sprite 100
    // wide in a parent 400 wide with anchors at 0 and 0.5 needs 100 - 200 = -100.
    const Vector2 span{p.width * (rt->anchorMax().x - rt->anchorMin().x), p.height * (rt->anchorMax().y - rt->anchorMin().y)};
    rt->SetSizeDelta({region.width - span.x, region.height - span.y});
}

int Image::FillTriangles(Vector2* out) const {
    switch (fillMethod_) {
        case FillMethod::Horizontal: return ImageGeometry::HorizontalFill(fillAmount_, fillOrigin_ == 1, out);
        case FillMethod::Vertical: return ImageGeometry::VerticalFill(fillAmount_, fillOrigin_ == 1, out);
        case FillMethod::Radial360: return ImageGeometry::RadialFill360(fillAmount_, fillOrigin_, fillClockwise_, out);
    }
    return 0;
}

void Image::Draw(const GraphicDrawArgs& args) {
    RenderBackend& backend = *args.backend;
    const Transform* t = transform();
    Rect r = rectTransform()->rect();
    if (r.width == 0 || r.height == 0) return;
    if (sprite_ && preserveAspect_ && type_ != Type::Sliced) {
        const Rect region = sprite_->region();
        if (region.height > 0) r = ImageGeometry::PreserveAspect(r, rectTransform()->pivot(), region.width / region.height);
    }
    const Color c = args.Final(color_, tint_);
    if (c.a <= 0) return;
    // Screen corners: top-left, top-right, bottom-right, bottom-left.
    const Vector2 q[4] = {args.ToScreen(t, {r.x, r.y + r.height}), args.ToScreen(t, {r.x + r.width, r.y + r.height}),
                          args.ToScreen(t, {r.x + r.width, r.y}), args.ToScreen(t, {r.x, r.y})};

    if (type_ == Type::Filled) {
        Vector2 unit[ImageGeometry::kMaxFillVertices];
        const int n = FillTriangles(unit);
        if (n == 0) return;
        TextureId tex = 0;
        Rect uv{0, 0, 1, 1};
        if (sprite_) {
            SpriteTexture st;
            // Screen pixels per source pixel: a region 64 wide drawn 128 pixels wide gives 2. The
            // lower bound of 1 prevents division by zero.
            const float scale = Vector2::Distance(q[0], q[1]) / std::max(1.0f, sprite_->region().width);
            if (!sprite_->Resolve(backend, scale, false, st)) return;
            tex = st.id;
            uv = st.uv;
        }
        Vertex v[ImageGeometry::kMaxFillVertices];
        for (int i = 0; i < n; ++i) {
            // Bilinear over the (possibly rotated) quad; v grows downward in the texture.
            const Vector2 u = unit[i];
            const Vector2 bottom = Vector2::Lerp(q[3], q[2], u.x), top = Vector2::Lerp(q[0], q[1], u.x);
            const Vector2 p = Vector2::Lerp(bottom, top, u.y);
            // The unit square's y grows upward, so it is flipped: y 1 reads uv.y and y 0 reads
            // uv.y + uv.height.
            v[i] = RenderBackend::MakeVertex(p.x, p.y, c, uv.x + u.x * uv.width, uv.y + (1 - u.y) * uv.height);
        }
        backend.DrawTriangles(tex, v, n);
        return;
    }

    if (type_ == Type::Sliced && sprite_ && !sprite_->border().IsZero()) {
        // DrawSliced takes an upright box, so an image turned off the axes falls through to the
        // plain quad, which stretches its border too.
        const bool axisAligned = std::fabs(q[0].y - q[1].y) < 0.01f && std::fabs(q[0].x - q[3].x) < 0.01f;
        if (axisAligned) {
            const float x0 = std::min(q[0].x, q[1].x), x1 = std::max(q[0].x, q[1].x);
            const float y0 = std::min(q[0].y, q[3].y), y1 = std::max(q[0].y, q[3].y);
            // The smaller stretch is used for both axes: 200 by 50 units shown on 400 by 75 pixels
            // gives min(2, 1.5) = 1.5.
            const float scale = std::min((x1 - x0) / std::fabs(r.width), (y1 - y0) / std::fabs(r.height));
            sprite_->DrawSliced(backend, {x0, y0, x1 - x0, y1 - y0}, scale / pixelsPerUnitMultiplier_, c);
            return;
        }
    }
    if (sprite_) sprite_->DrawQuad(backend, q, c);
    else backend.DrawQuad(0, q, Rect{0, 0, 1, 1}, c);
}

}  // namespace vex
