// The off-screen backend keeps a picture of the frame's unchanging first draws and copies it
// back instead of drawing them again. Whatever changes under it (a move, a tint, another
// sprite, another order, a renderer switched off, another clear colour) must show on the
// very next frame, exactly as a frame drawn without the picture.
#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/sdl/SdlRenderBackend.h"

using namespace vex;

namespace {

class StaticLayer : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(Renderer::InitOffscreen(90, 160));  // 16 pixels per world unit
        sdl = dynamic_cast<SdlRenderBackend*>(Renderer::backend());
        ASSERT_NE(sdl, nullptr);
        cam = MakeCamera();
        cam->SetBackgroundColor({0.1f, 0.1f, 0.1f, 1});
        red = Sprites::AddSvg("red", rendertest::BoxSvg(32, 32, "#ff0000"), {0.5f, 0.5f}, 16);
        green = Sprites::AddSvg("green", rendertest::BoxSvg(32, 32, "#00ff00"), {0.5f, 0.5f}, 16);
        blue = Sprites::AddSvg("blue", rendertest::BoxSvg(32, 32, "#0000ff"), {0.5f, 0.5f}, 16);
        // The ground: stretched unevenly and past the screen's edges.
        ground = MakeSprite("ground", nullptr, "Default", -10, Sprites::AddSvg("ground", rendertest::BoxSvg(40, 40, "#336633"), {0.5f, 0.5f}, 16));
        ground->transform()->SetLocalScale({2.6f, 4.3f, 1});
        left = MakeSprite("left", nullptr, "Default", 0, red);
        left->transform()->SetPosition({-1, 1, 0});
        right = MakeSprite("right", nullptr, "Default", 1, green);
        right->transform()->SetPosition({0.5f, 1, 0});  // overlaps the left one
        walker = MakeSprite("walker", nullptr, "Default", 5, blue);
        walker->transform()->SetPosition({0, -3, 0});
    }
    std::vector<uint32_t> Frame() {
        Renderer::DrawFrame();
        std::vector<uint32_t> px;
        EXPECT_TRUE(sdl->ReadPixels(px));
        return px;
    }
    // A few frames with the walker moving on top, so that the picture is taken and used.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            walker->transform()->SetPosition({-1.5f + 0.25f * static_cast<float>(i), -3, 0});
            Frame();
        }
    }
    // The same frame drawn without the picture.
    std::vector<uint32_t> Reference() {
        sdl->SetStaticLayerCache(false);
        std::vector<uint32_t> px = Frame();
        sdl->SetStaticLayerCache(true);
        return px;
    }

public:
    SdlRenderBackend* sdl = nullptr;
    Camera* cam = nullptr;
    Sprite *red = nullptr, *green = nullptr, *blue = nullptr;
    SpriteRenderer *ground = nullptr, *left = nullptr, *right = nullptr, *walker = nullptr;
};

TEST_F(StaticLayer, ChangesUnderThePictureShowOnTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(StaticLayer&)> change;
    };
    const Case cases[] = {
        {"moved by a pixel and a half", [](StaticLayer& t) { t.left->transform()->SetPosition({-1.1f, 1, 0}); }},
        {"moved", [](StaticLayer& t) { t.left->transform()->SetPosition({-2, 0, 0}); }},
        {"turned", [](StaticLayer& t) { t.right->transform()->SetEulerAngles({0, 0, 30}); }},
        {"retinted", [](StaticLayer& t) { t.left->SetColor({1, 1, 1, 0.5f}); }},
        {"another sprite", [](StaticLayer& t) { t.left->SetSprite(t.blue); }},
        {"reordered", [](StaticLayer& t) { t.left->SetSortingOrder(2); }},
        {"switched off", [](StaticLayer& t) { t.right->SetEnabled(false); }},
        {"the ground retinted", [](StaticLayer& t) { t.ground->SetColor({0.5f, 0.5f, 1, 1}); }},
        {"another clear colour", [](StaticLayer& t) {
             t.ground->SetEnabled(false);
             t.cam->SetBackgroundColor({0.4f, 0.2f, 0.1f, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Settle();
        ASSERT_GT(sdl->staticLayerDraws(), 0);
        const std::vector<uint32_t> before = Frame();
        ASSERT_GT(sdl->cachedDraws(), 0);  // this frame came from the picture
        ASSERT_EQ(before, Reference());
        c.change(*this);
        const std::vector<uint32_t> changed = Frame();
        const std::vector<uint32_t> expected = Reference();
        EXPECT_NE(expected, before);  // the change shows at all
        EXPECT_EQ(changed, expected);
        // And once the picture is taken again with the change in it.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame(), expected) << "frame " << i;
        EXPECT_GT(sdl->cachedDraws(), 0);
    }
}

TEST_F(StaticLayer, ATextureMadeAgainUnderTheSameNumberIsDrawnAgain) {
    Settle();
    Frame();
    ASSERT_GT(sdl->cachedDraws(), 0);
    // The same draw numbers, another picture behind the ground's texture number.
    Sprites::ReleaseTextures(*sdl);
    Sprites::AddSvg("ground", rendertest::BoxSvg(40, 40, "#aa2299"), {0.5f, 0.5f}, 16);
    ground->SetSprite(Sprites::Get("ground"));
    const std::vector<uint32_t> changed = Frame();
    EXPECT_EQ(changed, Reference());
    EXPECT_EQ(changed[80 * 90 + 5] & 0xffffff, 0xaa2299u);
}

TEST_F(StaticLayer, HeldDrawsAreDrawnBeforeTheFrameIsRead) {
    Settle();
    // A frame that ends inside the kept layer (the later draws are gone).
    walker->SetEnabled(false);
    right->SetEnabled(false);
    left->SetEnabled(false);
    const std::vector<uint32_t> shown = Frame();
    EXPECT_EQ(shown, Reference());
    EXPECT_EQ(shown[80 * 90 + 45] & 0xffffff, 0x336633u);
}

}  // namespace
