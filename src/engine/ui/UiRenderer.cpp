/*
 * Draws the canvases through the render backend as one overlay. A draw refreshes the buttons, then
 * hands a visitor to CanvasWalker, which reports layers and nodes; the visitor turns each node's
 * enabled graphics into Draw calls, shadow passes first. A single GraphicDrawArgs serves the whole
 * walk, so a field keeps its value until something overwrites it. The last clip rectangle is
 * remembered to spare the backend repeated calls.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Shadow.h"

namespace vex {
namespace {

// Handle of the registered overlay; 0 means none, which is what Uninstall tests.
int g_overlayId = 0;
// The interface draws after every other overlay.
constexpr int kOverlayOrder = 1000;

class DrawVisitor : public CanvasVisitor {
public:
    explicit DrawVisitor(RenderBackend& b) : backend_(b) {}

    void BeginLayer(const CanvasLayerInfo& layer) override { args_.canvas = layer.root; }
    void EndLayer(const CanvasLayerInfo&) override { SetClip(false, {}); }

    void Visit(const CanvasLayerInfo&, const CanvasNode& node) override {
        if (node.group.alpha <= 0) return;
        if (node.clipped && (node.clip.width <= 0 || node.clip.height <= 0)) return;
        bool any = false;
        for (const auto& c : node.go->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            // The clip is set at the first enabled graphic, so nodes with nothing to draw cost no
            // backend call.
            if (!any) {
                SetClip(node.clipped, node.clip);
                any = true;
            }
            args_.backend = &backend_;
            args_.alpha = node.group.alpha;
            for (const auto& s : node.go->components()) {
                auto* shadow = dynamic_cast<Shadow*>(s.get());
                if (!shadow || !shadow->isActiveAndEnabled()) continue;
                const float k = args_.canvas->scaleFactor();
                const Vector2 d = shadow->effectDistance();
                args_.shadow = true;
                args_.shadowColor = shadow->effectColor();
                args_.shadowUsesGraphicAlpha = shadow->useGraphicAlpha();
                // Scaled by the canvas factor with y negated: distance (2, -3) at factor 2 gives
                // offset (4, 6).
                args_.offset = {d.x * k, -d.y * k};
                g->Draw(args_);
            }
            // The arguments are shared, so the shadow's flag and offset must be cleared before the
            // graphic itself is drawn.
            args_.shadow = false;
            args_.offset = {};
            g->Draw(args_);
        }
    }

private:
    void SetClip(bool clipped, const Rect& r) {
        if (!clipped) {
            if (clipOn_) backend_.SetClipRect(nullptr);
            clipOn_ = false;
            return;
        }
        // Sizes round up so a partly covered pixel is kept: width 10.2 becomes 11, while 10 stays
        // 10.
        const RectInt ri{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width + 0.999f),
                         static_cast<int>(r.height + 0.999f)};
        if (clipOn_ && ri == clip_) return;
        backend_.SetClipRect(&ri);
        clip_ = ri;
        clipOn_ = true;
    }

    RenderBackend& backend_;
    GraphicDrawArgs args_;
    bool clipOn_ = false;
    RectInt clip_{};
};

}  // namespace

void UiRenderer::Install() {
    // Dropping the earlier overlay first keeps repeated installs from drawing the interface twice.
    Uninstall();
    g_overlayId = Renderer::AddOverlay([](RenderBackend& b) { Draw(b); }, kOverlayOrder);
}

void UiRenderer::Uninstall() {
    if (g_overlayId) Renderer::RemoveOverlay(g_overlayId);
    g_overlayId = 0;
}

void UiRenderer::Draw(RenderBackend& backend) {
    const auto& buttons = Button::all();
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->UpdateVisual();
    DrawVisitor v(backend);
    CanvasWalker::Walk(v);
    // Leaves the backend unclipped for whatever draws next.
    backend.SetClipRect(nullptr);
}

}  // namespace vex
