#pragma once
// GameController: the one controller of a run in the game scene, reached everywhere
// through `instance`. It owns the run's progress numbers (the wave index inside the
// current boss level, the level's record, the global wave record, the difficulty
// `hardness`) and decides what happens when the scene starts, when a wave is completed,
// when an enemy reaches the castle and the run is lost, which restart choices the
// game-over panel offers, and how the run restarts: every restart, after a game over or
// after a boss kill, has the other controllers save their records and reloads the scene.
//
// Callers: the wave controller (OnWaveCompleted), enemies at the castle (SetDamage), the
// boss system (WaveControllerActivation when its prize panel closes, bossIndex), the
// tutorial (TutorialCompleted), the rewarded-video front end (RestartWithRewardedVideo),
// and the game-over panel's three buttons, which SetGameOverPanelState wires.
//
// All delayed steps (1 s before the first wave, 1.5 s before the game-over panel, 3 s
// before the rating prompt, 2.5 s after a boss kill) count real time, so they run at any
// time scale; they are routines of this component and end with the scene.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace vex {
class Button;
class CanvasGroup;
class GameObject;
class GraphicRaycaster;
class RectTransform;
class Routine;
}  // namespace vex

namespace vexgame {

class AchivementController;
class BarrierController;
class BaseTower;
class BossSystem;
class Enemy;
class ExtraGiftController;
class PowerUpController;
class RateUsController;
class TemplateSystem;
class TowerController;
class UIPanelController;
class WaveController;

class GameController : public vex::Component {
public:
    // Ranges stored progress is read in: the difficulty, and the wave index, the level's
    // record and the wave record (far beyond any real game, far below an overflow).
    static constexpr float kMaxHardness = 1000.0f;
    static constexpr int kMaxWaveIndex = 1000000;

    // The live controller; set at set-up, cleared when it goes.
    static inline GameController* instance = nullptr;
    // Set once a same-wave retry was paid with a video; stays set until the program ends.
    static inline bool tryAgainFlag = false;
    // A wave completion set a new record in the boss level.
    static inline vex::Event<> NewRecord;
    // The boss wave was completed.
    static inline vex::Event<> BossKilled;

    // Wired in the scene.
    vex::Ref<BaseTower> baseTower;
    vex::Ref<BossSystem> bossSystem;
    vex::Ref<TemplateSystem> templateSystem;
    vex::Ref<UIPanelController> uiPanelController;
    vex::Ref<RateUsController> rateUsController;
    vex::Ref<ExtraGiftController> extraGiftController;
    vex::Ref<WaveController> waveController;
    vex::Ref<AchivementController> achivementController;
    vex::Ref<BarrierController> barrierController;
    vex::Ref<PowerUpController> powerUpController;
    vex::Ref<TowerController> towerController;
    // The battle interface layers switched off at game over (each with a canvas group).
    std::vector<vex::Ref<vex::GraphicRaycaster>> inGameCanvases;
    // The game-over panel.
    vex::Ref<vex::GameObject> gameFinishPanel;
    vex::Ref<vex::CanvasGroup> gameFinishPanelCanvasGroup;
    // The band showing the lost wave; its child text "WaveIndex" and further child texts.
    vex::Ref<vex::RectTransform> lastReachedWaveBG;
    // The three restart choices; the first and third have a child text "WaveIndex".
    vex::Ref<vex::Button> returnToFirstLevel;
    vex::Ref<vex::Button> restartLevel;
    vex::Ref<vex::Button> returnWithRewardedVideo;

    // The run is lost in this scene (never cleared: the scene is reloaded).
    bool gameOverFlag = false;
    // Record waves and boss kills over the whole game ("WaveRecord").
    int waveRecord = 0;
    // The highest wave index reached in this boss level ("LastReachedWave").
    int lastReachedWave = 0;
    // The current wave index ("WaveIndex").
    int waveIndex = 0;
    // The current boss level; written by the boss system at set-up.
    int bossIndex = 0;
    // The difficulty factor ("Hardness"), at least 1 after any loss.
    float hardness = 1.0f;
    // The restart choice waiting for its video: target wave index, whether barriers are
    // reset, and 1 (retry the same wave) or 2 (return to the nearest checkpoint).
    int cachedTargetWaveIndex = 0;
    bool cachedResetBarriers = false;
    int rewardAdType = 0;

    // Arms the next wave (the boss wave when isBoss).
    void WaveControllerActivation(bool isBoss);
    // The tutorial is finished: arms wave index 0's wave as a normal one.
    void TutorialCompleted();
    // The last enemy of a wave is gone; bossMode when it was the boss.
    void OnWaveCompleted(bool bossMode);
    // An enemy reached the castle: 1 heart, or 10 for the boss.
    void SetDamage(int damage, Enemy* enemy);
    // Stops the battle at a loss: wallet, waves, panels, power-ups, towers, battle interface.
    void GameOverOperations();
    // Shows the game-over panel.
    void GameOverEvents();
    void GameOver();
    // Fills and wires the three restart buttons.
    void SetGameOverPanelState();
    // The checkpoint waves for lost wave index w, as 1-based wave numbers.
    static int GetFirstWaveIndex(int waveIndex);
    static int GetNearestWaveIndex(int waveIndex);
    // Cache a choice and show a rewarded video (reward type 0).
    void TryAgainWithRewardedAd(int targetWaveIndex, bool resetBarriers);
    void ReturnToNearestWaveWithRewardedAd(int targetWaveIndex, bool resetBarriers);
    // The video of a cached choice paid out.
    void RestartWithRewardedVideo();
    // A restart choice: clears "ForceExit", stores the target wave, restarts.
    void GameOverButtonClickEvent(int targetWaveIndex, bool resetBarriers);
    // Saves achievements, barriers, power-ups and towers, in that order, then reloads the scene.
    void Restart(bool resetBarriers);
    void BossKilledEvent();
    void BossDeathOperations();
    // +0.015 per completed wave from boss level 1 on.
    void IncrementHardness();
    // x 0.75 at every loss, never below 1.
    void DecrementHardness();
    void SendBossKilledEventLog();
    void SendLevelCompleteEventLog();
    void RateUsEvent();
    // Offers an extra gift when one is ready.
    void CheckBids();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Runs fn after `seconds` of real time, unless the scene ends first.
    vex::Routine AfterRealtime(float seconds, std::function<void()> fn);
    bool IsBossWave(int index) const;
    int RealWaveIndex() const;
    // The video offers can be taken exactly while a video is ready (and, for the retry,
    // while no retry was paid yet in this program run); checked every frame the panel shows.
    void RefreshVideoButtons();

    bool panelStateSet_ = false;
    bool nearestOffered_ = false;
};

}  // namespace vexgame
