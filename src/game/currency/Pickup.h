#pragma once
// Pickup: what a dropped coin and a dropped gem share (Coin and Gem derive from it). A
// pickup is idle in its pool (a hidden child at the pool's origin, not touchable), then
// falls with a bounce where its enemy died (or from the sky for a gift), waits to be
// touched, and on a touch or after a short wait flies in an arc to its counter, credits
// its prize to the wallet and goes back to its pool. Everything it does counts game time,
// so double speed hurries it and a paused game holds it.
//
// The object carries a SpriteRenderer, a Collider2D for touches and, in the scene, a
// WorldClickable whose pointer-down calls ClickEvent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace vex {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace vex

namespace vexgame {

class Pickup : public vex::Component {
public:
    // What this pickup credits when collected.
    int prize = 0;
    // Where it flies when collected: its counter, as it stood when the pickup was dropped.
    vex::Vector3 targetPositionUp{};

    // Active: shown and touchable, remembering `pool` if no pool is remembered yet.
    // Inactive: hidden, untouchable, a child of the remembered pool at its origin.
    void SetState(bool isActive, vex::GameObject* pool);
    // The fall from referancePosition (see the pools), then the wait for a touch.
    void DropEvent(vex::Vector3 referancePosition, vex::Vector3 targetPosition, bool staticPosition);
    // Collection: cancels the pending auto-collect and flies from where the pickup is to
    // its counter, crediting the prize on arrival. Ignored while already collecting.
    void ClickEvent();
    // The delayed collection of an untouched pickup.
    void AutoCollect();
    // The arrival: credits the prize and returns to the pool.
    void FinishEvent();

    // Shown on the field (falling, waiting or flying).
    bool isActive() const;
    // On its way to the counter.
    bool isCollecting() const { return collecting_; }

    // Seconds of game time before an untouched pickup collects itself: dropped by an enemy,
    // and fallen from the sky (a gift).
    static constexpr float kAutoCollectDelay = 1.5f;
    static constexpr float kGiftAutoCollectDelay = 2.5f;
    // An enemy's pickup lands this far below the death (world units, drawn in between).
    static constexpr float kMinFallDistance = 0.45f;
    static constexpr float kMaxFallDistance = 0.65f;
    // Sideways scatter of the landing point, either way.
    static constexpr float kLandingScatter = 0.3f;
    // An enemy's pickup falls at this speed along its curve (world units per second); a
    // gift falls in a time drawn between the two bounds.
    static constexpr float kFallSpeed = 1.0f;
    static constexpr float kMinGiftFallTime = 1.5f;
    static constexpr float kMaxGiftFallTime = 2.2f;
    // The flight: its arc bends sideways by a distance drawn between the bounds.
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kMinFlightBend = 0.2f;
    static constexpr float kMaxFlightBend = 1.0f;

protected:
    void Awake() override;

    // The pool this pickup returns to (the subclass's named field).
    virtual vex::Ref<vex::GameObject>& RememberedPool() = 0;
    // Credits `amount` to the wallet in this pickup's currency.
    virtual void Credit(int amount) = 0;

private:
    vex::Ref<vex::SpriteRenderer> renderer_;
    vex::Ref<vex::Collider2D> collider_;
    vex::Tween fall_;
    // The points of the pickup's fall or flight, kept so a drop or a tap reuses their room.
    std::vector<vex::Vector3> flightPoints_;
    bool collecting_ = false;
};

}  // namespace vexgame
