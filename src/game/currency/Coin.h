#pragma once
// Coin: one dropped coin pickup on the battlefield (see Pickup for its life). Made and
// reused by CoinPool; on arrival at the coin counter it credits its prize with
// CurrencyController::AddCoin.
#include "game/currency/Pickup.h"

namespace vexgame {

class Coin : public Pickup {
public:
    // The pool to return to; remembered the first time the coin is shown.
    vex::Ref<vex::GameObject> coinPool;

protected:
    vex::Ref<vex::GameObject>& RememberedPool() override { return coinPool; }
    void Credit(int amount) override;
};

}  // namespace vexgame
