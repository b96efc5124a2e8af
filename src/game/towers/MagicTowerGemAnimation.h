#pragma once
// MagicTowerGemAnimation: the idle life of the magic tower's crystal: it bobs slowly up and
// down while its glow (`shadow`, optional) breathes. Sits on the crystal of the tower object.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class Transform;
}

namespace vexgame {

class MagicTowerGemAnimation : public vex::Component {
public:
    vex::Ref<vex::Transform> shadow;

protected:
    void Start() override;
};

}  // namespace vexgame
