#pragma once
// TextMesh: text standing in the world (the towers' level labels). The font's size is
// fontSize x characterSize / 10 world units (lines are spaced by the font's own line
// height, a little more); the text block is placed around the object's origin by its
// anchor and lines are aligned within the block. Glyphs are rasterised at the pixel size
// they cover on screen and drawn unscaled, so the text stays sharp at any zoom.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Fonts.h"
#include "engine/render/WorldRenderer.h"

namespace vex {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public WorldRenderer {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : fontSize_; }
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float s) { characterSize_ = s; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a) { anchor_ = a; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    FontStyle fontStyle() const { return style_; }
    void SetFontStyle(FontStyle s) { style_ = s; }

    // The font's size in local world units.
    float emSize() const { return static_cast<float>(fontSize_) * characterSize_ / 10.0f; }
    // Size of the whole text block in local world units.
    Vector2 LocalSize() const;

    void Draw(const RenderView& view) override;

private:
    std::string text_;
    int fontSize_ = 20;
    float characterSize_ = 0.1f;
    Color color_ = Color::White();
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextAlignment alignment_ = TextAlignment::Center;
    FontStyle style_ = FontStyle::Regular;
    mutable std::vector<std::string_view> lines_;
};

}  // namespace vex
