#pragma once
// ArrowRain: the aimed "Arrow Rain" power-up. After arming it the player touches the
// battlefield, and for the power-up's duration an arrow is loosed every 0.1 s of game time
// from 15 units above that point onto a small ellipse around it (half-width 1, half-height
// 0.6), in arcs that bow outward. Each landing arrow sticks in the ground and fades, kicks
// up a hit effect, nudges the camera and plays an arrow sound; every fifth landing deals one
// blow to every enemy within 1 unit of the target. Arrows still in the air when the effect
// ends land and count all the same. Its upgrade panel, ArrowRainPowerUp, sits on the same
// object and supplies the damage bonus, the duration and the cooldown.
//
// The arrows (children of arrowRainParentObject) and the hit effects (children of
// explodeSprites) are pools used round-robin through their parents' child order: the first
// child is the next one, and a used one goes to the end.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/powerups/PowerUp.h"

namespace vex {
class Collider2D;
class GameObject;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace vex

namespace vexgame {

class Enemy;

class ArrowRainPowerUp;

class ArrowRain : public AimedPowerUp {
public:
    // The landing area's (and the blows') radius in world units; fixed.
    static constexpr float kRange = 1.0f;
    // The ellipse's height over its width.
    static constexpr float kEllipseFlattening = 0.6f;
    // Height of the launch point above the target.
    static constexpr float kSkyHeight = 15.0f;
    // Seconds an arrow flies.
    static constexpr float kFlightTime = 1.0f;
    // Landings per blow.
    static constexpr int kArrowsPerBlow = 5;

    // Damage of one blow before the panel's bonus (scene content).
    int baseDamage = 10;
    // The upgrade panel on the same object (found at start).
    vex::Ref<ArrowRainPowerUp> arrowRainPowerUp;
    // The touched point.
    vex::Vector3 targetPosition{};
    // The camera, nudged by landing arrows.
    vex::Ref<vex::GameObject> cameraTransform;
    // The arrow rain's object in the sky, moved above the target at activation.
    vex::Ref<vex::GameObject> arrowRainObject;
    // Parent of the pooled arrows (each with a sprite renderer and a trail renderer); its
    // origin is the launch point.
    vex::Ref<vex::GameObject> arrowRainParentObject;
    // The target marker on the ground; also the centre of the blows.
    vex::Ref<vex::GameObject> arrowRainShadowObject;
    vex::Ref<vex::SpriteRenderer> arrowRainShadowSprite;
    // Looks of an arrow stuck in the ground, and of a flying arrow.
    std::vector<vex::Sprite*> arrowSprites;
    vex::Sprite* arrowOriginalSprite = nullptr;
    // Parent of the pooled hit effects (each with a sprite renderer and an animator whose
    // idle state shows no sprite and whose trigger "Anim" plays the effect).
    vex::Ref<vex::GameObject> explodeSprites;
    // The flight path being built: launch, bend, landing.
    std::vector<vex::Vector3> arrowPath = std::vector<vex::Vector3>(3);
    // The last landing offset drawn.
    vex::Vector2 randomSelectedPointInCircle{};
    // The arrow rain's own generator for landing offsets (clock-seeded).
    vex::SeededRandom random;
    // Time to the next arrow, and the interval between arrows.
    float fireRate = 0;
    float fireRateMax = 0.1f;
    // Arrows landed since the last blow.
    int fireCounter = 0;

    // Arrows attempted and arrows actually loosed since the scene began (an attempt whose
    // arrow is still flying looses none).
    int attemptCount = 0;
    int launchCount = 0;

    // The battle button's handler: arms or disarms.
    void UseArrowRainPowerUp();
    // Starts the rain at a battlefield point.
    void Activate(vex::Vector3 pos) override;
    using AimedPowerUp::Activate;
    // One attempt: looses the next arrow unless it is still flying.
    void ArrowAnimation();
    // Draws a landing offset inside the ellipse (the distance is uniform, so landings crowd
    // toward the centre).
    vex::Vector3 CalculatePoint();
    // An arrow has landed: the stuck look that fades, a hit effect, a camera nudge.
    void ResetArrow(vex::Transform* arrow);
    // Counts a landing; every fifth is a blow.
    void ArrowCounter();
    // The blow on every enemy within kRange of the target.
    void Attack();
    // The effect has ended: the marker fades, then the cooldown starts.
    void CooldownActivation() override;
    // The damage of one blow: baseDamage times the panel's bonus, the fraction cut off.
    int BlowDamage() const;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    // The blow's query buffers, kept so that a blow allocates nothing once they have grown.
    std::vector<vex::Collider2D*> hits_;
    std::vector<vex::Ref<Enemy>> targets_;
};

}  // namespace vexgame
