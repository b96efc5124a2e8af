/*
 * Converts between screen pixels, viewport fractions and world units for an orthographic camera,
 * and keeps the list of enabled cameras. The conversions share one scale, pixelsPerUnit, and the
 * viewport ones go through the screen ones. OnEnable and OnDisable maintain the registry that
 * main() searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace vex {
namespace {
std::vector<Camera*>& Registry() {
    // Kept for the whole program (never destroyed), so objects torn down at exit can still
    // unregister themselves.
    static auto* cameras = new std::vector<Camera*>();
    return *cameras;
}
}  // namespace

int Camera::pixelWidth() const { return Renderer::screenWidth(); }
int Camera::pixelHeight() const { return Renderer::screenHeight(); }

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// The full view height is twice orthographicSize: 1080 pixels at size 5 give 1080 / 10 = 108
// pixels per unit.
float Camera::pixelsPerUnit() const { return static_cast<float>(pixelHeight()) / (2.0f * orthographicSize_); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 c = transform()->position();
    const float ppu = pixelsPerUnit();
    // The y term is subtracted because screen y grows downward and world y upward. On a 1920x1080
    // screen at size 5 with the camera at the origin, pixel (1068, 432) becomes world (1, 1).
    return {c.x + (screen.x - pixelWidth() * 0.5f) / ppu, c.y - (screen.y - pixelHeight() * 0.5f) / ppu, c.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 c = transform()->position();
    const float ppu = pixelsPerUnit();
    return {(world.x - c.x) * ppu + pixelWidth() * 0.5f, pixelHeight() * 0.5f - (world.y - c.y) * ppu, world.z - c.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 s = WorldToScreenPoint(world);
    return {s.x / pixelWidth(), 1.0f - s.y / pixelHeight(), s.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    return ScreenToWorldPoint({v.x * pixelWidth(), (1.0f - v.y) * pixelHeight(), v.z});
}

RenderView Camera::MakeView(RenderBackend* backend) const {
    RenderView view;
    view.backend = backend;
    const Vector3 c = transform()->position();
    view.center = {c.x, c.y};
    view.pixelsPerUnit = pixelsPerUnit();
    view.screenWidth = static_cast<float>(pixelWidth());
    view.screenHeight = static_cast<float>(pixelHeight());
    return view;
}

Camera* Camera::main() {
    for (Camera* c : Registry())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list, so enabling or disabling a camera while looping over it changes the
// vector underneath the loop.
const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() {
    auto& r = Registry();
    // Removal keeps the remaining cameras in order, which main() relies on to pick the first
    // registered.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace vex
