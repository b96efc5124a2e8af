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
#include "engine/tween/Tween.h"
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

    // Path speeds (world units per second) and the middle point's lift of the shots.
    static constexpr float kFastShotSpeed = 30.0f;
    static constexpr float kSlowShotSpeed = 15.0f;
    static constexpr float kShellSpeed = 10.0f;
    static constexpr float kShotLift = 3.0f;
    static constexpr float kShellLift = 2.0f;
    // The bombard's barrel drops this far and back (0.15 s each way) before the shell leaves.
    static constexpr float kRecoilDepth = -0.25f;
    static constexpr float kRecoilTime = 0.15f;
    static constexpr float kShellDelay = 0.3f;
    // The boost effect stays this long (unscaled) after the boost ended, its sparkles dying out.
    static constexpr float kBoostEffectLinger = 2.0f;

    // The search's fixed result buffer and its sorted copy (reused).
    std::array<vex::Collider2D*, kSearchSlots> nearEnemies{};
    std::vector<vex::Collider2D*> nearObjectList;
    // The three points of a projectile path; made at the first shot and reused.
    std::vector<vex::Vector3> bulletPositions;
    vex::Ref<BulletPool> _bulletPool;
    vex::Ref<LightningBolt> _lightningBolt;
    // World position of "TowerObject/FirePos"; zero until looked up.
    vex::Vector3 _firePosition{};
    vex::Ref<vex::TextMesh> _levelText;

    // Projectiles of this tower now in flight.
    int shotsInFlight() const;
    // The projectile pool this tower fires from (looked up on first use).
    BulletPool* bulletPool();
    // The chain-lightning weapon on "TowerObject/FirePos" (looked up again when it went away).
    LightningBolt* lightningBolt();
    vex::Vector3 FirePosition();

protected:
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // One projectile in flight: its tween calls back with the slot's index, so starting a
    // shot allocates nothing once the slots have grown.
    struct Shot {
        vex::Ref<vex::Transform> bullet;
        vex::Ref<Enemy> enemy;
        DamageType damageType = DamageType::Normal;
        vex::Tween flight;
        bool inUse = false;
    };
    int TakeShotSlot();
    void ShotLanded(int slot);
    void FireShell(int slot, Enemy* enemy);
    void FireProjectile(int slot, Enemy* enemy, float speed);

    std::vector<Shot> shots_;
    std::vector<vex::Collider2D*> blastHits_;
    vex::Tween boostHide_;
    vex::Tween recoil_;

    std::string unitName_;
    int level_ = 1;
    int baseCost_ = 0;
    float range_ = 0.0f;
    float cooldown_ = 0.0f;
    float damage_ = 0.0f;
};

}  // namespace vexgame
