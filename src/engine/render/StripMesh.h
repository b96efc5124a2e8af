#pragma once
// StripMesh: builds and draws a band of varying width and colour through a list of screen
// points (mitred at the joints); the line and trail renderers share it. Its buffers are
// kept between frames, so a steady line is drawn without allocating.
#include <vector>

#include "engine/render/RenderBackend.h"

namespace vex {

class StripMesh {
public:
    void Clear();
    // Makes room for this many points up front (a trail's whole ring).
    void Reserve(int points);
    // Appends a point; points closer than a fraction of a pixel to the previous one are merged.
    void Add(Vector2 screen, float halfWidth, Color color);
    int pointCount() const { return static_cast<int>(points_.size()); }
    // Draws the band; `closed` joins the last point back to the first.
    void Draw(RenderBackend& backend, bool closed);

private:
    struct Point {
        Vector2 p;
        float halfWidth;
        Color color;
    };
    std::vector<Point> points_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace vex
