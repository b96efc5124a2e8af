#pragma once
// GemPool: the scene's pool of gem pickups, the coin pool's twin for the premium currency.
// Whoever drops gems raises the static request GemDropAction(amount, position,
// staticPosition): the boss when it dies (staticPosition false) and the extra gift (true).
// Every request of a non-zero amount is logged ("Gem Dropped: ..."); the pool spills the
// amount as up to five Gem pickups that fly to `gemTextObject`, the gem counter.
#include <vector>

#include "game/currency/Gem.h"
#include "game/currency/PickupPool.h"

namespace vexgame {

class GemPool : public PickupPool<Gem> {
public:
    // The drop request; every enabled pool answers it.
    static inline vex::Event<int, vex::Vector3, bool> GemDropAction;

    // Where the gems fly: the gem counter, read at each drop.
    vex::Ref<vex::GameObject> gemTextObject;
    // Cloned when no idle gem is left.
    vex::Prefab gemBackupObject;
    // Every gem the pool owns: its children at start-up plus every clone.
    std::vector<vex::Ref<Gem>> allGems;
    // The gems of the most recent drop.
    std::vector<vex::Ref<Gem>> gemList;

    // The pool's answer to GemDropAction.
    void OnGemDropped(int gemValue, vex::Vector3 position, bool staticPosition) {
        OnDropped(gemValue, position, staticPosition);
    }
    // The first idle gem, or a new clone of the template.
    Gem* GetGemFromPool() { return TakeFromPool(); }
    // Back as a hidden child at the pool's origin, unrotated.
    void AddGemToPool(Gem* gem) { ReturnToPool(gem); }

protected:
    vex::Event<int, vex::Vector3, bool>& DropRequest() override { return GemDropAction; }
    vex::GameObject* Counter() const override { return gemTextObject.Get(); }
    const vex::Prefab& Backup() const override { return gemBackupObject; }
    std::vector<vex::Ref<Gem>>& AllPickups() override { return allGems; }
    std::vector<vex::Ref<Gem>>& LastDrop() override { return gemList; }
    // "Gem Dropped: <value> Position: (x, y, z)" for every non-zero request.
    void BeforeDrop(int value, vex::Vector3 position) override;
};

extern template class PickupPool<Gem>;

}  // namespace vexgame
