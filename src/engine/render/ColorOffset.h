#pragma once
// ColorOffset: the sprite colour-offset effect. While enabled it adds its red, green and
// blue to the colour of the SpriteRenderer on the same object (the enemy flashes and tints
// with it). Negative values are treated as zero.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vex {

class SpriteRenderer;

class ColorOffset : public Component {
public:
    float red() const { return red_; }
    float green() const { return green_; }
    float blue() const { return blue_; }
    void SetOffset(float red, float green, float blue) { red_ = red; green_ = green; blue_ = blue; }
    Color offset() const { return {red_, green_, blue_, 0}; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float red_ = 0, green_ = 0, blue_ = 0;
};

}  // namespace vex
