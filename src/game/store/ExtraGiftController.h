#pragma once
// ExtraGiftController (first shape): the bird that flies by with an extra gift every few
// waves. Used by the game controller after every completed wave.
//
// This is a first shape: no offer is ever ready unless `offerReady` is set (the scene's
// stand-in until the offers exist), and SetState only logs. The bird, its offers and their
// timing come with the extra-gift issue, which completes this class.
#include "engine/core/Component.h"

namespace vexgame {

class ExtraGiftController : public vex::Component {
public:
    // Stand-in for the offers' readiness until they exist.
    bool offerReady = false;

    bool IsAnyOfferReady() const { return offerReady; }
    // Sends the bird (true) or calls it back (false).
    void SetState(bool isActive);
};

}  // namespace vexgame
