#pragma once
// PowerUpEffectsBuilder: the world side of the three striking power-ups. Each call adds the
// power-up component to `host` (the object of its upgrade panel, built with the power-up
// panels) and builds what it shows on the battlefield under `battlefield`: the meteor's
// fireball, shadow, explosion and crack; the arrow rain's pooled arrows, stuck-arrow looks,
// target marker and hit effects; the lightning's dark mask, pooled bolts and screen flash.
// The tuning the scene authors for them (damage, bolt interval, strike positions) is set
// here too, next to the objects it belongs to.
namespace vex {
class GameObject;
class Transform;
}  // namespace vex

namespace vexgame {

class ArrowRain;
class Lightning;
class Meteor;

Meteor* AddMeteor(vex::GameObject* host, vex::Transform* battlefield);
ArrowRain* AddArrowRain(vex::GameObject* host, vex::Transform* battlefield);
Lightning* AddLightning(vex::GameObject* host, vex::Transform* battlefield);

}  // namespace vexgame
