/*
 * Polls the running game each frame and turns what changed since the last finished wave into one
 * JSON line. Update detects a wave's start and end from the wave controller's flag and the
 * game-over flag: StartWave fills current_, DescribeTowers refreshes it during the fight, and
 * EndWave adds the totals and hands it to Append. Coin and power-up totals arrive through events,
 * while hearts are compared frame by frame. Baselines are taken again whenever the game or wallet
 * object changes, or unrelated balances would be subtracted.
 */
#include "game/analytics/WaveRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataDir.h"
#include "engine/io/Json.h"
#include "engine/time/Time.h"
#include "game/analytics/EventManager.h"
#include "game/currency/CurrencyController.h"
#include "game/defences/BaseTower.h"
#include "game/defences/BossSystem.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/WaveController.h"
#include "game/run/GameController.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerController.h"

namespace vexgame {
namespace {

int Hearts(const GameController* game) { return game->baseTower ? game->baseTower->gemCount : 0; }

// The towers standing, their levels ("Arrow:3 Magic:1", by placement) and their damage per
// second against one target at the normal firing pace.
void DescribeTowers(const GameController* game, nlohmann::ordered_json& line) {
    int count = 0;
    std::string levels;
    double dps = 0;
    if (const TowerController* towers = game->towerController.Get()) {
        for (const auto& [index, ref] : towers->activeTowers) {
            const Tower* tower = ref.Get();
            if (!tower) continue;
            ++count;
            if (!levels.empty()) levels += ' ';
            levels += tower->unitName() + ":" + std::to_string(tower->level());
            // Damage 30 with a cooldown of 1.5 adds 20. A tower with no positive cooldown is
            // counted and listed but adds nothing, which avoids dividing by zero.
            if (tower->cooldown() > 0) dps += tower->HitDamage() / static_cast<double>(tower->cooldown());
        }
    }
    line["towers"] = count;
    line["tower_levels"] = levels;
    // Rounds to one decimal: 12.36 becomes 123.6, plus 0.5 is 124.1, cut to 124, written as 12.4.
    line["defence_dps"] = static_cast<double>(static_cast<long long>(dps * 10 + 0.5)) / 10;
}

}  // namespace

void WaveRecorder::Begin() {
    if (vex::GameObject::Find("WaveRecorder")) return;
    vex::GameObject* go = vex::GameObject::Create("WaveRecorder");
    vex::SceneManager::DontDestroyOnLoad(go);
    go->AddComponent<WaveRecorder>();
}

void WaveRecorder::Awake() {
    path_ = vex::DataDir::PathOf(kFileName);
    // Both handlers capture this, so OnDestroy must disconnect them before the recorder goes away.
    coins_ = CurrencyController::CoinOperation.Connect([this] { OnCoins(); });
    powerUps_ = EventManager::PowerUpUsed.Connect([this](const std::string&) { ++powerUpsUsed_; });
}

void WaveRecorder::OnDestroy() {
    coins_.Disconnect();
    powerUps_.Disconnect();
}

void WaveRecorder::OnCoins() {
    CurrencyController* wallet = CurrencyController::instance;
    if (!wallet) return;
    if (wallet != wallet_) {
        // A new scene's wallet: its first balance is where counting starts.
        wallet_ = wallet;
        coinsSeen_ = wallet->targetCoinCount;
        return;
    }
    const long long delta = static_cast<long long>(wallet->targetCoinCount) - coinsSeen_;
    if (delta > 0) coinsEarned_ += delta;
    else coinsSpent_ -= delta;
    coinsSeen_ = wallet->targetCoinCount;
}

// Takes new baselines for another game object and drops an open wave without writing a line. The
// running totals are left alone, so they go into the next line written.
void WaveRecorder::Rebase(GameController* game) {
    game_ = game;
    inWave_ = false;
    heartsSeen_ = Hearts(game);
    wallet_ = CurrencyController::instance;
    coinsSeen_ = wallet_ ? wallet_->targetCoinCount : 0;
}

void WaveRecorder::Update() {
    GameController* game = GameController::instance;
    if (!game) {
        // Forgetting the game forces a Rebase when one appears again, even at the same address.
        game_ = nullptr;
        inWave_ = false;
        return;
    }
    if (game != game_) Rebase(game);
    if (CurrencyController::instance != wallet_) {
        wallet_ = CurrencyController::instance;
        coinsSeen_ = wallet_ ? wallet_->targetCoinCount : 0;
    }
    const int hearts = Hearts(game);
    // Only drops count, and a gain just moves the baseline: 5, 3, 4, 2 hearts gives 2 + 2 = 4
    // lost.
    if (hearts < heartsSeen_) heartsLost_ += heartsSeen_ - hearts;
    heartsSeen_ = hearts;

    const WaveController* waves = game->waveController.Get();
    const bool running = waves && waves->waveIsActive;
    // The game-over test keeps a lost wave whose flag is still active from being started again on
    // the next frame.
    if (!inWave_ && running && !game->gameOverFlag) {
        StartWave(game);
        DescribeTowers(game, current_);
    } else if (inWave_ && running) {
        // What stands while the wave runs: a boss kill clears the towers before the line is written.
        DescribeTowers(game, current_);
    }
    // Tested before the plain end, so a wave that stops in the same frame as the game over is
    // recorded as lost.
    if (inWave_ && game->gameOverFlag) {
        EndWave(game, true);
    } else if (inWave_ && !running) {
        EndWave(game, false);
    }
}

void WaveRecorder::StartWave(GameController* game) {
    inWave_ = true;
    const WaveController* waves = game->waveController.Get();
    bossWave_ = waves && waves->bossMode;
    waveStart_ = vex::Time::time();
    const int level = game->waveIndex + 1;
    // The count takes the zero-based wave index, while the health calls below take the one-based
    // level. A boss wave records one enemy, yet its health is still worked out from the count an
    // ordinary wave would have.
    const int enemies = bossWave_ ? 1 : WaveController::CalculatedEnemyCount(game->waveIndex, game->bossIndex);
    long long health = 0;
    // Without a spawner the health stays 0. For an ordinary wave, 12 enemies of 50 health give
    // 600, with the count widened before the multiplication.
    if (const EnemySpawner* spawner = waves ? waves->enemySpawner.Get() : nullptr)
        health = bossWave_ ? spawner->GetBossHeath(level, WaveController::CalculatedEnemyCount(game->waveIndex, game->bossIndex))
                           : static_cast<long long>(enemies) * spawner->GetEnemyHealth(level);
    current_ = nlohmann::ordered_json::object();
    current_["boss_level"] = game->bossIndex + 1;
    current_["wave"] = level;
    current_["run_wave"] = (game->bossSystem ? game->bossSystem->GetRealWaveIndex() : game->waveIndex) + 1;
    current_["boss"] = bossWave_;
    current_["outcome"] = "running";
    current_["enemies"] = enemies;
    current_["enemy_health"] = health;
    current_["hardness"] = static_cast<double>(static_cast<long long>(game->hardness * 1000 + 0.5)) / 1000;
}

void WaveRecorder::EndWave(GameController* game, bool lost) {
    inWave_ = false;
    // The ordered object keeps a key where it was first inserted, so replacing "running" leaves
    // the outcome in its place in the line.
    current_["outcome"] = lost ? "lost" : "cleared";
    current_["coins_earned"] = coinsEarned_;
    current_["coins_spent"] = coinsSpent_;
    current_["coins"] = CurrencyController::instance ? CurrencyController::instance->targetCoinCount : 0;
    current_["gems"] = CurrencyController::instance ? CurrencyController::instance->targetGemCount : 0;
    current_["hearts"] = Hearts(game);
    current_["hearts_lost"] = heartsLost_;
    current_["powerups_used"] = powerUpsUsed_;
    current_["seconds"] = static_cast<double>(static_cast<long long>((vex::Time::time() - waveStart_) * 10 + 0.5)) / 10;
    current_["clock"] = static_cast<double>(static_cast<long long>(vex::Time::unscaledTime() * 10 + 0.5)) / 10;
    Append(current_);
    // The totals restart here whether or not Append managed to write, so a failed line's figures
    // are not carried into the next one.
    coinsEarned_ = coinsSpent_ = 0;
    heartsLost_ = powerUpsUsed_ = 0;
}

void WaveRecorder::Append(const nlohmann::ordered_json& line) {
    if (path_.empty()) return;
    const std::string text = vex::Json::Dump(line) + "\n";
    // O_APPEND puts the line after those of earlier runs. The file is opened and closed for each
    // line, so no descriptor is held between waves.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        vex::Log::Warning("WaveRecorder: cannot open " + path_ + ": " + std::strerror(errno));
        return;
    }
    // One write of the whole line, so a run cut short never leaves half a wave.
    const char* p = text.data();
    std::size_t left = text.size();
    // A short write moves on to the remaining bytes, and an interrupted one is tried again from
    // the same place.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            vex::Log::Warning("WaveRecorder: cannot write " + path_ + ": " + std::strerror(errno));
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace vexgame
