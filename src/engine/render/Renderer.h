#pragma once
// Renderer: the drawing front door (a documented singleton of static functions). It owns
// the backend (a window, an off-screen software surface, or the null backend), draws a
// frame on demand (the world through every enabled camera, then the overlay drawers the UI
// canvases register), presents it, and saves the current frame as a PNG. Headless runs
// call DrawFrame only for the frames a screenshot needs.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vex {

class RenderBackend;
class WorldRenderer;

class Renderer {
public:
    // Opens a resizable window (fullscreen on the desktop when asked); false (logged) when it cannot.
    static bool InitWindow(const std::string& title, int width, int height, bool fullscreen = false);
    // An off-screen software surface of the given size (headless runs, screenshots).
    static bool InitOffscreen(int width, int height);
    // The null backend: every call is kept track of, nothing is rasterised (unit tests).
    static void InitNull(int width, int height);
    // Releases the textures and the backend.
    static void Shutdown();
    static bool initialised();
    static RenderBackend* backend();

    // Output size in pixels (1080 x 1920, the portrait phone, before any Init).
    static int screenWidth();
    static int screenHeight();

    // Draws the whole frame: clear, world, overlays.
    static void DrawFrame();
    // The pieces of DrawFrame, for callers that interleave their own drawing.
    static void BeginFrame();
    static void DrawWorld();
    static void DrawOverlays();
    static void EndFrame();
    static void Present();
    // Draws the current frame and writes it as a PNG; false (logged) on failure.
    static bool SaveScreenshot(const std::string& path);

    // A drawer called after the world, in increasing `order`, with the backend; returns an id.
    using OverlayDrawer = std::function<void(RenderBackend&)>;
    static int AddOverlay(OverlayDrawer drawer, int order = 0);
    static void RemoveOverlay(int id);

    // Rebuilds and returns the world's draw order (see DrawList).
    static const std::vector<WorldRenderer*>& BuildDrawList();
    // The names of the drawn objects in draw order (tests).
    static void DrawListNames(std::vector<std::string>& out);
    static int framesDrawn();
};

}  // namespace vex
