#include "game/defences/Barrier.h"

#include "engine/core/Log.h"
#include "game/defences/BarrierController.h"

namespace vexgame {

void Barrier::TakeDamage(int amount, DamageType /*damageType*/) {
    if (!isActive) return;
    health_ -= amount;
    if (health_ <= 0) Die();
}

void Barrier::Die() {
    if (!isActive) return;
    isActive = false;
    vex::Log::Info("first shape: Barrier.Die()");
    BarrierDestroyed.Invoke();
    BarrierController::BarrierDestroyed.Invoke();
}

}  // namespace vexgame
