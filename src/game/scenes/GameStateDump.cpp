/*
 * Turns the live game objects into JSON for the headless runner. Register installs four named
 * providers, and the largest, "game", calls Build, which starts at GameController::instance and
 * follows its references to the other controllers; the wallet, the tutorial and the achievements
 * come from singletons of their own. No state is kept here, so each call reads the objects as they
 * stand at that moment. A missing controller is written as JSON null and an empty entry in a list
 * is skipped, which lets a dump run while parts of the scene do not exist.
 */
#include "game/scenes/GameStateDump.h"

#include <charconv>
#include <cstdlib>

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "game/achievements/AchivementController.h"
#include "game/currency/CurrencyController.h"
#include "game/defences/Barrier.h"
#include "game/defences/BarrierController.h"
#include "game/defences/BaseTower.h"
#include "game/defences/BossSystem.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/WaveController.h"
#include "game/powerups/PowerUp.h"
#include "game/powerups/PowerUpController.h"
#include "game/powerups/UpgradablePowerUp.h"
#include "game/store/ExtraGiftController.h"
#include "game/store/RateUsController.h"
#include "game/store/StoreController.h"
#include "game/run/GameController.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerController.h"
#include "game/towers/TowerUpgrades.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

// A float as the shortest decimal that reads back as it (1.015, not 1.0149999856948853).
double Shortest(float value) {
    char buffer[32];
    // to_chars writes no terminator, so one byte is held back for the '\0' that strtod needs. The
    // shortest form of a float is far below 31 characters, so it always fits.
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    *result.ptr = '\0';
    // Parsing the text gives the double nearest to the short decimal. Returning the float directly
    // would widen its binary value and bring the long tail of digits back into the dump.
    return std::strtod(buffer, nullptr);
}

// One living (or just fallen, not yet pooled) enemy.
nlohmann::ordered_json EnemyEntry(Enemy& enemy) {
    const vex::Vector3 p = enemy.transform()->position();
    nlohmann::ordered_json e;
    // ordered_json keeps keys in insertion order, so the order of these assignments is the order
    // in the output.
    e["unitName"] = enemy.unitName();
    e["health"] = enemy.health();
    e["maxHealth"] = enemy.maxHealth;
    e["speed"] = Shortest(enemy.speed());
    e["prize"] = enemy.prize;
    e["x"] = Shortest(p.x);
    e["y"] = Shortest(p.y);
    // Derived, not stored: an enemy whose damage is 0 reports false, one with damage 5 reports
    // true.
    e["aggressive"] = enemy.damage() > 0;
    e["attacking"] = enemy.isAttacking;
    e["dead"] = enemy.isDeath;
    e["healthBar"] = enemy.healthBarShown();
    return e;
}

// The level's barriers in row order: where each stands, its health and damage stage, and
// whether it still stands.
nlohmann::ordered_json BarrierList(const BarrierController& controller) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const vex::Ref<Barrier>& ref : controller.allBarriers) {
        const Barrier* barrier = ref.Get();
        // Skipped entries leave no gap, so a position in this list can be lower than the barrier's
        // index in allBarriers.
        if (!barrier) continue;
        const vex::Vector3 p = barrier->transform()->position();
        nlohmann::ordered_json b;
        b["x"] = Shortest(p.x);
        b["y"] = Shortest(p.y);
        b["health"] = barrier->health();
        b["maxHealth"] = barrier->maxHealth;
        b["stage"] = barrier->activeBarrierIndex;
        b["active"] = barrier->isActive;
        list.push_back(std::move(b));
    }
    return list;
}

}  // namespace

// The lambdas capture nothing and look up their objects when called, so registering needs no
// loaded scene and a scene reload leaves no stale pointers in them.
void GameStateDump::Register() {
    vex::HeadlessRunner::AddDumpProvider("game", [] { return Build(); });
    vex::HeadlessRunner::AddDumpProvider("store", []() -> nlohmann::ordered_json {
        // The store is found by its object's name, the one BuildPanels gives it, so renaming that
        // object there would turn this dump into null.
        vex::GameObject* go = vex::GameObject::Find("StoreController");
        StoreController* store = go ? go->GetComponent<StoreController>() : nullptr;
        return store ? store->Dump() : nullptr;
    });
    // The gift bird: whether it is out (crossing or flying away), where it is, and the wave
    // index it last came at.
    vex::HeadlessRunner::AddDumpProvider("extraGift", []() -> nlohmann::ordered_json {
        const GameController* game = GameController::instance;
        const ExtraGiftController* gift = game ? game->extraGiftController.Get() : nullptr;
        // The declared return type of the lambda is what allows both this nullptr and the object
        // below: each converts to ordered_json, while a deduced type would not compile.
        if (!gift) return nullptr;
        const vex::Transform* bird = gift->characterOrigin.Get();
        // Without a bird object the position falls back to a default Vector3, and the other fields
        // are still reported.
        const vex::Vector3 p = bird ? bird->position() : vex::Vector3{};
        nlohmann::ordered_json out;
        out["active"] = gift->birdShown();
        out["x"] = Shortest(p.x);
        out["y"] = Shortest(p.y);
        out["giftWaveIndex"] = gift->giftWaveIndex;
        return out;
    });
    // The rating prompt: whether it is open, the stars lit and the gems it pays.
    vex::HeadlessRunner::AddDumpProvider("rateUs", []() -> nlohmann::ordered_json {
        const GameController* game = GameController::instance;
        const RateUsController* rateUs = game ? game->rateUsController.Get() : nullptr;
        return rateUs ? rateUs->Dump() : nullptr;
    });
}

nlohmann::ordered_json GameStateDump::Build() {
    const GameController* game = GameController::instance;
    // Everything below dereferences game, so this check must stay first; the whole dump is then a
    // single null instead of an object of nulls.
    if (!game) return nullptr;
    const BossSystem* boss = game->bossSystem.Get();
    const BaseTower* castle = game->baseTower.Get();

    nlohmann::ordered_json out;
    out["waveIndex"] = game->waveIndex;
    out["lastReachedWave"] = game->lastReachedWave;
    out["bossIndex"] = game->bossIndex;
    // The number is wrapped in ordered_json by hand because a plain number and nullptr share no
    // common type in a conditional expression. The same pattern recurs below.
    out["bossLevelLength"] = boss ? nlohmann::ordered_json(boss->GetBossLevelIndex()) : nullptr;
    out["realWaveIndex"] = boss ? nlohmann::ordered_json(boss->GetRealWaveIndex()) : nullptr;
    out["hardness"] = Shortest(game->hardness);
    // Hearts come from the castle's gemCount, which is separate from the wallet's balance written
    // as "gems".
    out["hearts"] = castle ? nlohmann::ordered_json(castle->gemCount) : nullptr;
    const WaveController* waves = game->waveController.Get();
    // The spawner is reached through the wave controller, so if either is missing "enemies"
    // becomes null.
    const EnemySpawner* spawner = waves ? waves->enemySpawner.Get() : nullptr;
    // The wallet's real balances (not the counters' animated counts).
    const CurrencyController* wallet = CurrencyController::instance;
    out["coins"] = wallet ? nlohmann::ordered_json(wallet->targetCoinCount) : nullptr;
    out["gems"] = wallet ? nlohmann::ordered_json(wallet->targetGemCount) : nullptr;
    out["gameOver"] = game->gameOverFlag;
    out["waveActive"] = waves ? nlohmann::ordered_json(waves->waveIsActive) : nullptr;
    out["waveTimer"] = waves ? nlohmann::ordered_json(Shortest(waves->waveTimer)) : nullptr;
    const UIPanelController* panels = game->uiPanelController.Get();
    out["activePanel"] = panels ? nlohmann::ordered_json(panels->activePanelIndex) : nullptr;
    // The first-run tutorial's step (0 outside the tutorial).
    out["tutorialState"] =
        TutorialSystem::instance ? nlohmann::ordered_json(TutorialSystem::instance->tutorialState) : nullptr;
    // An empty list means the spawner exists but has no enemies to show; null means there is no
    // spawner at all.
    if (spawner) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const vex::Ref<Enemy>& living : spawner->allActiveEnemies)
            if (Enemy* enemy = living.Get()) list.push_back(EnemyEntry(*enemy));
        out["enemies"] = std::move(list);
    } else {
        out["enemies"] = nullptr;
    }
    // The placed towers by placement, then every type's level and lock.
    if (TowerController* towers = game->towerController.Get()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // The map key is the placement index and is written out with each tower, since the
        // position in the list says nothing about where a tower stands. Each braced list of
        // string-first pairs becomes a JSON object.
        for (const auto& [index, ref] : towers->activeTowers)
            if (const Tower* tower = ref.Get())
                list.push_back({{"placement", index},
                                {"type", tower->unitName()},
                                {"level", tower->level()},
                                {"damage", Shortest(tower->damage())},
                                {"totalDamage", Shortest(tower->totalDamage)},
                                {"damageScaler", Shortest(tower->damageScaler)},
                                {"baseCost", tower->baseCost()}});
        out["towers"] = std::move(list);
        nlohmann::ordered_json types = nlohmann::ordered_json::array();
        // One entry per upgrade type whether or not such a tower is placed, unlike "towers" above.
        for (const vex::Ref<TowerUpgrades>& entry : towers->towerUpgrades)
            if (const TowerUpgrades* type = entry.Get())
                types.push_back({{"ID", type->ID}, {"unlocked", type->isUnlocked}, {"level", type->level}});
        out["towerTypes"] = std::move(types);
    } else {
        out["towers"] = nullptr;
    }
    const BarrierController* barriers = game->barrierController.Get();
    out["barriers"] = barriers ? BarrierList(*barriers) : nullptr;
    // The power-ups in the menu's order: level, unlock and their timers.
    if (const PowerUpController* powerUps = game->powerUpController.Get()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const vex::Ref<UpgradablePowerUp>& entry : powerUps->powerUps) {
            const UpgradablePowerUp* panel = entry.Get();
            if (!panel) continue;
            // The menu entry holds the level and the unlock, the PowerUp it points to holds the
            // running state. If that reference is empty, the entry is still listed, with null for
            // isActive and both timers.
            const PowerUp* p = panel->powerUp.Get();
            nlohmann::ordered_json e;
            e["ID"] = panel->ID;
            e["level"] = panel->level;
            e["unlocked"] = panel->isUnlocked;
            e["isActive"] = p ? nlohmann::ordered_json(p->isActive) : nullptr;
            e["cooldownTimer"] = p ? nlohmann::ordered_json(Shortest(p->cooldownTimer)) : nullptr;
            e["durationTimer"] = p ? nlohmann::ordered_json(Shortest(p->durationTimer)) : nullptr;
            list.push_back(std::move(e));
        }
        out["powerUps"] = std::move(list);
    } else {
        out["powerUps"] = nullptr;
    }
    out["achievements"] = AchivementController::instance ? AchivementController::instance->DumpRows() : nullptr;
    out["achievementBadge"] = AchivementController::instance ? nlohmann::ordered_json(AchivementController::instance->BadgeCount()) : nullptr;
    return out;
}

}  // namespace vexgame
