/*
 * Draws a sprite by turning its local bounds into world corners, then screen corners, and passing
 * them to Sprite::DrawQuad. A second pass adds the colour offset gathered from the material and
 * the ColorOffset component.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorOffset.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"

namespace vex {

void SpriteRenderer::OnEnable() {
    // A ColorOffset that was enabled before this renderer existed.
    if (!offset_)
        if (auto* co = GetComponent<ColorOffset>(); co && co->isActiveAndEnabled()) offset_ = co;
}

void SpriteRenderer::SetSprite(std::string_view name) { sprite_ = Sprites::Get(name); }

Color SpriteRenderer::EffectiveOffset() const {
    Color off = material_ ? material_->offset : Color::Clear();
    if (offset_ && offset_->isActiveAndEnabled()) {
        off.r += offset_->red();
        off.g += offset_->green();
        off.b += offset_->blue();
    }
    // Clamping comes after the sum, so a negative part can cancel a positive one: -0.2 from the
    // material and 0.5 from the component give 0.3.
    return {std::max(off.r, 0.0f), std::max(off.g, 0.0f), std::max(off.b, 0.0f), 0};
}

bool SpriteRenderer::WorldCorners(Vector3 out[4]) const {
    if (!sprite_) return false;
    const Rect b = sprite_->bounds();
    float x0 = b.x, x1 = b.x + b.width, y0 = b.y, y1 = b.y + b.height;
    // Negating both edges mirrors about the pivot: edges -1 and 3 become 1 and -3. The corners
    // keep their picture order, which is how DrawQuad sees the flip.
    if (flipX_) { x0 = -x0; x1 = -x1; }
    if (flipY_) { y0 = -y0; y1 = -y1; }
    const Affine3& m = transform()->localToWorld();
    out[0] = m.MultiplyPoint({x0, y1, 0});
    out[1] = m.MultiplyPoint({x1, y1, 0});
    out[2] = m.MultiplyPoint({x1, y0, 0});
    out[3] = m.MultiplyPoint({x0, y0, 0});
    return true;
}

void SpriteRenderer::Draw(const RenderView& view) {
    if (!sprite_ || !view.backend) return;
    Color c = color_;
    if (material_) c = c * material_->tint;
    // A fully transparent sprite skips the offset pass too.
    if (c.a <= 0) return;
    Vector3 world[4];
    if (!WorldCorners(world)) return;
    Vector2 screen[4];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        screen[i] = view.ToScreen(world[i]);
        minX = std::min(minX, screen[i].x);
        maxX = std::max(maxX, screen[i].x);
        minY = std::min(minY, screen[i].y);
        maxY = std::max(maxY, screen[i].y);
    }
    // The box encloses all four corners, so a rotated sprite is skipped only when its whole box is
    // off screen.
    if (view.Outside(minX, minY, maxX, maxY)) return;
    sprite_->DrawQuad(*view.backend, screen, c);
    // The silhouette is white, so the offset becomes its colour; the sprite's alpha makes the glow
    // fade along with it.
    const Color off = EffectiveOffset();
    if (off.r > 0 || off.g > 0 || off.b > 0)
        sprite_->DrawQuad(*view.backend, screen, Color{off.r, off.g, off.b, c.a}, true, BlendMode::Add);
}

}  // namespace vex
