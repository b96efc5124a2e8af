#pragma once
// WorldClickable: makes a battlefield object touchable. Put it beside (or above) the
// object's collider; a touch that misses the interface and lands on the collider raises
// onPointerDown at once, and onClick when the finger is lifted over the same object. The
// coin and gem pickups bind their collection to onPointerDown.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace vex {

class WorldClickable : public Component, public IWorldPointerHandler {
public:
    Event<> onPointerDown;
    Event<> onClick;

    void OnWorldPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
    void OnWorldPointerClick(const PointerEventData&) override { onClick.Invoke(); }
};

}  // namespace vex
