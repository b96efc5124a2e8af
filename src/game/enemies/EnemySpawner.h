#pragma once
// EnemySpawner: makes the enemies of a wave. It gives each its statistics (health, speed,
// prize, barrier damage, target), keeps the living enemies in spawn order, recycles dead
// ones through per-type pool folders, and owns the static EnemyKilledAction through which an
// enemy says it is gone. The wave controller asks it for the wave's enemies and for the
// aggressiveness draws; the game controller stops every enemy through GameOverEvents.
//
// The statistics are closed formulas of the wave level L (wave index + 1), the boss level b,
// the difficulty h and the remotely tuned health multiplier m, all in single precision.
// Pool folders are the children of `enemyPool` by index: 0 the aggressive minions, 1..N the
// default templates in pack order, 9 the boss. Every template carries its folder in its
// Enemy's `id`, so a dead enemy goes back where it came from.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace vexgame {

class Barrier;
class BarrierController;
class Enemy;

// The enemy templates of one boss level.
struct EnemyPack {
    std::vector<vex::Prefab> defaultEnemies;
    // The barrier-hitting minion (spelled so).
    vex::Prefab aggresiveEnemy;
    vex::Prefab boss;
};

class EnemySpawner : public vex::Component {
public:
    // Raised by an enemy once per death, 1.5 s of real time after it: the spawner pools it
    // and the wave controller counts it.
    static inline vex::Event<Enemy*> EnemyKilledAction;

    // The pool folders of the aggressive minion and the boss.
    static constexpr int kAggressiveFolder = 0;
    static constexpr int kBossFolder = 9;

    // Parent of every living enemy.
    vex::Ref<vex::Transform> activeEnemiesTransform;
    vex::Ref<BarrierController> barrierController;
    // Templates per boss level, chosen by the boss level modulo the count.
    std::vector<EnemyPack> enemyPacks;
    // Parent of the pool folders.
    vex::Ref<vex::Transform> enemyPool;
    // Living enemies in spawn order.
    std::vector<vex::Ref<Enemy>> allActiveEnemies;
    // One draw in [0, 1) per enemy of the next wave.
    std::vector<double> randomAggressivenessRatios;
    // The spawner's own generator, seeded with 100 at set-up so a reload replays its draws.
    vex::SeededRandom random{100};
    // The pack of the current boss level.
    EnemyPack activeEnemyPack;

    // Whether some barrier still stands.
    bool IsAnyBarrierAlive();
    // Draws one ratio per enemy of the next wave into randomAggressivenessRatios and returns
    // it (enemyLevel is not used).
    const std::vector<double>& FillAggressivenessRatios(int enemyLevel, int enemyCount);
    // Makes enemy number enemyIndex of the wave (_enemyType is always 1 and not used).
    void SpawnAnEnemy(int enemyLevel, int _enemyType, int enemyIndex);
    // Makes the boss of a wave of enemyCount enemies.
    void SpawnBoss(int enemyLevel, int enemyCount, int bossIndex);

    // The statistics for the live run (boss level, difficulty, tuned multiplier).
    int GetEnemyHealth(int enemyLevel) const;
    int GetBossHeath(int enemyLevel, int enemyCount) const;
    float GetEnemySpeed(int enemyLevel) const;
    float GetBossSpeed() const { return 0.5f; }
    int GetEnemyPrize(int enemyLevel) const;
    int GetBossPrize() const { return 0; }

    // The same formulas with every input given.
    static int EnemyHealth(int level, int bossIndex, float hardness, float healthMultiplier);
    static int BossHealth(int enemyCount, int bossIndex, float hardness, float healthMultiplier);
    static float EnemySpeed(int level);
    static int EnemyPrize(int level, int bossIndex);
    // An enemy whose ratio is below this becomes aggressive (while a barrier stands).
    static double AggressivenessThreshold(int level);

    // Listener of EnemyKilledAction: forgets the enemy and pools it.
    void OnEnemyKilled(Enemy* enemy);
    // Puts a dead enemy back, inactive, into its own folder.
    void AddEnemyObjectToPool(Enemy* enemy);
    // Freezes every living enemy where it stands.
    void GameOverEvents();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // An idle enemy of the folder, or a new one from its template; nullptr without a template.
    Enemy* TakeFromPool(int folder, const vex::Prefab& prefab);
    // The folder's transform; missing folders are made.
    vex::Transform* Folder(int folder);
    // The live run's numbers (neutral values without a game controller).
    int BossIndex() const;
    float Hardness() const;
    float HealthMultiplier() const;

    vex::Connection killed_;
};

}  // namespace vexgame
