#pragma once
// Splash: the first scene's script. The logo fades in over a second, the frame rate is fixed
// at 30 and the screen kept awake, and two seconds after the start the loading scene (build
// index 1) is loaded.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class Image;
}

namespace vexgame {

class Splash : public vex::Component {
public:
    vex::Ref<vex::Image> logo;

    static constexpr float kLogoFadeSeconds = 1.0f;
    static constexpr float kSeconds = 2.0f;
    static constexpr int kNextBuildIndex = 1;

    // Loads the scene with build index 1 (the loading scene).
    void LoadScene();

protected:
    void Start() override;
};

}  // namespace vexgame
