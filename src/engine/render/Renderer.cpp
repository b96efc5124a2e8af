/*
 * Keeps one shared state holding the backend, overlays, draw list and cameras, and draws frames
 * from it. An Init call installs a backend; after that BeginFrame picks and sorts the cameras that
 * DrawWorld goes through, DrawOverlays runs the registered drawers on top, and EndFrame closes the
 * frame and counts it. DrawWorld relies on the cameras from the last BeginFrame, so the order
 * matters. Without a backend the drawing calls do nothing.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlRenderBackend.h"

namespace vex {
namespace {

struct Overlay {
    int id;
    int order;
    std::shared_ptr<Renderer::OverlayDrawer> drawer;  // shared so a drawer may remove itself
};

struct RendererState {
    std::unique_ptr<RenderBackend> backend;
    std::vector<Overlay> overlays;
    int nextOverlayId = 1;
    DrawList drawList;
    std::vector<Camera*> cameras;
    int framesDrawn = 0;
};

// Built on first use, so overlays can be added before any Init. Shutdown clears only the backend:
// overlays and the frame count live on.
RendererState& State() {
    static RendererState s;
    return s;
}

// The new backend already exists when the old one is shut down, so a failed InitWindow or
// InitOffscreen leaves the current one in place.
void Install(std::unique_ptr<RenderBackend> b) {
    Renderer::Shutdown();
    State().backend = std::move(b);
}

}  // namespace

bool Renderer::InitWindow(const std::string& title, int width, int height, bool fullscreen) {
    auto b = SdlRenderBackend::CreateWindowed(title, width, height, fullscreen);
    if (!b) return false;
    Install(std::move(b));
    return true;
}

bool Renderer::InitOffscreen(int width, int height) {
    auto b = SdlRenderBackend::CreateOffscreen(width, height);
    if (!b) return false;
    Install(std::move(b));
    return true;
}

void Renderer::InitNull(int width, int height) { Install(std::make_unique<NullRenderBackend>(width, height)); }

void Renderer::Shutdown() {
    auto& s = State();
    if (!s.backend) return;
    // Textures are released through the backend, so this must come before the reset below.
    Sprites::ReleaseTextures(*s.backend);
    Fonts::ReleaseTextures(*s.backend);
    Fonts::Reset();  // closes the open font files
    s.backend.reset();
}

bool Renderer::initialised() { return State().backend != nullptr; }
RenderBackend* Renderer::backend() { return State().backend.get(); }
int Renderer::screenWidth() { return State().backend ? State().backend->width() : 1080; }
int Renderer::screenHeight() { return State().backend ? State().backend->height() : 1920; }
int Renderer::framesDrawn() { return State().framesDrawn; }

void Renderer::BeginFrame() {
    auto& s = State();
    if (!s.backend) return;
    s.cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // By depth, ties in enabling order (an insertion sort: a handful of cameras, no buffer).
    for (size_t i = 1; i < s.cameras.size(); ++i)
        for (size_t j = i; j > 0 && s.cameras[j]->depth() < s.cameras[j - 1]->depth(); --j)
            std::swap(s.cameras[j], s.cameras[j - 1]);
    // The camera with the lowest depth, drawn first, decides the clear colour; with no camera the
    // frame is cleared to black.
    s.backend->BeginFrame(s.cameras.empty() ? Color::Black() : s.cameras.front()->backgroundColor());
}

void Renderer::DrawWorld() {
    auto& s = State();
    if (!s.backend) return;
    // One list serves all the cameras. It is a reference into the shared state, so nothing called
    // from Draw may rebuild it.
    const auto& list = BuildDrawList();
    for (Camera* cam : s.cameras) {
        // A camera may have been disabled since BeginFrame copied the list.
        if (!cam->isActiveAndEnabled()) continue;
        const RenderView view = cam->MakeView(s.backend.get());
        for (WorldRenderer* r : list) r->Draw(view);
    }
}

void Renderer::DrawOverlays() {
    auto& s = State();
    if (!s.backend) return;
    // By index: a drawer may add or remove overlays while drawing.
    for (size_t i = 0; i < s.overlays.size(); ++i) {
        // This copy keeps the function alive while it runs, even if it removes its own overlay and
        // the vector entry goes.
        std::shared_ptr<OverlayDrawer> drawer = s.overlays[i].drawer;
        if (drawer && *drawer) (*drawer)(*s.backend);
    }
    // Drops any clip rectangle the last drawer left set.
    s.backend->SetClipRect(nullptr);
}

void Renderer::EndFrame() {
    auto& s = State();
    if (!s.backend) return;
    s.backend->EndFrame();
    Fonts::EndFrame(*s.backend);
    ++s.framesDrawn;
}

void Renderer::DrawFrame() {
    if (!State().backend) return;
    BeginFrame();
    DrawWorld();
    DrawOverlays();
    EndFrame();
}

void Renderer::Present() {
    if (auto* b = State().backend.get()) b->Present();
}

bool Renderer::SaveScreenshot(const std::string& path) {
    auto& s = State();
    if (!s.backend) {
        Log::Error("No renderer to take a screenshot with: " + path);
        return false;
    }
    // Draws a complete new frame, which also raises framesDrawn, but does not present it.
    DrawFrame();
    return s.backend->SavePng(path);
}

int Renderer::AddOverlay(OverlayDrawer drawer, int order) {
    auto& s = State();
    const int id = s.nextOverlayId++;
    // upper_bound puts a new drawer after those of equal order: adding 5 to orders 0, 5, 5, 10
    // inserts at index 3, so ties run in the order they were added.
    auto at = std::upper_bound(s.overlays.begin(), s.overlays.end(), order,
                               [](int o, const Overlay& ov) { return o < ov.order; });
    s.overlays.insert(at, Overlay{id, order, std::make_shared<OverlayDrawer>(std::move(drawer))});
    return id;
}

void Renderer::RemoveOverlay(int id) {
    auto& ov = State().overlays;
    ov.erase(std::remove_if(ov.begin(), ov.end(), [id](const Overlay& o) { return o.id == id; }), ov.end());
}

const std::vector<WorldRenderer*>& Renderer::BuildDrawList() {
    auto& s = State();
    s.drawList.Build();
    return s.drawList.renderers();
}

void Renderer::DrawListNames(std::vector<std::string>& out) {
    out.clear();
    for (WorldRenderer* r : BuildDrawList()) out.push_back(r->gameObject()->name());
}

}  // namespace vex
