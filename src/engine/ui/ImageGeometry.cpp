#include "engine/ui/ImageGeometry.h"

#include <cmath>

namespace vex {
namespace {
void Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2* out) {
    out[0] = a; out[1] = b; out[2] = c;
    out[3] = a; out[4] = c; out[5] = d;
}

// Where the ray from the centre at `deg` degrees (counter-clockwise from +x) leaves the square.
Vector2 Edge(float deg) {
    const float r = deg * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    const float k = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * k, 0.5f + s * k};
}
}  // namespace

int ImageGeometry::HorizontalFill(float amount, bool fromRight, Vector2* out) {
    const float a = Mathf::Clamp01(amount);
    if (a <= 0) return 0;
    const float x0 = fromRight ? 1 - a : 0, x1 = fromRight ? 1 : a;
    Quad({x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}, out);
    return 6;
}

int ImageGeometry::VerticalFill(float amount, bool fromTop, Vector2* out) {
    const float a = Mathf::Clamp01(amount);
    if (a <= 0) return 0;
    const float y0 = fromTop ? 1 - a : 0, y1 = fromTop ? 1 : a;
    Quad({0, y0}, {1, y0}, {1, y1}, {0, y1}, out);
    return 6;
}

int ImageGeometry::RadialFill360(float amount, int origin, bool clockwise, Vector2* out) {
    const float a = Mathf::Clamp01(amount);
    if (a <= 0) return 0;
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[((origin % 4) + 4) % 4];
    const float sweep = a * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;  // y is up: clockwise turns toward smaller angles
    const float end = start + dir * sweep;
    constexpr float kEps = 1e-3f;

    // Boundary points in turning order: the start, the corners passed, the end.
    Vector2 rim[6];
    int n = 0;
    rim[n++] = Edge(start);
    // Corners sit at 45 + 90k degrees; step through those strictly between start and end.
    float corner = clockwise ? std::floor((start - 45) / 90) * 90 + 45 : std::ceil((start - 45) / 90) * 90 + 45;
    if (std::fabs(corner - start) < kEps) corner += dir * 90;
    while (n < 5 && (clockwise ? corner > end + kEps : corner < end - kEps)) {
        rim[n++] = Edge(corner);
        corner += dir * 90;
    }
    rim[n++] = Edge(end);

    const Vector2 centre{0.5f, 0.5f};
    int count = 0;
    for (int i = 0; i + 1 < n; ++i) {
        out[count++] = centre;
        out[count++] = rim[i];
        out[count++] = rim[i + 1];
    }
    return count;
}

Rect ImageGeometry::PreserveAspect(Rect r, Vector2 pivot, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float rectAspect = r.width / r.height;
    if (rectAspect > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

}  // namespace vex
