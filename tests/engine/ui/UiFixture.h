#pragma once
// A clean engine with the null renderer at the reference size (1080 x 1920, so one canvas
// unit is one pixel and screen y = 1920 - canvas y), the interface installed, and helpers
// that build canvases, images and buttons placed by their centre in canvas units.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace vextest {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vex::Sprites::Reset();
        vex::Renderer::InitNull(1080, 1920);
        vex::UiSystem::Reset();
        vex::UiSystem::Install();
    }
    void TearDown() override {
        EngineTest::TearDown();
        vex::UiSystem::Reset();
        vex::UiRenderer::Uninstall();
        vex::Renderer::Shutdown();
        vex::Fonts::Reset();
        vex::Sprites::Reset();
    }

    static vex::NullRenderBackend& Null() { return *static_cast<vex::NullRenderBackend*>(vex::Renderer::backend()); }

    static vex::EventSystem* MakeEventSystem() {
        return vex::GameObject::Create("EventSystem")->AddComponent<vex::EventSystem>();
    }
    // A rectangle whose centre sits at `centre` (canvas units from the parent's lower-left).
    static vex::RectTransform* MakeRect(const std::string& name, vex::Transform* parent, vex::Vector2 centre,
                                        vex::Vector2 size) {
        vex::RectTransform* rt = vex::RectTransform::Create(name, parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt;
    }
    static vex::Image* MakeImage(const std::string& name, vex::Transform* parent, vex::Vector2 centre,
                                 vex::Vector2 size, vex::Color color = vex::Color::White()) {
        vex::Image* img = MakeRect(name, parent, centre, size)->gameObject()->AddComponent<vex::Image>();
        img->SetColor(color);
        return img;
    }
    // A button with an image that counts its clicks into *clicks.
    static vex::Button* MakeButton(const std::string& name, vex::Transform* parent, vex::Vector2 centre,
                                   vex::Vector2 size, int* clicks) {
        vex::Image* img = MakeImage(name, parent, centre, size);
        vex::Button* b = img->gameObject()->AddComponent<vex::Button>();
        if (clicks) b->onClick.Connect([clicks] { ++*clicks; });
        return b;
    }
    // Screen pixel of a canvas point (at the reference size).
    static vex::Vector2 Screen(vex::Vector2 canvas) { return {canvas.x, 1920 - canvas.y}; }
    // A tap at a canvas point, and the two frames that deliver it.
    static void TapAt(vex::Vector2 canvas) {
        vex::Input::Tap(Screen(canvas));
        Step(2);
    }
};

}  // namespace vextest
