#pragma once
// Shadow: draws the graphics of its object a second time, under themselves, in the effect
// colour and shifted by the effect distance (canvas units, x right, y up): the dark edge
// under the game's captions. With useGraphicAlpha the shadow fades with the graphic, so
// invisible letters (the typewriter's unwritten rest) cast no shadow.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vex {

class Shadow : public Component {
public:
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color c) { effectColor_ = c; }
    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 d) { effectDistance_ = d; }
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool v) { useGraphicAlpha_ = v; }

private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{2, -2};
    bool useGraphicAlpha_ = true;
};

}  // namespace vex
