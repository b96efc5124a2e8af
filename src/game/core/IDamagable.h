#pragma once
// IDamagable: anything a blow can hurt and kill, the enemies and the barriers. Towers,
// projectiles, power-ups and attacking minions reach their targets through it.
#include "game/core/DamageType.h"

namespace vexgame {

class IDamagable {
public:
    virtual ~IDamagable() = default;

    virtual int health() const = 0;
    virtual void SetHealth(int value) = 0;
    // Takes `amount` off the health; the kind of blow chooses the hit and status effects.
    virtual void TakeDamage(int amount, DamageType damageType) = 0;
    virtual void Die() = 0;
};

}  // namespace vexgame
