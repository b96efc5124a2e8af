/*
 * Keeps a flag and a countdown for each of slow, poison and lightning. A blow raises the flag and
 * refills the timer; FixedUpdate runs the timers down, deals the poison ticks and lowers the
 * flags. Changes of status end in SetColor, which reads the flags, so a flag has to be set before
 * the look is refreshed.
 */
#include "game/enemies/EnemyStatusEffects.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "game/enemies/Enemy.h"

namespace vexgame {

void EnemyStatusEffects::Activation(Enemy* thisEnemy) { enemy = thisEnemy; }

void EnemyStatusEffects::Reset() {
    isLightningActive = false;
    isSlowed = false;
    isPoisoned = false;
    lightningTimer = 0;
    frozenTimer = 0;
    poisonTimer = 0;
    poisonPeriod = 0;
    poisonDamage = 0;
    ShowState(EnemyDamageState::Normal);
}

void EnemyStatusEffects::AttackWithSlow() {
    // The owner is slowed on the first blow alone; later blows just refill the timer.
    if (!isSlowed) SetSlowState(true);
    frozenTimer = frozenTimerMax;
}

void EnemyStatusEffects::AttackWithPoison(int _poisonDamage) {
    if (!isPoisoned) {
        isPoisoned = true;
        // With the default times, a single poison ticks twice, a little after 2 s and 4 s, and
        // ends at about 5 s before a third tick is due.
        poisonPeriod = poisonPeriodMax;
    }
    poisonTimer = poisonTimerMax;
    // A blow of 7 gives ticks of 3, and a following blow of 4, worth 2, leaves them at 3.
    poisonDamage = std::max(poisonDamage, static_cast<int>(static_cast<float>(_poisonDamage) * 0.5f));
    SetColor();
}

void EnemyStatusEffects::AttackWithLightning() {
    if (!isLightningActive) {
        isLightningActive = true;
        SetColor();
    }
    lightningTimer = lightningTimerMax;
}

void EnemyStatusEffects::SetSlowState(bool _isActive) {
    if (Enemy* owner = enemy.Get()) owner->SetSlowState(_isActive);
    isSlowed = _isActive;
    SetColor();
}

void EnemyStatusEffects::SetPoisonState(bool _isActive) {
    isPoisoned = _isActive;
    if (!_isActive) poisonDamage = 0;
    SetColor();
}

void EnemyStatusEffects::SetLightningState(bool _isActive) {
    isLightningActive = _isActive;
    SetColor();
}

void EnemyStatusEffects::PoisonDamage() {
    // The Normal type keeps a tick from renewing the poison that dealt it.
    if (Enemy* owner = enemy.Get()) owner->TakeDamage(poisonDamage, DamageType::Normal);
}

EnemyDamageState EnemyStatusEffects::ShownState() const {
    if (isLightningActive) return EnemyDamageState::LightningHit;
    if (isSlowed) return EnemyDamageState::Slowed;
    if (isPoisoned) return EnemyDamageState::Poisoned;
    return EnemyDamageState::Normal;
}

// Weaker statuses keep running while hidden, so when a flash ends this brings back the slow or
// poison look beneath it.
void EnemyStatusEffects::SetColor() { ShowState(ShownState()); }

void EnemyStatusEffects::FixedUpdate() {
    const float step = vex::Time::deltaTime();
    if (isLightningActive) {
        if (lightningTimer > 0) {
            lightningTimer -= step;
        } else {
            isLightningActive = false;
            SetColor();
        }
    }
    if (isSlowed) {
        // Ending goes through SetSlowState so that the owner gets its speed back along with the
        // look.
        if (frozenTimer > 0) frozenTimer -= step;
        else SetSlowState(false);
    }
    if (isPoisoned) {
        if (poisonTimer > 0) {
            poisonTimer -= step;
        } else {
            poisonDamage = 0;
            isPoisoned = false;
            SetColor();
        }
        // The tick period runs on in the step the poison ended, but a tick that would fall
        // due in that very step is not dealt: the poison is over and its damage forgotten,
        // so it could only show a stray "0".
        if (poisonPeriod > 0) {
            poisonPeriod -= step;
        } else if (isPoisoned) {
            poisonPeriod = poisonPeriodMax;
            PoisonDamage();
        }
    }
}

}  // namespace vexgame
