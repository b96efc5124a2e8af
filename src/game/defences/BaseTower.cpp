/*
 * Runs the castle's hearts, from the stored count to the gems in orbit and the final explosion.
 * Start reads the corners and the count, samples the orbit and only then calls SetGems, which
 * places gems on those samples. Damage decides whether the castle survives, plays the matching
 * effect, stores the new count and calls SetGems again, so the gems follow gemCount. Camera
 * effects share one transform: the explosion's shake stops whatever else moves the camera, and a
 * punch is not started while that shake runs.
 */
#include "game/defences/BaseTower.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/EventManager.h"
#include "game/audio/SoundAndMusic.h"
#include "game/defences/BaseTowerGem.h"
#include "game/defences/BossSystem.h"
#include "game/run/Constants.h"
#include "game/run/GameController.h"

namespace vexgame {
namespace {

// Sound effects of the castle: its fall, its explosion and a hit.
constexpr int kDestroyedSound = 0;
constexpr int kExplosionSound = 1;
constexpr int kHitSound = 4;

// Speeds up a camera shake linearly from normal to three times over its 1.5 s.
void RampShake(vex::Tween shake, vex::Transform* camera) {
    // The shake handle is captured by value so both callbacks can reach its time scale. The ramp
    // is targeted at the camera, so KillAll on the camera ends it too.
    vex::Tweens::To([shake] { return shake.TimeScale(); }, [shake](float s) mutable { shake.SetTimeScale(s); }, 3.0f,
                    1.5f)
        .SetEase(vex::Ease::Linear)
        .SetTarget(camera)
        .SetLink(camera);
}

}  // namespace

void BaseTower::Start() {
    gemPositions.clear();
    if (vex::Transform* corners = towerNearPositions.Get()) {
        for (int i = 0; i < corners->childCount(); ++i) gemPositions.push_back(corners->GetChild(i)->position());
        // Four corners give five entries, the fifth equal to the first.
        if (!gemPositions.empty()) gemPositions.push_back(gemPositions.front());
    }
    gemCount = vex::Prefs::GetInt(Constants::heartCount, 3);
    SampleOrbit();
    SetGems();
    StartRings();
}

void BaseTower::SampleOrbit() {
    // Without corner markers the 24 samples fall on the castle itself, so SetGems still has valid
    // positions to read.
    if (gemPositions.size() < 2) {
        positions.fill(transform()->position());
        return;
    }
    // A closed curve through the corners (the repeated first corner closes it). The samples
    // are spaced by 1 / 24 of its length, so the 24 points are all different and gems on
    // slots 24 / count apart are evenly spaced round the whole loop.
    vex::TweenPath path;
    // The last entry repeats the first corner and is left out here: of five entries, four are
    // passed.
    path.Build(std::span<const vex::Vector3>(gemPositions.data(), gemPositions.size() - 1), vex::PathType::CatmullRom,
               true, 10);
    // The fraction runs from 0 to 23/24 and stops short of 1, which on a closed curve would be the
    // starting point again.
    for (int i = 0; i < kOrbitSamples; ++i)
        positions[static_cast<size_t>(i)] = path.Evaluate(static_cast<float>(i) / kOrbitSamples);
}

void BaseTower::StartRings() {
    int side = 1;
    for (vex::Transform* ring : {circleAnimationTransform1.Get(), circleAnimationTransform2.Get()}) {
        if (ring) {
            // The bob's target is 0.3 above the ring's present height, so an older bob must be
            // stopped before a new one is measured.
            vex::Tweens::KillAll(ring);
            vex::TransformTweens::LocalMoveY(ring, ring->localPosition().y + 0.3f, 1.0f)
                .SetEase(vex::Ease::InOutSine)
                .SetLoops(-1, vex::LoopType::Yoyo);
            // One sway takes 0.5 + 1 + 0.5 = 2 s, as long as one rise and fall of the bob, and it
            // ends at zero rotation ready for the restart.
            const float swing = 15.0f * static_cast<float>(side);
            vex::Tweens::NewSequence()
                .Append(vex::TransformTweens::LocalRotate(ring, {0, 0, swing}, 0.5f))
                .Append(vex::TransformTweens::LocalRotate(ring, {0, 0, -swing}, 1.0f))
                .Append(vex::TransformTweens::LocalRotate(ring, {0, 0, 0}, 0.5f))
                .SetEase(vex::Ease::Linear)
                .SetLoops(-1, vex::LoopType::Restart)
                .SetTarget(ring)
                .SetLink(ring);
        }
        // The side flips even when a ring is missing, so the second ring starts towards -15
        // degrees in either case.
        side = -side;
    }
}

void BaseTower::SetGems() {
    // Drop the references of gems destroyed elsewhere, so the count below is true.
    std::erase_if(gems, [](const vex::Ref<BaseTowerGem>& g) { return !g; });
    // A stored count outside the range is limited for display here: 9 shows 5 gems, -1 shows none.
    const int target = std::clamp(gemCount, 0, kMaxHearts);
    // With the right number already flying nothing is touched, because the layout below restarts
    // the flight and the pop of the gems.
    if (static_cast<int>(gems.size()) == target) return;
    while (static_cast<int>(gems.size()) > target) {
        vex::Log::Info("<color=red>Remove Gem</color>");
        if (BaseTowerGem* gem = gems.back().Get()) {
            gem->StopTweens();
            vex::Destroy(gem->gameObject());
        }
        gems.pop_back();
    }
    while (static_cast<int>(gems.size()) < target) {
        vex::Log::Info("<color=green>Instantiate Gem</color>");
        BaseTowerGem* gem = nullptr;
        if (gemTemplate)
            if (vex::GameObject* go = vex::Instantiate(gemTemplate, transform())) {
                gem = go->GetComponent<BaseTowerGem>();
                // A template without the component gets one added, so a successful instantiation
                // yields a usable gem.
                if (!gem) gem = go->AddComponent<BaseTowerGem>();
            }
        if (!gem) {
            vex::Log::Warning("BaseTower: no gem template, the hearts are not shown.");
            // Leaving the loop is needed because the list would not grow and the condition would
            // stay true. Gems made earlier are still laid out.
            break;
        }
        gems.emplace_back(gem);
    }
    const int count = static_cast<int>(gems.size());
    for (int k = 0; k < count; ++k) {
        BaseTowerGem* gem = gems[static_cast<size_t>(k)].Get();
        // Three gems take slots 0, 8 and 16; two take 0 and 12. A changed count therefore moves
        // the remaining gems to new slots.
        const int slot = SlotOf(k, count);
        gem->StopTweens();
        gem->transform()->SetPosition(positions[static_cast<size_t>(slot)]);
        gemPathPositions.clear();
        // For slot 8 the path runs through samples 8 to 23 and then 0 to 7, the same loop started
        // elsewhere.
        for (int i = slot; i < kOrbitSamples; ++i) gemPathPositions.push_back(positions[static_cast<size_t>(i)]);
        for (int i = 0; i < slot; ++i) gemPathPositions.push_back(positions[static_cast<size_t>(i)]);
        gem->SetParticleTween(gemPathPositions, tweenDuration);
    }
}

bool BaseTower::Damage(int value) {
    // Reaching exactly zero still counts as standing. With 1 heart a hit of -1 leaves 0 and the
    // castle survives; the next -1 gives -1 and it explodes. A hit of -10 on 3 hearts gives -7.
    const bool survives = gemCount + value >= 0;
    if (!survives) {
        Explode();
    } else {
        if (SoundAndMusic::instance) SoundAndMusic::instance->PlaySoundEffectOneShot(kHitSound, 1.0f);
        vex::Transform* camera = mainCamera.Get();
        if (!cameraShakeTween_.IsActive()) {
            if (camera) {
                // A punch still running is finished first, so punches never pile up into a
                // camera that drifts away from its place.
                cameraPunchTween_.Complete();
                cameraPunchTween_ = vex::TransformTweens::PunchPosition(camera, {0.1f, 0.1f, 0}, 0.3f, 10, 1);
            }
            if (vex::ParticleSystem* burst = explodeParticleMini.Get()) burst->Play();
        }
        // The boss system's index also counts the waves of earlier boss levels; without it the
        // plain wave index is logged, or 0 without a game controller.
        const BossSystem* boss = GameController::instance ? GameController::instance->bossSystem.Get() : nullptr;
        const int realWave = boss ? boss->GetRealWaveIndex() : (GameController::instance ? GameController::instance->waveIndex : 0);
        EventManager::IfPresent([realWave](EventManager& events) { events.SendGemDestroyedLog(realWave); });
    }
    // The clamp comes after the survival test, since clamping first would hide that the hit went
    // below zero.
    gemCount = std::clamp(gemCount + value, 0, kMaxHearts);
    vex::Prefs::SetInt(Constants::heartCount, gemCount);
    SetGems();
    return survives;
}

void BaseTower::Explode() {
    vex::Transform* camera = mainCamera.Get();
    // Everything after the shake sits in one callback, so it can also run at once when there is no
    // camera to shake.
    auto afterShake = [this] {
        for (const char* part : {"Gem", "Shadow"})
            if (vex::Transform* child = transform()->Find(part)) child->gameObject()->SetActive(false);
        vex::Log::Info("EXPLODE");
        if (vex::ParticleSystem* particles = explodeParticle.Get()) particles->Play();
        if (SoundAndMusic::instance) SoundAndMusic::instance->PlaySoundEffect(kDestroyedSound);
        Flash();
        if (SoundAndMusic::instance) {
            SoundAndMusic::instance->PlaySoundEffectOneShot(kExplosionSound, 1.0f);
            SoundAndMusic::instance->PlayMusic(-1);
        }
    };
    if (!camera) {
        afterShake();
        return;
    }
    vex::Tweens::KillAll(camera);
    // The link ties the shake to the castle's object, because the completion callback uses this.
    cameraShakeTween_ = vex::TransformTweens::ShakePosition(camera, 1.5f, {0.05f, 0.05f, 0}, 10, 90)
                            .OnComplete(afterShake)
                            .SetLink(gameObject());
    RampShake(cameraShakeTween_, camera);
}

void BaseTower::Flash() {
    vex::SpriteRenderer* shine = shineEffect.Get();
    if (!shine) return;
    vex::Transform* t = shine->transform();
    shine->gameObject()->SetActive(true);
    vex::Color c = shine->color();
    c.a = 0;
    shine->SetColor(c);
    vex::RenderTweens::Fade(shine, 1.0f, 0.75f).SetEase(vex::Ease::Linear);
    vex::TransformTweens::Scale(t, 25.0f, 1.5f).SetEase(vex::Ease::Linear);
    vex::TransformTweens::MoveY(t, t->position().y + 2.0f, 1.0f).SetEase(vex::Ease::Linear);
    // The fade-out waits 0.75 s, exactly the length of the fade-in, so the two do not compete for
    // the alpha. It ends at 1.75 s, after the growth has finished at 1.5 s.
    vex::RenderTweens::Fade(shine, 0.0f, 1.0f).SetDelay(0.75f).SetEase(vex::Ease::Linear);
}

}  // namespace vexgame
