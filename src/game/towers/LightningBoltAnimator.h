#pragma once
// LightningBoltAnimator: a preview of the chain-lightning bolt for trying out its look. While
// the primary pointer button is held it draws the bolt from its own position toward the
// pointer with the weapon's tip, jitter and dot rules, starting a fresh bolt every
// attackTimerMax seconds; it deals no damage and the game never places it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class LineRenderer;
}

namespace vexgame {

class LightningBoltAnimator : public vex::Component {
public:
    vex::Ref<vex::LineRenderer> lineRenderer;
    int dotCount = 5;
    float lerpSpeed = 15.0f;
    float attackTimerMax = 0.25f;
    float attackTimer = 0;
    float margin = 0;
    float ratioX = 0, ratioY = 0;
    bool isAttacking = false;
    vex::Vector3 startPos{};
    vex::Vector3 endPos{};
    vex::Vector3 targetPosition{};
    std::vector<vex::Vector3> positions;

    // One step of the drawing toward `target` (Update calls it with the pointer's world position).
    void DrawToward(vex::Vector3 target, float dt);
    // Lets go: the bolt disappears.
    void Release();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace vexgame
