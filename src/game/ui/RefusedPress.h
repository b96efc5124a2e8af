#pragma once
// RefusedPress: sits beside a Button that is switched off while the player cannot pay, and
// hears the tap the button itself ignores: a tap on it while its own interactable flag is off
// (and nothing above it locks the interface, as the tutorial does) raises onRefused, so the
// refusal can be shown instead of the tap being lost. The tower menu's upgrade button and the
// upgrade panels' buttons carry one.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace vexgame {

class RefusedPress : public vex::Component, public vex::IPointerClickHandler {
public:
    // A tap landed on the switched-off button.
    vex::Event<> onRefused;

    void OnPointerClick(const vex::PointerEventData& e) override;
};

}  // namespace vexgame
