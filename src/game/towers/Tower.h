#pragma once
// Tower: one placed defensive tower. It waits out its cooldown on the fixed step, looks for
// enemies in its range (physics layer 8), picks the one lowest on the screen (nearest the
// castle) and attacks it the way its type does: five types fire a pooled projectile along
// a curved path, the magnetic type hands the shot to its chain lightning. It keeps its level
// label, builds the tower object of its type's upgrade tier and shows the boost effect
// while the tower boost speeds it up. The tower controller creates, levels, sells and
// switches it; a tower never decides its own statistics.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/DamageType.h"
#include "game/core/ITower.h"
#include "game/core/TowerType.h"

namespace vex {
class Collider2D;
class ParticleSystem;
class TextMesh;
class Transform;
}  // namespace vex

namespace vexgame {

class BulletPool;
class CrossbowAnimController;
class Enemy;
class LightningBolt;
class TowerUpgrades;

class Tower : public vex::Component, public ITower {
public:
    // Enemies are searched on this layer mask (layer 8).
    static constexpr int kEnemyLayerMask = 256;
    static constexpr int kSearchSlots = 10;
    // Radius of the bombard's blast around the enemy it aimed at.
    static constexpr float kAreaDamageRadius = 0.65f;

    // The upgrade record of this tower's type: source of the tier and the tier objects. Set
    // by the controller before Init.
    vex::Ref<TowerUpgrades> towerUpgrades;
    // Tier of the tower object now built; empty until the first one is built.
    std::optional<int> towerObjectLevel;
    TowerType towerType = TowerType::Arrow;
    float totalDamage = 0.0f;
    float damageScaler = 1.0f;
    float cooldownTimer = 0.0f;
    float cooldownSpeedParameter = 0.0f;
    float stateCooldown = 2.0f;
    bool isActive = false;
    vex::Ref<vex::Transform> bombardTowerPart;
    vex::Ref<CrossbowAnimController> crossbowAnimController;
    vex::Ref<vex::ParticleSystem> towerBoostEffect;

    // ITower
    const std::string& unitName() const override { return unitName_; }
    void SetUnitName(std::string value) override { unitName_ = std::move(value); }
    int level() const override { return level_; }
    void SetLevel(int value) override { level_ = value; }
    int baseCost() const override { return baseCost_; }
    void SetBaseCost(int value) override { baseCost_ = value; }
    float range() const override { return range_; }
    void SetRange(float value) override { range_ = value; }
    float cooldown() const override { return cooldown_; }
    void SetCooldown(float value) override { cooldown_ = value; }
    float damage() const override { return damage_; }
    void SetDamage(float value) override { damage_ = value; }
    void Upgrade(int _totalDamage) override;
    void Sell() override;

    void Init(TowerType _towerType, std::string _unitName, int _level, int _baseCost, float _range, float _cooldown,
              float _damage, float _damageScaler, bool _isActive);
    void SetState(bool _isActive);
    void RefreshTowerCooldownParatemer(float _cooldownSpeedParameter);
    void RefreshTowerDamageScaler(float _damageScaler);
    void RefreshLevelText();
    // Rebuilds the tower object when the type's visual tier changed.
    void CheckAndInstantiateTowerObject();

    // The attack cycle: only CheckForAttack starts attacks.
    void CheckForAttack();
    void Attack(vex::Vector2 targetPosition, Enemy* enemy);
    void AttackComplete(vex::Transform* bullet, Enemy* enemy, DamageType damageType);
    void AreaDamage(vex::Vector2 center, int damage);
    // The damage of one hit now: totalDamage x damageScaler, truncated.
    int HitDamage() const;

protected:
    void FixedUpdate() override;

private:
    std::string unitName_;
    int level_ = 1;
    int baseCost_ = 0;
    float range_ = 0.0f;
    float cooldown_ = 0.0f;
    float damage_ = 0.0f;
};

}  // namespace vexgame
