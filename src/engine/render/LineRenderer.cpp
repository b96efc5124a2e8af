/*
 * Stores a list of points and, on Draw, turns them into a strip: it measures the distance along
 * the points, maps each to the screen and gives mesh_ a half width and colour for it. lengths_ and
 * mesh_ are refilled on each draw.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace vex {

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::Draw(const RenderView& view) {
    const int n = positionCount();
    if (n < 2 || !view.backend) return;
    const Affine3* m = useWorldSpace_ ? nullptr : &transform()->localToWorld();
    // Width and colour follow the distance travelled along the line.
    lengths_.resize(static_cast<size_t>(n));
    lengths_[0] = 0;
    for (int i = 1; i < n; ++i)
        lengths_[i] = lengths_[i - 1] + Vector3::Distance(positions_[i], positions_[i - 1]);
    const float total = lengths_[n - 1] > 0 ? lengths_[n - 1] : 1.0f;
    mesh_.Clear();
    for (int i = 0; i < n; ++i) {
        // When all points coincide there is no length to divide by, so t follows the index
        // instead: three points get 0, 0.5 and 1.
        const float t = n > 1 && lengths_[n - 1] > 0 ? lengths_[i] / total : static_cast<float>(i) / (n - 1);
        const Vector3 world = m ? m->MultiplyPoint(positions_[i]) : positions_[i];
        const float width = Mathf::LerpUnclamped(startWidth_, endWidth_, t);
        mesh_.Add(view.ToScreen(world), width * 0.5f * view.pixelsPerUnit, Color::Lerp(startColor_, endColor_, t));
    }
    // The stretch from the last point back to the first is not part of the measured length.
    mesh_.Draw(*view.backend, loop_);
}

}  // namespace vex
