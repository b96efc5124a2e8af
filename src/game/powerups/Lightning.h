#pragma once
// Lightning: the immediate "Lightning" power-up. Its battle button darkens the battlefield,
// starts the thunder and, for the power-up's duration, makes a bolt strike every periodMax
// seconds of game time at the strike positions in shuffled order. Each bolt fades in, then
// flickers, sparkles and glows where it lands; 0.2 s after its animation starts it deals a
// blow to every enemy within 2 units and punches the camera. Every third bolt object (0, 3,
// 6, ...) flashes the screen, the others one time in four. Its upgrade panel,
// LightningPowerUp, sits on the same object and supplies the damage bonus, the duration and
// the cooldown.
//
// The bolt objects are a pool used in turn; the next bolt object and the next strike
// position wrap independently and carry over from one use to the next. The positions are
// shuffled at every activation and whenever every bolt object has been used once.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/powerups/PowerUp.h"

namespace vex {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace vex

namespace vexgame {

class Enemy;
class LightningPowerUp;

class Lightning : public PowerUp {
public:
    // The blow's radius around a bolt, in world units; fixed.
    static constexpr float kStrikeRadius = 2.0f;

    // The upgrade panel on the same object (found at start).
    vex::Ref<LightningPowerUp> lightningPowerUp;
    // Damage of one bolt before the panel's bonus (scene content).
    int baseDamage = 30;
    // Dark overlay over the battlefield during the effect.
    vex::Ref<vex::SpriteRenderer> lightningMask;
    // Full-screen flash.
    vex::Ref<vex::SpriteRenderer> lightningFlashSprite;
    // The pooled bolt objects; each has three children with sprite renderers: the bolt (with
    // an animator), the sparkle (with an animator) and the glow.
    std::vector<vex::Ref<vex::GameObject>> lightningObjects;
    // The camera, punched by each bolt.
    vex::Ref<vex::GameObject> cameraTransform;
    // Where bolts strike; shuffled in place.
    std::vector<vex::Vector3> lightningPositions;
    // Time to the next bolt, and the interval between bolts (scene content).
    float period = 0;
    float periodMax = 1.0f;
    // White with alpha 0.
    vex::Color alphaColor{1, 1, 1, 0};
    // The colour the flash starts from (scene content).
    vex::Color flashColor{1, 1, 1, 0.6f};
    // The next bolt object and the next strike position.
    int lightIndex = 0;
    int lightPositionIndex = 0;

    // Bolts started since the scene began (for the console and the tests).
    int boltCount = 0;

    // The battle button's handler.
    void UseLightningPowerUp();
    // Starts the storm.
    void Activate() override;
    using PowerUp::Activate;
    // One bolt with the next bolt object at the next position.
    void StartLightningAnimation();
    // The blow of one bolt on every enemy within kStrikeRadius of targetPos.
    void Attack(vex::Vector3 targetPos);
    // The storm has ended: the thunder stops, the mask lifts, then the cooldown starts.
    void CooldownActivation() override;
    // The damage of one bolt: baseDamage times the panel's bonus, the fraction cut off.
    int BoltDamage() const;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<vex::Collider2D*> hits_;
    std::vector<vex::Ref<Enemy>> targets_;
};

}  // namespace vexgame
