#pragma once
// WaveController: paces the battle. Between waves it counts a fixed time down on the fixed
// step (game time, so twice as fast at double speed) and shows the next-wave indicator with
// the icon of what comes (ordinary, with aggressive minions, or the boss) and a countdown
// ring; then it switches the towers' fire and the battle music on and has the spawner call
// the wave's enemies one by one, 0.5 to 2.5 s of game time apart, or the single boss. It
// counts the enemies' deaths (EnemySpawner::EnemyKilledAction) and, when the last one is
// gone, reports the completed wave to the game controller, which arms the next one. It also
// shows the wave number and, from the second boss level on, the number of bosses killed.
//
// Used by the game controller (Activation, GameOverEvents). A tap on the shown indicator
// calls the wave at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace vex {
class Image;
class Sprite;
class Text;
}  // namespace vex

namespace vexgame {

class Enemy;
class EnemySpawner;
class TowerController;

// The indicator icons of one boss level.
struct EnemyIcons {
    vex::Sprite* defaultCharacterSprite = nullptr;
    vex::Sprite* aggressiveCharacterSprite = nullptr;
    vex::Sprite* bossCharacterSprite = nullptr;
};

class WaveController : public vex::Component {
public:
    // Armed: the countdown to the next wave runs.
    bool isActive = false;
    // The armed wave is the boss wave.
    bool bossMode = false;
    vex::Ref<EnemySpawner> enemySpawner;
    vex::Ref<TowerController> towerController;
    // Time left until the armed wave starts, and the countdown's length (scene data).
    float waveTimer = 0;
    float waveTimerLimit = 10.0f;
    // The wave's enemies are being spawned or are alive.
    bool waveIsActive = false;
    // "WAVE " + wave index + 1.
    vex::Ref<vex::Text> waveText;
    // The next-wave indicator (a character icon) and its countdown ring (radial fill).
    vex::Ref<vex::Image> waveIndicatorImage;
    vex::Ref<vex::Image> waveIndicatorFilledImage;
    // The number of bosses killed, shown from boss level 1 on (its parent starts hidden).
    vex::Ref<vex::Text> killedBossCountText;
    // Indicator icons per boss level, chosen by the boss level modulo the count.
    std::vector<EnemyIcons> enemyIconPacks;
    // Enemies of the running wave, and how many of them have died so far.
    int activeEnemyCount = 0;
    int killedEnemyCount = 0;

    // Arms the next wave (the boss wave when isBoss): shows the indicator, starts the countdown.
    void Activation(bool isBoss);
    // Starts the armed wave now (the countdown ended, or the player tapped the indicator).
    void CallEnemyWave();
    // Enemies in the current wave, from the wave level and the boss level.
    int GetCalculatedEnemyCount() const;
    static int CalculatedEnemyCount(int waveIndex, int bossIndex);
    // Draws the next wave's aggressiveness ratios; true when one of them will make an
    // aggressive minion (only above level 7, and only while a barrier stands).
    bool IsIncludeAggressiveMinion();
    // Shows (grows in) or hides (shrinks away) the indicator.
    void IndicatorActivation(bool _isActive);
    void SetIndicatorSprite(bool isIncludeAggressiveMinion);
    // Fades the wave text out and back in with the current wave number.
    void RefreshWaveText();
    // Listener of EnemySpawner::EnemyKilledAction while enabled.
    void OnEnemyKilled(Enemy* enemy);
    // Stops every enemy, the indicator, the countdown and the spawning for the rest of the scene.
    void GameOverEvents();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    vex::Routine SpawnSequence();
    int WaveIndex() const;
    int BossIndex() const;

    vex::RoutineHandle spawnSequence_;
    vex::Connection killed_, tapped_;
};

}  // namespace vexgame
