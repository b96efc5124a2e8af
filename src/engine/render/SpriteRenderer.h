#pragma once
// SpriteRenderer: draws one sprite at its object's transform, tinted by a colour (alpha
// included), optionally mirrored, in its sorting layer and order. A shared SpriteMaterial
// (the looks the enemy's status effects swap) multiplies a tint and adds a colour offset;
// a ColorOffset component on the same object adds its own offset. Offsets are drawn as a
// second, additive pass of the sprite's silhouette, so they show in the pixels.
#include <memory>
#include <string>

#include "engine/render/WorldRenderer.h"

namespace vex {

class Sprite;
class ColorOffset;

// A look shared by many sprites: `tint` multiplies the renderer's colour, `offset`'s red,
// green and blue are added on top (its alpha is unused).
struct SpriteMaterial {
    std::string name;
    Color tint = Color::White();
    Color offset = Color::Clear();
};

class SpriteRenderer : public WorldRenderer {
public:
    Sprite* sprite() const { return sprite_; }
    void SetSprite(Sprite* sprite) { sprite_ = sprite; }
    // Looks the sprite up in the library (nullptr, logged once, when unknown).
    void SetSprite(std::string_view name);
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool v) { flipY_ = v; }
    const std::shared_ptr<const SpriteMaterial>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<const SpriteMaterial> m) { material_ = std::move(m); }

    // The colour offset that will be added when drawn (material plus ColorOffset).
    Color EffectiveOffset() const;
    // World-space corners of the drawn picture: top-left, top-right, bottom-right, bottom-left.
    bool WorldCorners(Vector3 out[4]) const;

    void Draw(const RenderView& view) override;

protected:
    void OnEnable() override;

private:
    friend class ColorOffset;
    Sprite* sprite_ = nullptr;
    Color color_ = Color::White();
    bool flipX_ = false, flipY_ = false;
    std::shared_ptr<const SpriteMaterial> material_;
    ColorOffset* offset_ = nullptr;  // set by the ColorOffset on this object while it is enabled
};

}  // namespace vex
