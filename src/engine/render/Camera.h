#pragma once
// Camera: an orthographic view of the world. It looks at its transform's position (x, y);
// orthographicSize is half the view's height in world units and the aspect follows the
// screen. Screen points are pixels from the top-left corner, y growing downward, the
// same convention as touches and the headless script's "tap X Y"; a screen point's z is
// the distance in front of the camera. Camera::main() is the enabled camera tagged
// "MainCamera"; cameras register themselves while enabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderView.h"

namespace vex {

class RenderBackend;

class Camera : public Component {
public:
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size > 0 ? size : orthographicSize_; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    // Cameras draw in increasing depth; the first one clears the screen.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    // Screen width over height.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport points: (0, 0) bottom-left to (1, 1) top-right of the view.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    RenderView MakeView(RenderBackend* backend) const;

    // The enabled camera tagged "MainCamera" (the first registered), or nullptr.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 1};
    float depth_ = -1;
};

}  // namespace vex
