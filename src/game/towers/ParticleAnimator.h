#pragma once
// ParticleAnimator: a self-running emitter of the tower art. Every `rate` seconds of game time
// it takes a free sprite from the scene's "ParticlePool" (whose children are the free
// sprites), sends it along a wavy curve from `firsObj` to the first entry of `nearObjectList`
// while it flickers in and out, and parks it again at the end. With no free sprite left it
// simply skips that emission. The magnetic tower uses it for the sparks that climb its coil.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class Transform;
}

namespace vexgame {

class ParticleAnimator : public vex::Component {
public:
    bool isActive = false;
    vex::Ref<vex::Transform> firsObj;
    vex::Ref<vex::Transform> secondObj;
    // The two ends of the last emission.
    vex::Ref<vex::Transform> firstPos;
    vex::Ref<vex::Transform> lastPos;
    // The scene's "ParticlePool" (found at set-up when not wired).
    vex::Ref<vex::Transform> particlePool;
    float timer = 0;
    // Path speed, world units per second.
    float tweenTimer = 2.0f;
    // Seconds between emissions.
    float rate = 0.5f;
    // Entry 0 is the destination.
    std::vector<vex::Ref<vex::Transform>> nearObjectList;
    vex::Color alphaColor{1, 1, 1, 0.5f};

    // One sprite from `first` to `second` (nothing when the pool is empty).
    void ParticleAnimation(vex::Transform* first, vex::Transform* second);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    std::vector<vex::Vector3> path_;
};

}  // namespace vexgame
