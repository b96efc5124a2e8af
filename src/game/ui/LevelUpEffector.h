#pragma once
// LevelUpEffector: the one flash-and-sparkle effect of the interface. Whatever just levelled
// up (a tower type, a power-up, an achievement row) calls LevelAnim with its transform: the
// effect moves onto it, its image flashes softly white twice and its sparkles play. A new
// LevelAnim moves it away from the previous target at once. The first one set up is the
// `instance`; destroying it clears that.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vex {
class Image;
class ParticleSystem;
class Transform;
}  // namespace vex

namespace vexgame {

class LevelUpEffector : public vex::Component {
public:
    static inline LevelUpEffector* instance = nullptr;

    // The flashing image (on this object) and the sparkles (on its first child), found at start-up.
    vex::Ref<vex::Image> image;
    vex::Ref<vex::ParticleSystem> innerEffect;
    // White with alpha 0: the flash's resting colour.
    vex::Color alphaColor{1, 1, 1, 0};

    static constexpr float kFlashAlpha = 0.1f;
    static constexpr float kFlashTime = 0.3f;

    // Moves the effect onto `target` and plays it.
    void LevelAnim(vex::Transform* target);

    // The effect object (an image with a sparkle child), for a canvas of the game scene.
    static LevelUpEffector* Create(vex::Transform* parent);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Find();
};

}  // namespace vexgame
