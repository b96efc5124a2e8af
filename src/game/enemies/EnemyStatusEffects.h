#pragma once
// EnemyStatusEffects: the three lasting statuses a blow can leave on an enemy that survives
// it. Frost slows the enemy for a while, poison takes health off in periodic ticks, and
// lightning makes it flash. The shown look follows a fixed priority: lightning, then slow,
// then poison, then normal. This base keeps the statuses and their timers; the two
// components the enemy may carry decide how a look is shown (PiecedDamageSystem swaps the
// material of every sprite piece, DamageSystem tints the enemy's colour offset).
//
// The enemy binds it with Activation, calls the Attack* operations from TakeDamage for
// frozen, poison and lightning blows, and Reset when it is reused. All timers count game
// time in the fixed step; each acts in the first fixed step that finds it at or below zero.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EnemyDamageState.h"

namespace vexgame {

class Enemy;

class EnemyStatusEffects : public vex::Component {
public:
    // The owner, set by Activation.
    vex::Ref<Enemy> enemy;

    bool isLightningActive = false;
    bool isSlowed = false;
    bool isPoisoned = false;
    // Time left slowed / the slow's duration.
    float frozenTimer = 0;
    float frozenTimerMax = 2.5f;
    // Time left poisoned / the poison's duration.
    float poisonTimer = 0;
    float poisonTimerMax = 5.0f;
    // Time to the next poison tick / the tick period.
    float poisonPeriod = 0;
    float poisonPeriodMax = 2.0f;
    // Time left flashing / the flash's duration.
    float lightningTimer = 0;
    float lightningTimerMax = 0.15f;
    // Damage of each poison tick.
    int poisonDamage = 0;

    // Binds to the owner.
    virtual void Activation(Enemy* thisEnemy);
    // Clears every status and shows the normal look (the speed is left to the next Init).
    void Reset();
    // A frozen blow: slowed (again) for the full slow duration.
    void AttackWithSlow();
    // A poison blow: poisoned for the full duration; the tick becomes half of the strongest
    // poison blow so far (rounded down); a running tick period is not restarted.
    void AttackWithPoison(int _poisonDamage);
    // A lightning blow: flashes for the full flash duration.
    void AttackWithLightning();

    // Slows or frees the enemy (half speed) and shows the new look.
    void SetSlowState(bool _isActive);
    // Off also forgets the tick's damage.
    void SetPoisonState(bool _isActive);
    void SetLightningState(bool _isActive);
    // One poison tick: a Normal blow of poisonDamage through the enemy's TakeDamage.
    void PoisonDamage();
    // Shows the strongest status.
    void SetColor();
    // The status SetColor shows now.
    EnemyDamageState ShownState() const;

protected:
    void FixedUpdate() override;
    // Shows one look.
    virtual void ShowState(EnemyDamageState state) = 0;
};

}  // namespace vexgame
