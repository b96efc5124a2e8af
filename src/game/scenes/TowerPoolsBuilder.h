#pragma once
// TowerPoolsBuilder: the battlefield's projectile pools, one per tower type ("ArrowBulletPool"
// ... "MagneticBulletPool", plus "MagicBulletPoolType1" and "BombardBulletPoolType1" for the
// heavier shots of the top tiers), each with its containers of parked projectiles and hit
// effects and the templates it grows from; and the "ParticlePool" of free sparkle sprites
// the towers' particle animators draw from.
namespace vex {
class Transform;
}

namespace vexgame {

void BuildTowerPools(vex::Transform* battlefield);

}  // namespace vexgame
