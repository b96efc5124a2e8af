#pragma once
// TrailRenderer: a fading band behind a moving object (the magic tower's projectile). It
// records its object's past positions (at least minVertexDistance apart, each kept for
// `time` seconds of game time) and draws from the object back along them, the width and
// colour running from the start values at the object to the end values at the tail.
#include <vector>

#include "engine/render/StripMesh.h"
#include "engine/render/WorldRenderer.h"

namespace vex {

class TrailRenderer : public WorldRenderer {
public:
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetColors(Color start, Color end) { startColor_ = start; endColor_ = end; }
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
    // While false no new points are recorded; the recorded ones still fade out.
    bool emitting() const { return emitting_; }
    void SetEmitting(bool v) { emitting_ = v; }
    // Forgets every recorded point.
    void Clear();
    // Recorded points (the object's current position is not among them).
    int pointCount() const { return count_; }
    // The i-th recorded point, oldest first.
    Vector3 GetPosition(int i) const;
    // Records the object's position now and drops points older than `time` (run every frame).
    void Record();

    void Draw(const RenderView& view) override;

    static constexpr int kMaxPoints = 128;

protected:
    void Awake() override;
    void LateUpdate() override { Record(); }

private:
    struct Point {
        Vector3 position;
        float born;
    };
    const Point& At(int i) const { return points_[static_cast<size_t>((head_ + i) % kMaxPoints)]; }
    float time_ = 5;
    float startWidth_ = 0.1f, endWidth_ = 0.0f;
    Color startColor_ = Color::White(), endColor_ = Color{1, 1, 1, 0};
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    std::vector<Point> points_;  // ring of kMaxPoints
    int head_ = 0, count_ = 0;
    StripMesh mesh_;
};

}  // namespace vex
