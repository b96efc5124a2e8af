/*
 * Moves one pickup through its life by tweens and one delayed call. DropEvent starts the fall and
 * the auto-collect timer; a touch or that timer leads to ClickEvent, which ends both and starts
 * the flight; the flight's completion runs FinishEvent, which credits the prize and hides the
 * pickup in its pool. The collecting_ flag spans the flight and is cleared on return and at the
 * next drop, so a reused pickup can be collected again.
 */
#include "game/currency/Pickup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"

namespace vexgame {
namespace {

constexpr const char* kAutoCollectTag = "AutoCollect";

// A smooth curve through three points, sampled 10 times per segment.
vex::PathOptions CurveOptions() {
    vex::PathOptions options;
    options.type = vex::PathType::CatmullRom;
    options.mode = vex::PathMode::Full3D;
    options.resolution = 10;
    return options;
}

}  // namespace

void Pickup::Awake() {
    renderer_ = GetComponent<vex::SpriteRenderer>();
    collider_ = GetComponent<vex::Collider2D>();
}

bool Pickup::isActive() const {
    // The renderer's enabled flag is itself the active state; no separate flag has to be kept in
    // step with it.
    const vex::SpriteRenderer* r = renderer_.Get();
    return r && r->enabled();
}

void Pickup::SetState(bool isActive, vex::GameObject* pool) {
    vex::Ref<vex::GameObject>& remembered = RememberedPool();
    if (isActive) {
        if (vex::SpriteRenderer* r = renderer_.Get()) r->SetEnabled(true);
        if (vex::Collider2D* c = collider_.Get()) c->SetEnabled(true);
        if (!remembered && pool) remembered = pool;
        return;
    }
    if (vex::SpriteRenderer* r = renderer_.Get()) r->SetEnabled(false);
    if (vex::Collider2D* c = collider_.Get()) c->SetEnabled(false);
    collecting_ = false;
    // The parent changes before the local position is zeroed, because the origin meant here is the
    // pool's and not that of the former parent.
    if (vex::GameObject* home = remembered.Get()) transform()->SetParent(home->transform());
    transform()->SetLocalPosition({0, 0, 0});
}

void Pickup::DropEvent(vex::Vector3 referancePosition, vex::Vector3 targetPosition, bool staticPosition) {
    targetPositionUp = targetPosition;
    // A gift lands at height 0 below its drop point, however high it starts; other pickups land
    // relative to where they were dropped.
    vex::Vector3 end = staticPosition
                           ? vex::Vector3{referancePosition.x, 0, 0}
                           : referancePosition - vex::Vector3{0, vex::Random::Range(kMinFallDistance, kMaxFallDistance), 0};
    vex::Transform* t = transform();
    t->SetPosition(referancePosition);
    const float r = vex::Random::Range(-kLandingScatter, kLandingScatter);
    end.x += r;
    const vex::Vector3 start = t->position();
    vex::Vector3 middle = (start + end) * 0.5f;
    // The midpoint already holds half the scatter, and this adds the other half. With r = 0.2 both
    // middle and end lie 0.2 to the side of the start, so the pickup swings out first and then
    // drops straight.
    middle.x += r / 2;
    std::vector<vex::Vector3>& path = flightPoints_;
    path.assign({start, middle, end});

    collecting_ = false;
    // Pickups are reused, so a timer or fall left from an earlier drop must not act on this one.
    CancelInvoke(kAutoCollectTag);
    fall_.Kill();
    if (staticPosition) {
        // The wait counts from the drop, not from the landing: a gift falls for at most 2.2 s,
        // which leaves at least 0.3 s on the ground before it collects itself.
        Invoke([this] { AutoCollect(); }, kGiftAutoCollectDelay, 0, kAutoCollectTag);
        fall_ = vex::TransformTweens::Path(t, path, vex::Random::Range(kMinGiftFallTime, kMaxGiftFallTime), CurveOptions())
                    .SetEase(vex::Ease::OutBounce);
    } else {
        Invoke([this] { AutoCollect(); }, kAutoCollectDelay, 0, kAutoCollectTag);
        fall_ = vex::TransformTweens::Path(t, path, kFallSpeed, CurveOptions())
                    .SetSpeedBased()
                    .SetEase(vex::Ease::OutBounce);
    }
}

void Pickup::ClickEvent() {
    // One flight per drop: a second touch on a pickup already flying would start a second
    // flight and credit the prize twice.
    if (collecting_ || !isActive()) return;
    collecting_ = true;
    CancelInvoke(kAutoCollectTag);
    // The fall stops where the pickup is, so it cannot pull the pickup back down while it
    // flies (or move it about in the pool after it has arrived).
    fall_.Kill();
    if (vex::Collider2D* c = collider_.Get()) c->SetEnabled(false);

    vex::Transform* t = transform();
    const vex::Vector3 start = t->position();
    vex::Vector3 middle = (start + targetPositionUp) * 0.5f;
    const float bend = vex::Random::Range(kMinFlightBend, kMaxFlightBend);
    middle.x += vex::Random::Range(0, 100) >= 50 ? -bend : bend;
    flightPoints_.assign({start, middle, targetPositionUp});
    vex::TransformTweens::Path(t, flightPoints_, kFlightTime, CurveOptions())
        .SetEase(vex::Ease::Linear)
        .OnComplete([this] { FinishEvent(); });
}

void Pickup::AutoCollect() { ClickEvent(); }

void Pickup::FinishEvent() {
    Credit(prize);
    SetState(false, nullptr);
}

}  // namespace vexgame
