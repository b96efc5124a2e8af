#pragma once
// Shared pieces of the drawing tests: a clean engine with the null backend at the phone's
// 1080 x 1920, a main camera, and tiny in-memory SVG sprites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/null/NullRenderBackend.h"
#include "support/EngineFixture.h"

namespace rendertest {

// A filled rectangle as an SVG document of w x h pixels.
inline std::string BoxSvg(int w, int h, const char* fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

// A fresh folder for one test's files, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/vexmoor-render-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made ? made : "";
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string p = path_ + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

private:
    std::string path_;
};

class RenderTest : public vextest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        vex::Sprites::Reset();
        vex::Renderer::InitNull(1080, 1920);
    }
    void TearDown() override {
        EngineTest::TearDown();
        vex::Renderer::Shutdown();
        vex::Fonts::Reset();
        vex::Sprites::Reset();
    }
    static vex::NullRenderBackend& Null() { return *static_cast<vex::NullRenderBackend*>(vex::Renderer::backend()); }

    // A main camera at (x, y) looking at orthoSize world units above and below its centre.
    static vex::Camera* MakeCamera(float x = 0, float y = 0, float orthoSize = 5) {
        auto* go = vex::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({x, y, -10});
        auto* cam = go->AddComponent<vex::Camera>();
        cam->SetOrthographicSize(orthoSize);
        return cam;
    }
    // An object with a sprite renderer showing `sprite`, in the layer at the order.
    static vex::SpriteRenderer* MakeSprite(const std::string& name, vex::Transform* parent = nullptr,
                                           const char* layer = "Default", int order = 0,
                                           vex::Sprite* sprite = nullptr) {
        auto* go = vex::GameObject::Create(name, parent);
        auto* sr = go->AddComponent<vex::SpriteRenderer>();
        sr->SetSortingLayerName(layer);
        sr->SetSortingOrder(order);
        sr->SetSprite(sprite);
        return sr;
    }
};

}  // namespace rendertest
