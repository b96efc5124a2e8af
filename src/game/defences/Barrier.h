#pragma once
// Barrier (first shape): one destructible rock wall of the row between the enemies' entry
// and the castle. An aggressive minion walks up to a standing barrier, hits it until it
// breaks and then walks on. The barrier controller lists the level's barriers and picks a
// random standing one.
//
// This is a first shape: it has a health that blows take off, a standing flag and the
// destroyed events (its own, then the controller's) raised once when the health runs out. Its damage sprites, red flash,
// floating numbers, path-finding obstacle and saved health come with the barrier issue,
// which completes this class.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/IDamagable.h"

namespace vexgame {

class Barrier : public vex::Component, public IDamagable {
public:
    // Standing; false once destroyed.
    bool isActive = true;
    int maxHealth = 50;
    // Raised once, when this barrier is destroyed.
    vex::Event<> BarrierDestroyed;

    int health() const override { return health_; }
    void SetHealth(int value) override { health_ = value; }
    // Takes the amount off a standing barrier; at zero or below it is destroyed.
    void TakeDamage(int amount, DamageType damageType) override;
    // Lies down: no longer standing; raises BarrierDestroyed, then the controller's.
    void Die() override;

private:
    int health_ = 50;
};

}  // namespace vexgame
