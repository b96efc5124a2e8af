/*
 * Collects screen points and turns them into a triangle band, two vertices per point and two
 * triangles per segment. Add fills the point list, Draw rebuilds the mesh from it, and Clear
 * starts a new line while keeping the buffers' capacity.
 */
#include "engine/render/StripMesh.h"

namespace vex {
namespace {
Vector2 Perp(Vector2 v) { return {-v.y, v.x}; }
}  // namespace

void StripMesh::Clear() { points_.clear(); }

void StripMesh::Reserve(int points) {
    const size_t n = static_cast<size_t>(std::max(points, 0)) + 1;  // + the closing point
    points_.reserve(n);
    vertices_.reserve(n * 2);
    indices_.reserve(n * 6);
}

void StripMesh::Add(Vector2 screen, float halfWidth, Color color) {
    // 0.01 is a squared distance, so the limit is 0.1 pixel. The earlier position stays, with the
    // newer width and colour.
    if (!points_.empty() && (points_.back().p - screen).SqrMagnitude() < 0.01f) {
        points_.back().halfWidth = halfWidth;
        points_.back().color = color;
        return;
    }
    points_.push_back({screen, halfWidth, color});
}

void StripMesh::Draw(RenderBackend& backend, bool closed) {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return;
    // The repeated first point gets the same neighbours as the original, so both ends of the band
    // meet exactly. It is removed again below.
    if (closed && n > 2) points_.push_back(points_.front());
    const int count = static_cast<int>(points_.size());
    vertices_.clear();
    indices_.clear();
    for (int i = 0; i < count; ++i) {
        const Vector2 p = points_[i].p;
        Vector2 before, after;
        if (i > 0) before = (p - points_[i - 1].p).Normalized();
        else if (closed && n > 2) before = (p - points_[count - 2].p).Normalized();
        if (i + 1 < count) after = (points_[i + 1].p - p).Normalized();
        else if (closed && n > 2) after = (points_[1].p - p).Normalized();
        // An open end, or a closing point equal to the last, has one direction only and uses it
        // for both.
        if (before.SqrMagnitude() == 0) before = after;
        if (after.SqrMagnitude() == 0) after = before;
        Vector2 tangent = (before + after).Normalized();
        // A full reversal cancels the sum, so the outgoing direction is used.
        if (tangent.SqrMagnitude() == 0) tangent = after;
        const Vector2 normal = Perp(tangent);
        // Mitre: keep the band's width across sharp joints, at most doubled.
        const float cosHalf = std::max(Vector2::Dot(normal, Perp(after)), 0.5f);
        // A right-angle turn has cosHalf 0.707, so a halfWidth of 10 becomes about 14.1.
        const Vector2 off = normal * (points_[i].halfWidth / cosHalf);
        vertices_.push_back(RenderBackend::MakeVertex(p.x + off.x, p.y + off.y, points_[i].color));
        vertices_.push_back(RenderBackend::MakeVertex(p.x - off.x, p.y - off.y, points_[i].color));
        if (i > 0) {
            const int a = (i - 1) * 2;
            indices_.insert(indices_.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    if (closed && n > 2) points_.pop_back();
    backend.DrawGeometry(0, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size()), BlendMode::Blend);
}

}  // namespace vex
