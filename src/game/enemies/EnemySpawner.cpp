/*
 * Turns a level, the run's boss level, hardness and tuned health multiplier into enemy statistics,
 * and moves enemies between pool folders and the scene. A spawn picks a folder, takes an idle
 * child of it or builds one from the template, moves it under the active parent, initialises it
 * and appends it to allActiveEnemies. The kill event takes the reverse path, out of the list and
 * back to the folder named by the enemy's id. FillAggressivenessRatios has to run before a wave's
 * spawns, because SpawnAnEnemy reads its draws by index.
 */
#include "game/enemies/EnemySpawner.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/enemies/Enemy.h"
#include "game/run/GameController.h"
#include "game/run/GameDataController.h"

namespace vexgame {

namespace {
constexpr const char* kSoldierName = "Soldier";
// WaveController compares a dead enemy's unitName() with the same text to recognise a boss's
// death, so the two constants must change together.
constexpr const char* kBossName = "BOSS";
constexpr float kSpawnHeight = 8.0f;
constexpr int kAggressiveDamage = 10;
constexpr float kAttackCooldown = 1.0f;
// Levels up to this one never have an aggressive minion.
constexpr int kLastCalmLevel = 7;
constexpr float kAggressiveThreshold = 0.4f;
// The prize grows by 7% a level whatever the tuned health multiplier.
constexpr float kPrizeGrowth = 1.07f;
}  // namespace

// ---- Set-up ----

void EnemySpawner::Awake() {
    // With the ratios cleared, an enemy spawned before the first fill gets the fallback ratio of
    // 1.0 and is ordinary.
    random.Seed(100);
    randomAggressivenessRatios.clear();
}

void EnemySpawner::Start() {
    if (!enemyPacks.empty()) {
        const int count = static_cast<int>(enemyPacks.size());
        // Adding count after the first modulo keeps the index in range for negative boss levels as
        // well: with 3 packs, 4 gives 1 and -1 gives 2.
        activeEnemyPack = enemyPacks[static_cast<size_t>(((BossIndex() % count) + count) % count)];
    }
}

void EnemySpawner::OnEnable() { killed_ = EnemyKilledAction.Connect([this](Enemy* enemy) { OnEnemyKilled(enemy); }); }

void EnemySpawner::OnDisable() { killed_.Disconnect(); }

int EnemySpawner::BossIndex() const { return GameController::instance ? GameController::instance->bossIndex : 0; }

float EnemySpawner::Hardness() const { return GameController::instance ? GameController::instance->hardness : 1.0f; }

float EnemySpawner::HealthMultiplier() const {
    return GameDataController::instance ? GameDataController::instance->gameData.enemyHealthMultiplier
                                        : GameData{}.enemyHealthMultiplier;
}

// ---- Statistics ----

// The products saturate at the int limit (vex::Mathf::TruncToInt) instead of overflowing, so
// no tuning value or stored progress can wrap an enemy's health round to nothing.
int EnemySpawner::EnemyHealth(int level, int bossIndex, float hardness, float healthMultiplier) {
    // For level 2 and multiplier 1.1 this is 24.2, cut to 24 on the next line before the boss
    // factor applies. Boss level 1 then makes 48, and hardness 1.5 makes 72.
    const float base = 20.0f * std::pow(healthMultiplier, static_cast<float>(level));
    // The product is formed in double, so it cannot overflow an int before TruncToInt limits it.
    const int perLevel = vex::Mathf::TruncToInt(static_cast<double>(vex::Mathf::TruncToInt(base)) * (static_cast<double>(bossIndex) + 1.0));
    return vex::Mathf::TruncToInt(static_cast<double>(static_cast<float>(perLevel) * hardness));
}

// The enemy count serves twice: as the number of minions the boss is worth and as the level passed
// to EnemyHealth. Five enemies at boss level 1 give 5 * 1.2 * 2 = 12 times the health of a level 5
// enemy; at boss level 0 the factor is 6.
int EnemySpawner::BossHealth(int enemyCount, int bossIndex, float hardness, float healthMultiplier) {
    const float factor = bossIndex >= 1 ? 2.0f : 1.0f;
    const int times = vex::Mathf::TruncToInt(static_cast<float>(enemyCount) * 1.2f * factor);
    return vex::Mathf::TruncToInt(static_cast<double>(times) * EnemyHealth(enemyCount, bossIndex, hardness, healthMultiplier));
}

// Levels 5, 10, 15 and so on are the fast ones. The first test keeps 0 and negative multiples of
// five out of the modulo rule.
float EnemySpawner::EnemySpeed(int level) {
    if (level < 1) return 0.6f;
    return level % 5 == 0 ? 0.75f : 0.6f;
}

// The base drops after level 2, so the prize falls there: at boss level 0, level 2 pays 28 (25 *
// 1.1449) and level 3 pays 12 (10 * 1.225). Truncation comes before the boss factor, so level 3 at
// boss level 1 pays 24.
int EnemySpawner::EnemyPrize(int level, int bossIndex) {
    const float a = level <= 2 ? 25.0f : 10.0f;
    return vex::Mathf::TruncToInt(static_cast<double>(vex::Mathf::TruncToInt(a * std::pow(kPrizeGrowth, static_cast<float>(level)))) *
                                  (static_cast<double>(bossIndex) + 1.0));
}

// Draws are never negative and the comparison is strict, so a threshold of 0 rules out aggressive
// enemies.
double EnemySpawner::AggressivenessThreshold(int level) {
    return level <= kLastCalmLevel ? 0.0 : static_cast<double>(kAggressiveThreshold);
}

int EnemySpawner::GetEnemyHealth(int enemyLevel) const {
    return EnemyHealth(enemyLevel, BossIndex(), Hardness(), HealthMultiplier());
}

int EnemySpawner::GetBossHeath(int /*enemyLevel*/, int enemyCount) const {
    return BossHealth(enemyCount, BossIndex(), Hardness(), HealthMultiplier());
}

float EnemySpawner::GetEnemySpeed(int enemyLevel) const { return EnemySpeed(enemyLevel); }

int EnemySpawner::GetEnemyPrize(int enemyLevel) const { return EnemyPrize(enemyLevel, BossIndex()); }

// ---- Spawning ----

bool EnemySpawner::IsAnyBarrierAlive() {
    BarrierController* barriers = barrierController.Get();
    return barriers && barriers->GetRandomActiveBarrier() != nullptr;
}

// Every call replaces the previous draws and advances the seeded generator by enemyCount, so an
// additional call would shift all later waves. WaveController calls it while arming a wave, which
// lets the icon and the spawns rest on the same numbers.
const std::vector<double>& EnemySpawner::FillAggressivenessRatios(int /*enemyLevel*/, int enemyCount) {
    randomAggressivenessRatios.clear();
    for (int i = 0; i < enemyCount; ++i) randomAggressivenessRatios.push_back(random.NextDouble());
    return randomAggressivenessRatios;
}

// Folders are addressed by child index, so all lower ones are created first: asking an empty pool
// for folder 9 makes 0 to 9. Negative numbers fall back to folder 0.
vex::Transform* EnemySpawner::Folder(int folder) {
    folder = std::max(folder, 0);
    vex::Transform* pool = enemyPool.Get();
    if (!pool) {
        // Without a pool in the scene the idle enemies wait under the spawner itself.
        pool = transform();
        enemyPool = pool;
    }
    while (pool->childCount() <= folder) vex::GameObject::Create(std::to_string(pool->childCount()), pool);
    return pool->GetChild(folder);
}

// Any child of the folder counts as idle. The enemy returned is still a child of it, so the caller
// must move it elsewhere or the next call could hand it out again.
Enemy* EnemySpawner::TakeFromPool(int folder, const vex::Prefab& prefab) {
    vex::Transform* home = Folder(folder);
    if (home->childCount() > 0) {
        vex::GameObject* idle = home->GetChild(0)->gameObject();
        idle->SetActive(true);
        return idle->GetComponent<Enemy>();
    }
    if (!prefab) {
        vex::Log::Error("EnemySpawner: no enemy template for pool folder " + std::to_string(folder) + ".");
        return nullptr;
    }
    vex::GameObject* made = vex::Instantiate(prefab, home);
    if (!made) return nullptr;
    made->transform()->SetLocalPosition({0, 0, 0});
    Enemy* enemy = made->GetComponent<Enemy>();
    if (enemy) enemy->id = folder;  // the folder it was made for is the one it returns to
    return enemy;
}

void EnemySpawner::SpawnAnEnemy(int enemyLevel, int /*_enemyType*/, int enemyIndex) {
    const int defaults = static_cast<int>(activeEnemyPack.defaultEnemies.size());
    // Default folders start at 1, one above the template's index, because 0 is the aggressive
    // folder. A pack must stay below nine default templates, since folder 9 belongs to the boss.
    int folder = vex::Random::Range(1, defaults + 1);
    const double ratio = enemyIndex >= 0 && enemyIndex < static_cast<int>(randomAggressivenessRatios.size())
                             ? randomAggressivenessRatios[static_cast<size_t>(enemyIndex)]
                             : 1.0;
    // A non-null barrier is what makes the enemy aggressive. It takes both a draw below the
    // threshold, such as 0.25 against 0.4 at level 8, and a barrier standing at this moment;
    // otherwise the default folder stays.
    Barrier* barrier = nullptr;
    if (AggressivenessThreshold(enemyLevel) > ratio)
        if (BarrierController* barriers = barrierController.Get()) barrier = barriers->GetRandomActiveBarrier();
    if (barrier) folder = kAggressiveFolder;

    const vex::Prefab* prefab = nullptr;
    if (folder == kAggressiveFolder) prefab = &activeEnemyPack.aggresiveEnemy;
    else if (folder - 1 < defaults) prefab = &activeEnemyPack.defaultEnemies[static_cast<size_t>(folder - 1)];
    // A folder without a template still goes through TakeFromPool, which can reuse an idle enemy
    // there and otherwise logs an error and returns null.
    static const vex::Prefab kNone;
    Enemy* enemy = TakeFromPool(folder, prefab ? *prefab : kNone);
    if (!enemy) return;

    enemy->transform()->SetPosition({vex::Random::value() - 0.5f, kSpawnHeight, 0});
    enemy->transform()->SetParent(activeEnemiesTransform.Get(), true);
    enemy->SetEnemyState(true);
    const bool aggressive = barrier != nullptr;
    enemy->Init(kSoldierName, GetEnemyPrize(enemyLevel), GetEnemySpeed(enemyLevel), GetEnemyHealth(enemyLevel),
                barrier, aggressive ? kAggressiveDamage : 0, kAttackCooldown);
    allActiveEnemies.emplace_back(enemy);
}

void EnemySpawner::SpawnBoss(int enemyLevel, int enemyCount, int /*bossIndex*/) {
    Enemy* enemy = TakeFromPool(kBossFolder, activeEnemyPack.boss);
    if (!enemy) return;
    enemy->transform()->SetPosition({vex::Random::value() - 0.5f, kSpawnHeight, 0});
    enemy->transform()->SetParent(activeEnemiesTransform.Get(), true);
    enemy->SetEnemyState(true);
    enemy->Init(kBossName, GetBossPrize(), GetBossSpeed(), GetBossHeath(enemyLevel, enemyCount), nullptr, 0,
                kAttackCooldown);
    allActiveEnemies.emplace_back(enemy);
}

// ---- Deaths and the pool ----

void EnemySpawner::OnEnemyKilled(Enemy* enemy) {
    if (!enemy) return;
    // The list is searched by identity and erased in place, which keeps the others in spawn order.
    // An enemy missing from the list is still pooled.
    auto it = std::find_if(allActiveEnemies.begin(), allActiveEnemies.end(),
                           [enemy](const vex::Ref<Enemy>& e) { return e.Get() == enemy; });
    if (it != allActiveEnemies.end()) allActiveEnemies.erase(it);
    AddEnemyObjectToPool(enemy);
    vex::Log::Info("OnEnemyKilled");
}

void EnemySpawner::AddEnemyObjectToPool(Enemy* enemy) {
    enemy->isActive = false;
    enemy->isMoving = false;
    vex::Transform* self = enemy->transform();
    // The id alone decides the folder, so it must stay as TakeFromPool set it.
    self->SetParent(Folder(enemy->id), false);
    self->SetLocalPosition({0, 0, 0});
    enemy->SetEnemyState(false);
}

// The list is walked in place, so Stop must not raise EnemyKilledAction synchronously:
// OnEnemyKilled would erase from it during the loop.
void EnemySpawner::GameOverEvents() {
    for (const vex::Ref<Enemy>& living : allActiveEnemies)
        if (Enemy* enemy = living.Get()) enemy->Stop();
}

}  // namespace vexgame
