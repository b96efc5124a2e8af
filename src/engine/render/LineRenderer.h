#pragma once
// LineRenderer: a band through a list of points (the chain-lightning bolt, rope-like
// decorations), in world space or in its object's local space, with a width and a colour
// that run from the start value to the end value along the line's length.
#include <vector>

#include "engine/render/StripMesh.h"
#include "engine/render/WorldRenderer.h"

namespace vex {

class LineRenderer : public WorldRenderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are placed at the origin.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool v) { useWorldSpace_ = v; }
    bool loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
    void SetWidth(float width) { SetWidth(width, width); }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetColors(Color start, Color end) { startColor_ = start; endColor_ = end; }
    void SetColor(Color c) { SetColors(c, c); }

    void Draw(const RenderView& view) override;

private:
    std::vector<Vector3> positions_;
    std::vector<float> lengths_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 0.1f, endWidth_ = 0.1f;
    Color startColor_ = Color::White(), endColor_ = Color::White();
    StripMesh mesh_;
};

}  // namespace vex
