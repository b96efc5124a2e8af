#pragma once
// UIScaler: fits the view to phones narrower than 9:16, at start-up and again whenever the
// desktop window is resized across that shape. On such a screen the camera shows more of
// the battlefield, the listed interface objects shrink a little and the corner elements move
// up to their tall-screen places; a 9:16 screen is left as built (a window made wider again
// gets the built view back).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vex {
class Camera;
class RectTransform;
class Transform;
}  // namespace vex

namespace vexgame {

class UIScaler : public vex::Component {
public:
    // Interface objects shrunk on narrow screens.
    std::vector<vex::Ref<vex::Transform>> uiObjects;
    // Anchored corner elements moved on narrow screens.
    vex::Ref<vex::RectTransform> topLeft, settings, x2;
    // The camera on the same object (found there when not wired).
    vex::Ref<vex::Camera> cam;

    // On a narrow screen: the camera's orthographic size and the interface objects' scale.
    // A scene whose camera and battlefield canvases are authored at another size sets these
    // in step with each other (the size times the scale keeps the battlefield's buttons on
    // their placements).
    float narrowCameraSize = 8.7f;
    float narrowUiScale = 0.87f;

    // Screens narrower than this (width over height) are adapted.
    static constexpr float kNarrowAspect = 0.56f;
    static constexpr float kTopLeftY = -30.0f;
    static constexpr float kButtonsY = -40.0f;

    // Adapts the view to the current screen (Start does it, and Update when the shape changes).
    void Apply();

protected:
    void Start() override;
    void Update() override;

private:
    // Whether the narrow view is in force, and what it replaced.
    bool narrowApplied_ = false;
    float builtCameraSize_ = 0;
    float builtTopLeftY_ = 0, builtSettingsY_ = 0, builtX2Y_ = 0;
};

}  // namespace vexgame
