#pragma once
// Canvas: a screen-space interface layer drawn over the world. A root canvas (one with no
// canvas above it) covers the whole screen; its reference resolution (1080 x 1920, the
// portrait phone) is scaled to the real screen by matching the width (match 0, the default:
// the canvas is always 1080 units wide and as tall as the screen's aspect makes it), the
// height (match 1), or a blend in between (on a logarithmic scale). Canvases draw in
// increasing sortingOrder (ties in the order they were enabled), each over the ones before.
// A canvas nested under another one is part of it, unless overrideSorting is set: then it
// is drawn, and receives touches, as a layer of its own at its own sortingOrder.
//
// Canvas space: a root canvas's object is placed so that world coordinates of the objects
// under it are canvas units from the canvas's bottom-left corner, y up.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vex {

class RectTransform;

class Canvas : public Component {
public:
    // A root canvas object with its RectTransform, Canvas and GraphicRaycaster.
    static Canvas* Create(std::string name, int sortingOrder = 0);
    Canvas();

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);

    // Whether no canvas sits above this one.
    bool isRootCanvas() const;
    // The root canvas of this one's hierarchy (itself when root).
    Canvas* rootCanvas() const;
    // Draws as a layer of its own: a root canvas, or a nested one with overrideSorting.
    bool isLayer() const;

    // Screen pixels per canvas unit (of the root canvas), as last fitted to the screen.
    float scaleFactor() const;
    // The root canvas's size in canvas units, as last applied.
    Vector2 size() const;

    // World (canvas) point to screen pixels (y down) and back (z = 0).
    Vector2 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector2 screen) const;

    // Fits the root canvas to the current screen size (called before every routing and
    // drawing pass; children keep their anchoredPositions).
    void ApplyScreenSize();

    // The scale factor for a reference resolution, match and screen size.
    static float ScaleFor(Vector2 reference, float match, float screenWidth, float screenHeight);
    // The current screen size in pixels.
    static Vector2 ScreenSize();
    // Every enabled canvas, in the order enabled.
    static const std::vector<Canvas*>& all();
    // The enabled layers in drawing order (lowest sortingOrder first); `out` is cleared.
    static void GetLayers(std::vector<Canvas*>& out);
    // Applies the screen size to every root canvas.
    static void ApplyScreenSizeToAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0;
    // What the last fitting to the screen gave: the canvas size, the scale and the screen
    // height, so layout and the screen mapping always agree between two fittings.
    Vector2 appliedSize_{0, 0};
    float appliedScale_ = 1;
    float appliedScreenHeight_ = 0;
};

}  // namespace vex
