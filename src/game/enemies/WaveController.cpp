/*
 * Runs a wave from arming to its last death. Activation arms it and shows the indicator; the
 * countdown in FixedUpdate or a tap then leads to CallEnemyWave, which starts the spawning
 * coroutine. Deaths reported by the spawner's event are counted until they match the wave's size,
 * and then the state is reset and the game controller told. isActive means armed or running, while
 * waveIsActive means running, and the countdown moves only between the two.
 */
#include "game/enemies/WaveController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/run/GameController.h"
#include "game/towers/TowerController.h"

namespace vexgame {

namespace {
// Must equal the name EnemySpawner gives its boss, since OnEnemyKilled tells a boss wave by it.
constexpr const char* kBossName = "BOSS";
constexpr float kTextFadeTime = 0.5f;
constexpr float kShowTime = 0.75f;
constexpr float kHideTime = 0.3f;
constexpr float kMinSpawnGap = 0.5f;
constexpr float kMaxSpawnGap = 2.5f;
constexpr float kWaveTextShiftedX = -5.0f;

// Wave indices start at 0, so index 0 reads "WAVE 1".
std::string WaveLabel(int waveIndex) { return "WAVE " + std::to_string(waveIndex + 1); }
}  // namespace

int WaveController::WaveIndex() const { return GameController::instance ? GameController::instance->waveIndex : 0; }

int WaveController::BossIndex() const { return GameController::instance ? GameController::instance->bossIndex : 0; }

// ---- Set-up ----

void WaveController::Start() {
    // The shown indicator takes taps: one calls the wave at once.
    if (vex::Image* indicator = waveIndicatorImage.Get())
        if (vex::Button* button = indicator->gameObject()->GetComponent<vex::Button>())
            tapped_ = button->onClick.Connect([this] { CallEnemyWave(); });
    // The countdown starts full but stands still until Activation arms a wave.
    waveTimer = waveTimerLimit;
    RefreshWaveText();
    const int bossIndex = BossIndex();
    // Once a boss level has been passed, the counter is shown and the wave text moves sideways,
    // keeping its height.
    if (bossIndex > 0) {
        if (vex::Text* count = killedBossCountText.Get()) {
            count->SetText(std::to_string(bossIndex));
            if (vex::Transform* parent = count->transform()->parent()) parent->gameObject()->SetActive(true);
        }
        if (vex::Text* text = waveText.Get())
            if (vex::RectTransform* rect = text->rectTransform())
                rect->SetAnchoredPosition({kWaveTextShiftedX, rect->anchoredPosition().y});
    }
}

void WaveController::OnEnable() {
    killed_ = EnemySpawner::EnemyKilledAction.Connect([this](Enemy* enemy) { OnEnemyKilled(enemy); });
}

void WaveController::OnDisable() { killed_.Disconnect(); }

// The tap connection is made once in Start, so it outlives a disable; CallEnemyWave therefore
// checks enabled() itself.
void WaveController::OnDestroy() { tapped_.Disconnect(); }

// ---- Arming and the countdown ----

void WaveController::Activation(bool isBoss) {
    if (!enabled()) return;  // stopped for good at game over
    // Set before the sprite is chosen, because SetIndicatorSprite reads bossMode.
    bossMode = isBoss;
    isActive = true;
    SetIndicatorSprite(IsIncludeAggressiveMinion());
    IndicatorActivation(true);
}

// From level 10 the size is 10 plus the boss level, capped at 15. Below that it follows the level
// but has a floor of 2 to 5: at boss level 0, level 1 has 2 enemies and level 7 has 7; at boss
// level 3, level 1 has 5.
int WaveController::CalculatedEnemyCount(int waveIndex, int bossIndex) {
    const int level = waveIndex + 1;
    if (level > 9) return std::min(5, bossIndex) + 10;
    return std::max(std::min(3, bossIndex) + 2, level);
}

int WaveController::GetCalculatedEnemyCount() const { return CalculatedEnemyCount(WaveIndex(), BossIndex()); }

// More than a query: it draws the ratios that SpawnAnEnemy will use for this wave. The draw
// happens even when no barrier stands, so the generator advances alike in both cases. The answer
// holds for the moment of arming; if the barriers fall before the spawns, ordinary soldiers come
// instead.
bool WaveController::IsIncludeAggressiveMinion() {
    EnemySpawner* spawner = enemySpawner.Get();
    if (!spawner) return false;
    const int level = WaveIndex() + 1;
    const bool alive = spawner->IsAnyBarrierAlive();
    const std::vector<double>& ratios = spawner->FillAggressivenessRatios(level, GetCalculatedEnemyCount());
    vex::Log::Info(std::string("IsIncludeAggressiveMinion ") + (alive ? "true" : "false") + " - " +
                   std::to_string(ratios.size()));
    if (!alive) return false;
    const double threshold = EnemySpawner::AggressivenessThreshold(level);
    return std::any_of(ratios.begin(), ratios.end(), [threshold](double ratio) { return ratio < threshold; });
}

// A boss wave takes precedence over an aggressive minion. The icon sets wrap around by boss level
// in the same way as the spawner's packs.
void WaveController::SetIndicatorSprite(bool isIncludeAggressiveMinion) {
    vex::Image* indicator = waveIndicatorImage.Get();
    if (!indicator || enemyIconPacks.empty()) return;
    const int count = static_cast<int>(enemyIconPacks.size());
    const EnemyIcons& pack = enemyIconPacks[static_cast<size_t>(((BossIndex() % count) + count) % count)];
    if (bossMode) indicator->SetSprite(pack.bossCharacterSprite);
    else if (isIncludeAggressiveMinion) indicator->SetSprite(pack.aggressiveCharacterSprite);
    else indicator->SetSprite(pack.defaultCharacterSprite);
}

void WaveController::IndicatorActivation(bool _isActive) {
    vex::Image* indicator = waveIndicatorImage.Get();
    if (!indicator) return;
    vex::Transform* t = indicator->transform();
    // Without this, a hide still in progress could finish later and deactivate an indicator that
    // has just been shown again.
    vex::Tweens::KillAll(t);
    if (_isActive) {
        indicator->gameObject()->SetActive(true);
        t->SetLocalScale({0, 0, 1});
        // Unscaled tweens keep the indicator moving at the same pace whatever the game's time
        // scale.
        vex::TransformTweens::Scale(t, 1.0f, kShowTime).SetEase(vex::Ease::OutBack).SetUnscaled();
        indicator->SetRaycastTarget(true);
    } else {
        vex::GameObject* go = indicator->gameObject();
        vex::TransformTweens::Scale(t, 0.0f, kHideTime)
            .SetEase(vex::Ease::Linear)
            .SetUnscaled()
            .OnComplete([go] { go->SetActive(false); });
        // Taps are refused as soon as the shrinking starts, while the object itself is deactivated
        // when it ends.
        indicator->SetRaycastTarget(false);
    }
}

void WaveController::FixedUpdate() {
    if (!isActive || waveIsActive) return;
    waveTimer -= vex::Time::deltaTime();
    // The ring shows the share of time left, so 2.5 s of a 10 s limit fills a quarter. A limit of
    // zero shows it empty instead of dividing by zero.
    if (vex::Image* ring = waveIndicatorFilledImage.Get())
        ring->SetFillAmount(waveTimerLimit > 0 ? waveTimer / waveTimerLimit : 0.0f);
    if (waveTimer <= 0) CallEnemyWave();
}

// ---- The wave ----

void WaveController::CallEnemyWave() {
    if (!isActive || waveIsActive || !enabled()) return;  // nothing armed, or already running
    // Raised first, so a tap and the countdown cannot both start the same wave.
    waveIsActive = true;
    if (TowerController* towers = towerController.Get()) towers->TowerAttackActivation(true);
    if (SoundAndMusic* audio = SoundAndMusic::instance) audio->SetMusicState(true);
    if (spawnSequence_) StopCoroutine(spawnSequence_);
    spawnSequence_ = StartCoroutine(SpawnSequence());
    IndicatorActivation(false);
    const int waveIndex = WaveIndex();
    EventManager::IfPresent([waveIndex](EventManager& events) { events.SendWaveStartLog(waveIndex); });
}

vex::Routine WaveController::SpawnSequence() {
    killedEnemyCount = 0;
    const int level = WaveIndex() + 1;
    if (bossMode) {
        // One death ends a boss wave. The calculated count is still passed on, as the boss's
        // health is derived from it.
        activeEnemyCount = 1;
        if (EnemySpawner* spawner = enemySpawner.Get()) spawner->SpawnBoss(level, GetCalculatedEnemyCount(), BossIndex());
        co_return;
    }
    // The full size is fixed before the first spawn; counting enemies as they appear would let an
    // early kill end the wave while others are still to come.
    activeEnemyCount = GetCalculatedEnemyCount();
    const int count = activeEnemyCount;
    for (int i = 0; i < count; ++i) {
        if (EnemySpawner* spawner = enemySpawner.Get()) spawner->SpawnAnEnemy(level, 1, i);
        // The random gap of 0.5 to 2.5 s follows the last enemy too, so the coroutine outlasts the
        // final spawn.
        co_await vex::WaitForSeconds(vex::Random::Range(kMinSpawnGap, kMaxSpawnGap));
    }
}

void WaveController::OnEnemyKilled(Enemy* enemy) {
    ++killedEnemyCount;
    if (killedEnemyCount == activeEnemyCount) {
        // All state is reset before OnWaveCompleted, so a wave armed from within that call is not
        // undone here.
        isActive = false;
        waveIsActive = false;
        waveTimer = waveTimerLimit;
        activeEnemyCount = 0;
        killedEnemyCount = 0;
        GameController* game = GameController::instance;
        // After a boss, the game controller gets true and the wave text is left alone.
        if (enemy && enemy->unitName() == kBossName) {
            if (game) game->OnWaveCompleted(true);
        } else {
            if (game) game->OnWaveCompleted(false);
            RefreshWaveText();
        }
        if (TowerController* towers = towerController.Get()) towers->TowerAttackActivation(false);
        if (SoundAndMusic* audio = SoundAndMusic::instance) audio->SetMusicState(false);
    }
    // Runs for every death, the boss's included, not just the one that ends the wave.
    if (AchivementController* achievements = AchivementController::instance) achievements->KillEnemy(1);
}

void WaveController::RefreshWaveText() {
    vex::Text* text = waveText.Get();
    if (!text) return;
    // Stops a fade already under way, so that two do not work on the same text.
    vex::Tweens::KillAll(static_cast<vex::Graphic*>(text));
    vex::UiTweens::Fade(text, 0.0f, kTextFadeTime).SetUnscaled().OnComplete([this, text] {
        // The label is changed while the text is invisible, and the wave index is read at that
        // moment, half a second after the call.
        text->SetText(WaveLabel(WaveIndex()));
        vex::UiTweens::Fade(text, 1.0f, kTextFadeTime).SetUnscaled();
    });
}

void WaveController::GameOverEvents() {
    if (EnemySpawner* spawner = enemySpawner.Get()) spawner->GameOverEvents();
    IndicatorActivation(false);
    // From here Activation and CallEnemyWave return at once, so neither a tap nor the game
    // controller can start another wave. The sequence is stopped as well, so that no further
    // enemies of a running wave appear.
    SetEnabled(false);
    if (spawnSequence_) StopCoroutine(spawnSequence_);
    spawnSequence_ = {};
}

}  // namespace vexgame
