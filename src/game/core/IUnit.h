#pragma once
// IUnit: the statistics of a walking unit (an enemy): its name, how fast it walks, how hard
// and how often it hits a barrier. The spawner sets them; towers and barriers read them.
#include <string>

namespace vexgame {

class IUnit {
public:
    virtual ~IUnit() = default;

    virtual const std::string& unitName() const = 0;
    virtual void SetUnitName(std::string value) = 0;
    virtual float speed() const = 0;
    virtual void SetSpeed(float value) = 0;
    virtual int damage() const = 0;
    virtual void SetDamage(int value) = 0;
    // Seconds between two attacks on a barrier.
    virtual float attackCooldown() const = 0;
    virtual void SetAttackCooldown(float value) = 0;
};

}  // namespace vexgame
