#pragma once
// TowerLayerSystem: sits on every tower object and gives all of its sprites the sorting order
// of the placement the tower stands on, so towers lower on the screen draw over those above.
// Its bulletTypeIndex, when above 0, tells the tower to fire the alternative projectile of
// that tier.
#include "engine/core/Component.h"

namespace vex {
class Transform;
}

namespace vexgame {

class TowerLayerSystem : public vex::Component {
public:
    // Above 0: the tower fires from the pool unitName + "BulletPoolType" + this number.
    int bulletTypeIndex = 0;
    // The sorting order given to the object's sprites.
    int layerIndex = 0;

    void SetLayers(int layer);
    // Sprites get layerIndex as their order (the shadow "TowerShadow" keeps its own);
    // particle systems get layerIndex added to theirs. Then the same for every child,
    // depth first.
    void SetObjectLayer(vex::Transform* target);
};

}  // namespace vexgame
