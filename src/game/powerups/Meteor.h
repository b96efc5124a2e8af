#pragma once
// Meteor: the aimed "Fire Ball" power-up. The player arms it with its battle button and
// touches the battlefield; a fireball falls from 40 units above onto that point in two
// seconds of game time while the camera trembles, explodes with a camera punch, leaves a
// crack in the ground that fades, and deals one blow to every enemy inside its radius at
// that moment (1.5 world units times the panel's range multiplier). Its upgrade panel,
// MeteorPowerUp, sits on the same object and supplies the damage bonus, the range
// multiplier and the cooldown; the bonus and the range are read at the moment of use.
//
// The fireball, its explosion, the crack and the shadow are children of meteorObject and
// are reused for every strike: RefreshMeteor puts them back two seconds after the impact.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/powerups/PowerUp.h"

namespace vex {
class Collider2D;
class GameObject;
class Transform;
}  // namespace vex

namespace vexgame {

class Enemy;

class MeteorPowerUp;

class Meteor : public AimedPowerUp {
public:
    // Seconds of the fall; also the effect's duration on the button.
    static constexpr float kFallTime = 2.0f;
    // How far above the target the fireball starts.
    static constexpr float kFallHeight = 40.0f;
    // The base radius of the blow, before the panel's range multiplier.
    static constexpr float kBaseRange = 1.5f;

    // Damage of the blow before the panel's bonus (scene content).
    int baseDamage = 100;
    // The upgrade panel on the same object (found at start).
    vex::Ref<MeteorPowerUp> meteorPowerUp;
    // The falling meteor and its parts.
    vex::Ref<vex::GameObject> meteorObject;
    vex::Ref<vex::GameObject> meteorBall;
    vex::Ref<vex::GameObject> meteorExp;
    vex::Ref<vex::GameObject> meteorCrack;
    vex::Ref<vex::GameObject> meteorShadow;
    // The shadow's local scale as found at start.
    vex::Vector3 meteorShadowScale{1, 1, 1};
    // The camera (tag "MainCamera"), found on first use.
    vex::Ref<vex::GameObject> _mainCamera;
    // Fully transparent black.
    vex::Color alphaColor{0, 0, 0, 0};

    // The battle button's handler: arms or disarms.
    void UseMeteorPowerUp();
    // The strike at a battlefield point.
    void Activate(vex::Vector3 targetPos) override;
    using AimedPowerUp::Activate;
    // The blow: every enemy overlapping the meteor's circle takes it once.
    void Attack();
    // Keeps the camera trembling during the fall.
    void ShakeCamera();
    // The impact: camera punch, the shadow vanishes, the blow, and the reset two seconds later.
    void PunchCamera();
    // Puts the meteor's parts back for the next strike.
    void RefreshMeteor();
    // The damage of one blow: baseDamage times the panel's bonus, the fraction cut off.
    int StrikeDamage() const;
    // The blow's radius in world units.
    float StrikeRadius() const;

protected:
    void Start() override;

private:
    vex::Transform* Camera();

    // The blow's query buffers, kept so that a blow allocates nothing once they have grown.
    std::vector<vex::Collider2D*> hits_;
    std::vector<vex::Ref<Enemy>> targets_;
};

}  // namespace vexgame
