/*
 * Pays a collected gem's prize into the live wallet; without one, nothing is credited.
 */
#include "game/currency/Gem.h"

#include "game/currency/CurrencyController.h"

namespace vexgame {

void Gem::Credit(int amount) {
    if (CurrencyController::instance) CurrencyController::instance->AddGem(amount);
}

}  // namespace vexgame
