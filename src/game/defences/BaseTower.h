#pragma once
// BaseTower: the castle at the end of the enemies' path. Its lives are the heart gems that
// circle it (`gemCount`, stored as "HeartCount"): every enemy that reaches the castle takes
// gems through the game controller's SetDamage; a hit that would take the count below zero
// makes the castle explode and the run is lost. The gems (BaseTowerGem) fly evenly spaced on
// one closed curve through the corners marked by the children of `towerNearPositions`; two
// decorative rings bob and sway under it. A surviving hit punches the camera and plays a
// small burst; the explosion shakes the camera, then bursts, flashes and silences the music.
//
// Used by the game controller (Damage) and the state dump (gemCount); built by the game scene.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace vex {
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace vex

namespace vexgame {

class BaseTowerGem;

class BaseTower : public vex::Component {
public:
    // Samples of the orbit, and the most hearts a castle holds.
    static constexpr int kOrbitSamples = 24;
    static constexpr int kMaxHearts = 5;

    // Wired in the scene.
    vex::Ref<vex::Transform> mainCamera;
    vex::Ref<vex::SpriteRenderer> shineEffect;
    vex::Ref<vex::ParticleSystem> explodeParticle;
    vex::Ref<vex::ParticleSystem> explodeParticleMini;
    vex::Prefab gemTemplate;
    vex::Ref<vex::Transform> towerNearPositions;
    vex::Ref<vex::Transform> circleAnimationTransform1;
    vex::Ref<vex::Transform> circleAnimationTransform2;
    // Seconds for one gem to go once round.
    float tweenDuration = 6.0f;

    // The gems now circling, in slot order.
    std::vector<vex::Ref<BaseTowerGem>> gems;
    // The orbit corners (world space): the marker children in order, then the first again.
    std::vector<vex::Vector3> gemPositions;
    // Hearts left, 0..5.
    int gemCount = 3;
    // The orbit sampled at kOrbitSamples evenly spaced points.
    std::array<vex::Vector3, kOrbitSamples> positions{};
    // Scratch: the orbit rotated to start at one gem's slot (reused for every gem).
    std::vector<vex::Vector3> gemPathPositions;

    // `value` is minus the hearts to take (-1, or -10 for the boss). True while the castle
    // stands; false when the hit explodes it. Either way the count is clamped to 0..5, stored
    // and the gems follow it.
    bool Damage(int value);
    // Makes the circling gems as many as gemCount and lays them out on their slots.
    void SetGems();
    // Shakes the camera, then bursts, flashes and plays the castle's fall.
    void Explode();
    // The orbit sample gem `k` of `count` sits on: k x (24 / count).
    static int SlotOf(int k, int count) { return count > 0 ? k * (kOrbitSamples / count) : 0; }
    // Samples the orbit from gemPositions into positions (done at the start).
    void SampleOrbit();

protected:
    void Start() override;

private:
    void StartRings();
    void Flash();

    vex::Tween cameraShakeTween_;
    vex::Tween cameraPunchTween_;
};

}  // namespace vexgame
