/*
 * Pays a collected coin's amount into the wallet, if there is one.
 */
#include "game/currency/Coin.h"

#include "game/currency/CurrencyController.h"

namespace vexgame {

void Coin::Credit(int amount) {
    if (CurrencyController::instance) CurrencyController::instance->AddPickedUpCoin(amount);
}

}  // namespace vexgame
