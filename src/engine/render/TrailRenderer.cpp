#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace vex {

void TrailRenderer::Awake() {
    points_.resize(kMaxPoints);
    mesh_.Reserve(kMaxPoints + 1);  // the recorded points and the object's own position
}

void TrailRenderer::Clear() {
    head_ = 0;
    count_ = 0;
}

Vector3 TrailRenderer::GetPosition(int i) const { return i >= 0 && i < count_ ? At(i).position : Vector3{}; }

void TrailRenderer::Record() {
    if (points_.empty()) points_.resize(kMaxPoints);
    const float now = Time::time();
    while (count_ > 0 && now - At(0).born > time_) {
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    if (!emitting_) return;
    const Vector3 pos = transform()->position();
    if (count_ > 0 && Vector3::Distance(At(count_ - 1).position, pos) < minVertexDistance_) return;
    if (count_ == kMaxPoints) {
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    points_[static_cast<size_t>((head_ + count_) % kMaxPoints)] = {pos, now};
    ++count_;
}

void TrailRenderer::Draw(const RenderView& view) {
    if (!view.backend || count_ == 0 || time_ <= 0) return;
    const float now = Time::time();
    mesh_.Clear();
    for (int i = 0; i < count_; ++i) {
        const Point& p = At(i);
        const float t = Mathf::Clamp01((now - p.born) / time_);  // 0 at the object, 1 at the tail
        mesh_.Add(view.ToScreen(p.position), Mathf::LerpUnclamped(startWidth_, endWidth_, t) * 0.5f * view.pixelsPerUnit,
                  Color::Lerp(startColor_, endColor_, t));
    }
    if (emitting_)
        mesh_.Add(view.ToScreen(transform()->position()), startWidth_ * 0.5f * view.pixelsPerUnit, startColor_);
    // The strip runs from the tail to the object; StripMesh only needs the order to be consistent.
    mesh_.Draw(*view.backend, false);
}

}  // namespace vex
