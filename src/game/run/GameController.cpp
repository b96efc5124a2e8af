/*
 * Runs one attempt at a boss level, from loading stored progress to reloading the scene. Awake
 * reads the saved wave, record and difficulty and hands the boss level to the templates. Start
 * then either returns to a pending game-over panel, leaves the next step to the boss prize panel
 * or the tutorial, or arms a wave. A completed wave moves the index on and arms the next one,
 * while a boss kill or a restart choice ends in Restart, which saves the other controllers'
 * records and loads the same scene again. State passes between scenes through Prefs, so each path
 * must write its keys before that reload.
 */
#include "game/run/GameController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Prefs.h"
#include "engine/services/Haptics.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/achievements/AchivementController.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/currency/CurrencyController.h"
#include "game/defences/BarrierController.h"
#include "game/defences/BaseTower.h"
#include "game/defences/BossSystem.h"
#include "game/defences/TemplateSystem.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WaveController.h"
#include "game/powerups/PowerUpController.h"
#include "game/run/Constants.h"
#include "game/run/Storage.h"
#include "game/store/AdManager.h"
#include "game/store/ExtraGiftController.h"
#include "game/store/RateUsController.h"
#include "game/towers/TowerController.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/ui/UIPanelController.h"

namespace vexgame {
namespace {

using vex::Prefs;

std::string WaveLabel(int waveNumber) { return "WAVE " + std::to_string(waveNumber); }

// The text on the child named `name`, if any.
vex::Text* ChildText(const vex::Component* owner, const char* name) {
    // The result is null both when the child is missing and when it carries no text, so callers
    // test it once and skip the label.
    vex::Transform* child = owner->transform()->Find(name);
    return child ? child->gameObject()->GetComponent<vex::Text>() : nullptr;
}

}  // namespace

// ---- Set-up and the start of the run ----

void GameController::Awake() {
    instance = this;
    // Stored progress is read inside the game's ranges, so a tampered store cannot reach
    // an overflow: difficulty 1..kMaxHardness, waves and the record 0..kMaxWaveIndex.
    hardness = Prefs::GetFloat(Constants::hardness, 1.0f);
    // The negated test also catches NaN, which fails every comparison and would pass through a
    // plain less-than check. Such a value becomes 1.
    if (!(hardness >= 1.0f)) hardness = 1.0f;
    hardness = std::min(hardness, kMaxHardness);
    waveIndex = std::clamp(Prefs::GetInt(Constants::waveIndex), 0, kMaxWaveIndex);
    lastReachedWave = std::clamp(Prefs::GetInt(Constants::lastReachedWave), 0, kMaxWaveIndex);
    waveRecord = std::clamp(Prefs::GetInt(Constants::waveRecord), 0, kMaxWaveIndex);
    vex::Time::SetTimeScale(1);

    // The boss system's own set-up has to run first, because currentBossIndex and the number of
    // boss levels are read from it just below. Without a boss system the templates get this
    // controller's bossIndex and a count of 0.
    BossSystem* boss = bossSystem.Get();
    if (boss) boss->AwakeEvents();
    if (TemplateSystem* templates = templateSystem.Get()) {
        templates->SetBossParameters(boss ? boss->currentBossIndex : bossIndex,
                                     boss ? static_cast<int>(boss->bossLevels.size()) : 0);
        templates->SetLevelTiles();
        templates->SetBarriers();
        templates->SetLevelImages();
    }
}

// The checks run in order of priority: a pending game over wins over an uncollected boss prize,
// which wins over an unfinished tutorial. Only when none applies is the stored wave armed here,
// after one second.
void GameController::Start() {
    if (Prefs::GetInt(Constants::forceExit) == 1) {
        // The program was closed on the game-over panel: straight back to it, nothing else.
        GameOverOperations();
        // The panel opens without the 1.5 second wait used at a fresh loss. The difficulty is not
        // lowered again either, since SetDamage stored that together with ForceExit.
        GameOverEvents();
        return;
    }
    if (Prefs::GetInt(Constants::bossKilled) != 0) return;  // the boss prize panel arms the next wave
    if (Prefs::GetInt(Constants::firstTutorialCompleted) != 1) {
        if (TutorialSystem::instance) TutorialSystem::instance->StartTutorial();
        return;
    }
    StartCoroutine(AfterRealtime(1.0f, [this] { WaveControllerActivation(IsBossWave(waveIndex)); }));
}

void GameController::Update() {
    if (panelStateSet_) RefreshVideoButtons();
}

void GameController::OnDestroy() {
    // Clears the pointer only if it still points here, so a controller that has already taken over
    // in a newly loaded scene is not wiped out by the old one going away.
    if (instance == this) instance = nullptr;
}

// The function is taken by value so that it is kept in the coroutine's own frame across the wait.
// A reference to the caller's temporary lambda would dangle by the time it is called.
vex::Routine GameController::AfterRealtime(float seconds, std::function<void()> fn) {
    co_await vex::WaitForSecondsRealtime(seconds);
    fn();
}

bool GameController::IsBossWave(int index) const {
    const BossSystem* boss = bossSystem.Get();
    return boss && boss->IsBossMode(index);
}

int GameController::RealWaveIndex() const {
    const BossSystem* boss = bossSystem.Get();
    return boss ? boss->GetRealWaveIndex() : waveIndex;
}

void GameController::WaveControllerActivation(bool isBoss) {
    if (WaveController* waves = waveController.Get()) waves->Activation(isBoss);
}

void GameController::TutorialCompleted() { WaveControllerActivation(false); }

// ---- Waves and difficulty ----

void GameController::OnWaveCompleted(bool bossMode) {
    // Everything a completed wave changes (the wave and record keys, the record's gem
    // prize, a boss kill's count, coins, towers and barriers) is stored as one.
    Storage::Transaction completed;
    if (AchivementController* achievements = achivementController.Get()) achievements->WaveComplete(1);
    vex::Log::Info("Wave Completed");
    BossSystem* boss = bossSystem.Get();
    UIPanelController* panels = uiPanelController.Get();
    const int levelLength = boss ? boss->GetBossLevelIndex() : 0;

    // A boss kill does not arm another wave here. It sets the index to 0, which is stored at the
    // end of this method, and BossKilledEvent schedules the reload that starts the next level from
    // it.
    if (bossMode) {
        if (boss) boss->OnBossKilled();
        waveIndex = 0;
        Prefs::SetInt(Constants::lastReachedWave, 0);  // the field stays: the scene reloads shortly
        // The next level starts without the placed towers: stored with the kill, so a crash
        // before the restart cannot bring them into it.
        if (TowerController* towers = towerController.Get()) towers->SaveTowerLevelDatas();
        if (SoundAndMusic::instance) SoundAndMusic::instance->PlaySoundEffect(2);
        BossKilledEvent();
        SendBossKilledEventLog();
        SendLevelCompleteEventLog();
    } else {
        // With a record of 12, finishing index 12 gives 13 and sets a new record. After a return
        // to index 8, finishing it gives 9, which is below 12, so no record, event or analytics
        // entry follows.
        ++waveIndex;
        if (waveIndex > lastReachedWave) {
            lastReachedWave = waveIndex;
            Prefs::SetInt(Constants::lastReachedWave, lastReachedWave);
            NewRecord.Invoke();
            // The popup and the rating prompt do not depend on anyone hearing NewRecord.
            if (panels) panels->LevelCompleteEvent(lastReachedWave, levelLength, true);
            // Sitting inside the record branch, this fires when the record first reaches 10 or 35
            // in a boss level, not when those waves are replayed after a checkpoint return.
            if (lastReachedWave == 10 || lastReachedWave == 35)
                StartCoroutine(AfterRealtime(3.0f, [this] { RateUsEvent(); }));
            if (SoundAndMusic::instance) SoundAndMusic::instance->PlaySoundEffect(2);
            SendLevelCompleteEventLog();
        } else {
            // Replaying waves below the record after a checkpoint return.
            if (panels) panels->LevelCompleteEvent(waveIndex, levelLength, false);
        }
        CheckBids();
        WaveControllerActivation(IsBossWave(waveIndex));
    }
    Prefs::SetInt(Constants::waveIndex, waveIndex);
    IncrementHardness();
    completed.Commit();
}

void GameController::IncrementHardness() {
    // Difficulty stays unchanged throughout the first boss level, where bossIndex is 0.
    if (bossIndex < 1) return;
    hardness += 0.015f;
    Prefs::SetFloat(Constants::hardness, hardness);
}

void GameController::DecrementHardness() {
    // The cut is proportional but stops at 1: 2.0 becomes 1.5, while 1.2 would become 0.9 and is
    // raised to 1.0.
    hardness = std::max(1.0f, hardness * 0.75f);
    Prefs::SetFloat(Constants::hardness, hardness);
}

void GameController::SendLevelCompleteEventLog() {
    ++waveRecord;
    // The callback gets its own copy, so it reports the number belonging to this wave even if the
    // field has moved on by the time it runs.
    const int record = waveRecord;
    Storage::AfterCommit([record] {
        EventManager::IfPresent([record](EventManager& events) { events.SendWaveCompletedLog(record); });
    });
    vex::Log::Info("Send Wave Record: " + std::to_string(waveRecord));
    Prefs::SetInt(Constants::waveRecord, waveRecord);
}

void GameController::SendBossKilledEventLog() {
    const int bossNumber = bossIndex + 1;
    Storage::AfterCommit([bossNumber] {
        EventManager::IfPresent([bossNumber](EventManager& events) {
            events.SendBossKilledLog(bossNumber);
            events.SendBossKillerProperty();  // once ever, guarded by "BossKillerLog"
        });
    });
}

void GameController::RateUsEvent() {
    if (RateUsController* rateUs = rateUsController.Get()) rateUs->RateUsEvent();
}

void GameController::CheckBids() {
    ExtraGiftController* gifts = extraGiftController.Get();
    if (gifts && gifts->IsAnyOfferReady()) gifts->SetState(true);
}

// ---- Losing ----

void GameController::SetDamage(int damage, Enemy* enemy) {
    // Once the run is lost the castle is not hit again: a second explosion would store
    // "HeartCount" = 0 over the 3 the next run must start with.
    if (gameOverFlag) return;
    BaseTower* castle = baseTower.Get();
    // A true result means the run goes on, and the enemy that hit is dealt its full maxHealth. A
    // false result, or no castle wired at all, falls through to the loss below.
    if (castle && castle->Damage(-damage)) {
        if (enemy) enemy->TakeDamage(enemy->maxHealth, DamageType::Normal);
        return;
    }
    {
        // Stored right at the loss, before the delayed panel, so closing the program during the
        // wait still leads back to the game-over panel through Start. The 3 hearts are for a
        // checkpoint return; a same-wave retry overwrites them with 0 in GameOverButtonClickEvent.
        Storage::Transaction lost;
        Prefs::SetInt(Constants::forceExit, 1);
        Prefs::SetInt(Constants::heartCount, 3);
        DecrementHardness();
        lost.Commit();
    }
    GameOverOperations();
    vex::Log::Info("<color=red>GAMEOVER</color>");
    vex::Haptics::Get().ErrorNotification();
    StartCoroutine(AfterRealtime(1.5f, [this] { GameOverEvents(); }));
    const int realWave = RealWaveIndex();
    EventManager::IfPresent([realWave](EventManager& events) { events.SendGameOverLog(realWave); });
}

// Shared by a fresh loss and by Start's return to a pending game over, so it must only stop
// things. Anything that should happen once per loss, such as lowering the difficulty, belongs in
// SetDamage.
void GameController::GameOverOperations() {
    gameOverFlag = true;
    if (CurrencyController::instance) CurrencyController::instance->GameOverEvents();
    if (WaveController* waves = waveController.Get()) waves->GameOverEvents();
    if (UIPanelController* panels = uiPanelController.Get()) panels->CloseAllPanels();
    if (PowerUpController* powerUps = powerUpController.Get()) {
        powerUps->gameObject()->SetActive(false);
        powerUps->ResetPowerUpCooldowns();
    }
    if (TowerController* towers = towerController.Get()) towers->TowerAttackActivation(false);
    // Input is cut at once while the layer takes a second to fade out, so nothing fading can still
    // be pressed. The fade ignores the time scale and also runs in a paused or slowed game.
    for (const auto& ref : inGameCanvases) {
        vex::GraphicRaycaster* raycaster = ref.Get();
        if (!raycaster) continue;
        raycaster->SetEnabled(false);
        if (vex::CanvasGroup* group = raycaster->GetComponent<vex::CanvasGroup>()) {
            group->SetBlocksRaycasts(false);
            vex::UiTweens::Fade(group, 0.0f, 1.0f).SetUnscaled();
        }
    }
}

void GameController::GameOver() { GameOverEvents(); }

void GameController::GameOverEvents() {
    vex::CanvasGroup* group = gameFinishPanelCanvasGroup.Get();
    if (vex::GameObject* panel = gameFinishPanel.Get()) panel->SetActive(true);
    if (group) vex::UiTweens::Fade(group, 1.0f, 1.0f).SetUnscaled();

    if (vex::RectTransform* band = lastReachedWaveBG.Get()) {
        // The buttons respond only once the band has grown.
        vex::Ref<vex::CanvasGroup> groupRef(group);
        vex::UiTweens::SizeDelta(band, {570.0f, band->sizeDelta().y}, 1.2f)
            .SetEase(vex::Ease::OutBack)
            .SetUnscaled()
            .OnComplete([groupRef] {
                if (vex::CanvasGroup* g = groupRef.Get()) g->SetBlocksRaycasts(true);
            });
        // The index is zero-based and the label one-based: index 11 shows as "WAVE 12".
        if (vex::Text* label = ChildText(band, "WaveIndex")) label->SetText(WaveLabel(waveIndex + 1));
        vex::Transform* bandTransform = band->transform();
        for (int i = 0; i < bandTransform->childCount(); ++i) {
            vex::Text* text = bandTransform->GetChild(i)->gameObject()->GetComponent<vex::Text>();
            if (!text) continue;
            vex::Color c = text->color();
            c.a = 0;
            text->SetColor(c);
            // Each text starts invisible, waits one second and fades in over another, so the words
            // are fully visible after two seconds, when the band has long finished growing.
            vex::UiTweens::Fade(text, 1.0f, 1.0f).SetDelay(1.0f).SetUnscaled();
        }
    } else if (group) {
        // With no band there is no animation to wait for, so the buttons must be enabled here or
        // the panel would never respond.
        group->SetBlocksRaycasts(true);
    }
    SetGameOverPanelState();
}

// ---- The restart choices ----

int GameController::GetFirstWaveIndex(int w) {
    // Below 50 a quarter of the index is compared with the index minus 30, and the larger wins.
    // Index 20 gives max(5, -10) = 5 and index 45 gives max(11, 15) = 15, so long runs lose a
    // bounded number of waves. The higher tiers work the same way with their own divisor and
    // distance.
    if (w < 10) return 1;
    if (w < 50) return std::max(w / 4, w - 30);
    if (w < 100) return std::max(w / 3, w - 50);
    return std::max(w / 2, w - 60);
}

int GameController::GetNearestWaveIndex(int w) {
    if (w < 10) return w;
    // The checkpoint lies a fixed share of the way from the first checkpoint to the lost wave,
    // rounded down. For index 21 the first is 5, the span 16 times 0.8 is 12.8, cut to 12, and the
    // result is 17.
    const int first = GetFirstWaveIndex(w);
    const float factor = w < 50 ? 0.8f : (w < 100 ? 0.85f : 0.9f);
    const float span = static_cast<float>(w - first) * factor;  // single precision, as the checkpoints were tuned
    return first + static_cast<int>(span);
}

void GameController::SetGameOverPanelState() {
    const int first = GetFirstWaveIndex(waveIndex);
    const int nearest = GetNearestWaveIndex(waveIndex);
    const int lost = waveIndex;

    if (vex::Button* button = returnToFirstLevel.Get()) {
        if (vex::Text* label = ChildText(button, "WaveIndex")) label->SetText(WaveLabel(first));
        // The old handlers are removed before connecting, because filling the panel a second time
        // would otherwise make one press start several restarts. The same holds for the other two
        // buttons.
        button->onClick.Clear();
        // The checkpoint functions give one-based wave numbers while the stored index is
        // zero-based, hence the minus one here and for the nearest checkpoint. The retry button
        // passes the lost index unchanged.
        button->onClick.Connect([this, first] { GameOverButtonClickEvent(first - 1, true); });
    }
    if (vex::Button* button = restartLevel.Get()) {
        button->onClick.Clear();
        button->onClick.Connect([this, lost] { TryAgainWithRewardedAd(lost, false); });
    }
    // The video return is offered only if it beats the free one. At lost index 1 both are wave 1
    // and it is withheld; at index 2 the choice is wave 1 or wave 2, so it is offered.
    nearestOffered_ = first < nearest;
    if (vex::Button* button = returnWithRewardedVideo.Get(); button && nearestOffered_) {
        if (vex::Text* label = ChildText(button, "WaveIndex")) label->SetText(WaveLabel(nearest));
        button->onClick.Clear();
        button->onClick.Connect([this, nearest] { ReturnToNearestWaveWithRewardedAd(nearest - 1, true); });
        if (vex::Transform* parent = button->transform()->parent()) parent->gameObject()->SetActive(true);
    }
    panelStateSet_ = true;
    RefreshVideoButtons();
}

void GameController::RefreshVideoButtons() {
    const bool ready = AdManager::instance && AdManager::instance->RewardedVideoIsReady();
    // tryAgainFlag is static and so outlives the scene reload, which keeps the retry button
    // disabled in later game overs of the same program run.
    if (vex::Button* button = restartLevel.Get()) button->SetInteractable(ready && !tryAgainFlag);
    if (vex::Button* button = returnWithRewardedVideo.Get(); button && nearestOffered_) button->SetInteractable(ready);
}

void GameController::TryAgainWithRewardedAd(int targetWaveIndex, bool resetBarriers) {
    // The choice is cached before the video is requested, since RestartWithRewardedVideo takes no
    // arguments and reads these fields to know where to restart.
    cachedTargetWaveIndex = targetWaveIndex;
    cachedResetBarriers = resetBarriers;
    rewardAdType = 1;
    if (AdManager* ads = AdManager::instance) {
        ads->rewardType = 0;
        ads->ShowRewardedVideo();
    }
}

void GameController::ReturnToNearestWaveWithRewardedAd(int targetWaveIndex, bool resetBarriers) {
    cachedTargetWaveIndex = targetWaveIndex;
    cachedResetBarriers = resetBarriers;
    rewardAdType = 2;
    if (AdManager* ads = AdManager::instance) {
        ads->rewardType = 0;
        ads->ShowRewardedVideo();
    }
}

void GameController::RestartWithRewardedVideo() {
    if (cachedTargetWaveIndex <= 0) {
        vex::Log::Warning("ERROR!");
        return;
    }
    // Only the same-wave retry is used up. A paid return to the nearest checkpoint, type 2, can be
    // taken again after a later loss.
    if (rewardAdType == 1) tryAgainFlag = true;
    // The restart the video paid for is stored before it is reported.
    Storage::Transaction restart;
    const int realWave = RealWaveIndex();
    const int adType = rewardAdType;
    const int target = cachedTargetWaveIndex;
    Storage::AfterCommit([adType, realWave, target] {
        EventManager::IfPresent([&](EventManager& events) { events.RewardAdWatched(adType, realWave, target); });
    });
    GameOverButtonClickEvent(cachedTargetWaveIndex, cachedResetBarriers);
    restart.Commit();
}

// Both the free button and a paid-out video end here. The target is written to Prefs only; the
// waveIndex field keeps the lost wave until the reloaded scene reads the new value.
void GameController::GameOverButtonClickEvent(int targetWaveIndex, bool resetBarriers) {
    // The choice and the records of the restart are stored as one.
    Storage::Transaction choice;
    Prefs::SetInt(Constants::forceExit, 0);
    Prefs::SetInt(Constants::waveIndex, targetWaveIndex);
    if (!resetBarriers) Prefs::SetInt(Constants::heartCount, 0);  // the same-wave retry has no heart to spare
    Restart(resetBarriers);
    choice.Commit();
}

void GameController::Restart(bool resetBarriers) {
    Storage::Transaction saved;
    if (AchivementController* achievements = achivementController.Get()) achievements->SaveAchivementDatas();
    if (BarrierController* barriers = barrierController.Get()) barriers->SaveBarrierDatas(resetBarriers);
    if (PowerUpController* powerUps = powerUpController.Get()) powerUps->SavePowerUpDatas();
    if (TowerController* towers = towerController.Get()) towers->SaveTowerLevelDatas();
    vex::Time::SetTimeScale(1);
    // Read back from Prefs because the field may still hold the lost wave at this point.
    vex::Log::Info("SAVED WAVE INDEX: " + std::to_string(Prefs::GetInt(Constants::waveIndex)));
    saved.Commit();
    vex::SceneManager::LoadScene(vex::SceneManager::GetActiveScene()->name());
}

// ---- A boss kill ----

void GameController::BossKilledEvent() {
    // The restart after a kill runs whether or not anyone hears BossKilled, so a scene
    // without a listening tower controller cannot get stuck after its boss.
    BossKilled.Invoke();
    if (BarrierController* barriers = barrierController.Get()) {
        // Barriers are refreshed before they are saved, so the stored records describe the
        // refreshed state.
        barriers->RefreshAllBarriers();
        barriers->SaveBarrierDatas(true);
    }
    Prefs::SetInt(Constants::heartCount, 3);
    if (AchivementController* achievements = achivementController.Get()) achievements->KillTheBoss(1);
    if (vex::Time::timeScale() != 1.0f) vex::Time::SetTimeScale(1);
    if (BossSystem* boss = bossSystem.Get()) boss->SetBossDeathEffect({0, 0, 0});
    // The wait lets OnWaveCompleted finish first, so wave index 0 and the raised difficulty are
    // already set when the restart reloads the scene.
    StartCoroutine(AfterRealtime(2.5f, [this] { BossDeathOperations(); }));
}

// Towers and power-up cooldowns are reset before Restart because Restart saves both controllers.
// In the other order the save would take their state from before the reset.
void GameController::BossDeathOperations() {
    if (TowerController* towers = towerController.Get()) towers->ResetTowerDatas();
    if (PowerUpController* powerUps = powerUpController.Get()) powerUps->ResetPowerUpCooldowns();
    Restart(true);
}

}  // namespace vexgame
