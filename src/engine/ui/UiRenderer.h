#pragma once
// UiRenderer: draws the interface over the world. It registers one overlay drawer with the
// Renderer; each drawn frame it fits the canvases to the screen, puts every button's state
// tint on its graphic, then draws the canvas layers in sorting order and, in each, the
// graphics in hierarchy order (later siblings over earlier ones), a Shadow's copy under
// its graphic, clipped by the masks above, faded by the canvas groups' alpha.
namespace vex {

class RenderBackend;

class UiRenderer {
public:
    // Registers the overlay drawer (again after a renderer restart; replaces an earlier one).
    static void Install();
    static void Uninstall();
    // Draws every canvas through the backend (what the overlay drawer does).
    static void Draw(RenderBackend& backend);
};

}  // namespace vex
