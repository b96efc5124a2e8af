#pragma once
// ITower: what the tower controller and the tower menu know of a placed tower: its type name,
// its own level, its price, its reach and pace and its blow; upgrading and selling it.
#include <string>

namespace vexgame {

class ITower {
public:
    virtual ~ITower() = default;

    // The name of the tower's TowerType value ("Arrow", "Magic", ...).
    virtual const std::string& unitName() const = 0;
    virtual void SetUnitName(std::string value) = 0;
    virtual int level() const = 0;
    virtual void SetLevel(int value) = 0;
    // Purchase price in coins; the upgrade cost and sale prize are computed from it.
    virtual int baseCost() const = 0;
    virtual void SetBaseCost(int value) = 0;
    // Radius of the enemy search, in world units.
    virtual float range() const = 0;
    virtual void SetRange(float value) = 0;
    // Seconds between attacks at normal speed.
    virtual float cooldown() const = 0;
    virtual void SetCooldown(float value) = 0;
    virtual float damage() const = 0;
    virtual void SetDamage(float value) = 0;

    // Raises the tower one level with the damage of one hit at that level.
    virtual void Upgrade(int totalDamage) = 0;
    virtual void Sell() = 0;
};

}  // namespace vexgame
