#pragma once
// CoinPool: the scene's pool of coin pickups. Whoever drops coins raises the static request
// CoinDropAction(amount, position, staticPosition): a dying enemy with its prize at its own
// position (staticPosition false), the extra gift at its own place with staticPosition true
// (the coins fall from the sky to the line y = 0). The pool spills the amount as up to five
// Coin pickups that fly to `coinTextObject`, the coin counter, and credit the wallet.
#include <vector>

#include "game/currency/Coin.h"
#include "game/currency/PickupPool.h"

namespace vexgame {

class CoinPool : public PickupPool<Coin> {
public:
    // The drop request; every enabled pool answers it.
    static inline vex::Event<int, vex::Vector3, bool> CoinDropAction;

    // Where the coins fly: the coin counter, read at each drop.
    vex::Ref<vex::GameObject> coinTextObject;
    // Cloned when no idle coin is left.
    vex::Prefab coinBackupObject;
    // Every coin the pool owns: its children at start-up plus every clone.
    std::vector<vex::Ref<Coin>> allCoins;
    // The coins of the most recent drop.
    std::vector<vex::Ref<Coin>> coinList;

    // The pool's answer to CoinDropAction.
    void OnCoinDropped(int coinValue, vex::Vector3 position, bool staticPosition) {
        OnDropped(coinValue, position, staticPosition);
    }
    // The first idle coin, or a new clone of the template.
    Coin* GetCoinFromPool() { return TakeFromPool(); }
    // Back as a hidden child at the pool's origin, unrotated.
    void AddCoinToPool(Coin* coin) { ReturnToPool(coin); }

protected:
    vex::Event<int, vex::Vector3, bool>& DropRequest() override { return CoinDropAction; }
    vex::GameObject* Counter() const override { return coinTextObject.Get(); }
    const vex::Prefab& Backup() const override { return coinBackupObject; }
    std::vector<vex::Ref<Coin>>& AllPickups() override { return allCoins; }
    std::vector<vex::Ref<Coin>>& LastDrop() override { return coinList; }
};

extern template class PickupPool<Coin>;

}  // namespace vexgame
