#pragma once
// Gem: one dropped gem pickup on the battlefield (see Pickup for its life). Made and reused
// by GemPool; on arrival at the gem counter it credits its prize with
// CurrencyController::AddGem.
#include "game/currency/Pickup.h"

namespace vexgame {

class Gem : public Pickup {
public:
    // The pool to return to; remembered the first time the gem is shown.
    vex::Ref<vex::GameObject> gemPool;

protected:
    vex::Ref<vex::GameObject>& RememberedPool() override { return gemPool; }
    void Credit(int amount) override;
};

}  // namespace vexgame
