/*
 * Draws frames with the software renderer at 270 x 480 and checks the colours that come out. One
 * test saves a screenshot, loads the PNG again and samples it at world points, then compares the
 * backend's own pixels; the other checks the order and stacking of overlays. Pixels under world
 * points are found through the camera made in set-up, so it has to stay where it was when the
 * frame was drawn.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <set>

#include "RenderTestSupport.h"
#include "engine/render/ColorOffset.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextMesh.h"

using namespace vex;
using rendertest::ScratchDir;

namespace {

// A real software-rendered frame of a few sprites, written as a PNG and read back.
class OffscreenFrame : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(Renderer::InitOffscreen(270, 480));  // 48 pixels per world unit
        cam = MakeCamera();
        // 0.1 * 255 = 25.5 is stored as 26, so an empty pixel reads 0x1a1a1a, the value the checks
        // below look for.
        cam->SetBackgroundColor({0.1f, 0.1f, 0.1f, 1});
    }
    // The pixel of the PNG under a world point, as 0xRRGGBB.
    uint32_t PixelAt(SDL_Surface* s, Vector3 world) const {
        // Screen y grows downward and the casts drop the fraction: (-1, 2) gives x = 135 - 48 = 87
        // and y = 240 - 96 = 144. The point must be in view, because nothing here checks the
        // range.
        const Vector3 p = cam->WorldToScreenPoint(world);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        return row[x] & 0xffffff;
    }
    Camera* cam = nullptr;
};

TEST_F(OffscreenFrame, ScreenshotShowsTheSpritesTheirTurnTintAndOffset) {
    Sprite* red = Sprites::AddSvg("red", rendertest::BoxSvg(100, 100, "#ff0000"), {0.5f, 0.5f}, 100);
    Sprite* green = Sprites::AddSvg("green", rendertest::BoxSvg(100, 100, "#00ff00"), {0.5f, 0.5f}, 100);
    Sprite* blue = Sprites::AddSvg("blue", rendertest::BoxSvg(100, 100, "#0000ff"), {0.5f, 0.5f}, 100);
    Sprite* corner = Sprites::AddSvg("corner", rendertest::BoxSvg(100, 100, "#ffffff"), {0, 0}, 100);

    MakeSprite("red", nullptr, "Default", 0, red)->transform()->SetPosition({-1, 2, 0});
    auto* turned = MakeSprite("green", nullptr, "Default", 0, green);
    turned->transform()->SetPosition({1, 2, 0});
    // Half the diagonal is 0.707, so the diamond's tip reaches x = 1.707 and covers 1.65. At the
    // offsets (0.45, 0.45) the sum 0.9 exceeds 0.707, so that point stays background.
    turned->transform()->SetEulerAngles({0, 0, 45});
    auto* flashed = MakeSprite("blue", nullptr, "Default", 0, blue);
    flashed->transform()->SetPosition({0, -2, 0});
    flashed->gameObject()->AddComponent<ColorOffset>()->SetOffset(1, 0, 0);
    auto* tinted = MakeSprite("tinted", nullptr, "Default", 0, corner);
    tinted->transform()->SetPosition({-2, -1, 0});  // pivot bottom-left: covers (-2..-1, -1..0)
    tinted->SetColor({1, 1, 0, 1});
    auto* bolt = GameObject::Create("bolt")->AddComponent<LineRenderer>();
    bolt->SetPositionCount(2);
    bolt->SetPosition(0, {-2, -4, 0});
    bolt->SetPosition(1, {2, -4, 0});
    bolt->SetWidth(0.3f);
    bolt->SetColor({0, 1, 1, 1});
    auto* label = GameObject::Create("label")->AddComponent<TextMesh>();
    label->SetText("88");
    label->SetFontSize(60);
    label->transform()->SetPosition({1.5f, -1, 0});

    ScratchDir dir;
    const std::string path = dir.path() + "/frame.png";
    ASSERT_TRUE(Renderer::SaveScreenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // The casts below need one 32-bit word per pixel, whatever layout the PNG loaded with. The
    // result is a new surface, so the loaded one can be freed at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 270);
    EXPECT_EQ(s->h, 480);

    // Neither blank nor uniform.
    std::set<uint32_t> colours;
    for (int y = 0; y < s->h; y += 3) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; x += 3) colours.insert(row[x] & 0xffffff);
    }
    // Seven flat colours are expected: background, red, green, magenta, yellow, cyan and the white
    // of the label.
    EXPECT_GT(colours.size(), 6u);

    EXPECT_EQ(PixelAt(s, {-1, 2, 0}), 0xff0000u);
    EXPECT_EQ(PixelAt(s, {1, 2, 0}), 0x00ff00u);
    // The turned square's corner region is empty: the 45-degree diamond does not reach it.
    EXPECT_EQ(PixelAt(s, {1.45f, 2.45f, 0}), 0x1a1a1au);
    EXPECT_EQ(PixelAt(s, {1.65f, 2.0f, 0}), 0x00ff00u);  // but its tip reaches past the unturned edge
    // The colour offset adds red to the blue sprite.
    EXPECT_EQ(PixelAt(s, {0, -2, 0}), 0xff00ffu);
    // The bottom-left pivot and the yellow tint.
    EXPECT_EQ(PixelAt(s, {-1.5f, -0.5f, 0}), 0xffff00u);
    EXPECT_EQ(PixelAt(s, {-2.5f, -1.5f, 0}), 0x1a1a1au);
    EXPECT_EQ(PixelAt(s, {0, -4, 0}), 0x00ffffu);
    // Some of the label's pixels are white.
    int white = 0;
    // Exact glyph shapes are not assumed, so white pixels are counted in a box around the label, x
    // 159 to 255 and y 264 to 312, where no other object reaches.
    const Vector3 tl = cam->WorldToScreenPoint({0.5f, -0.5f, 0}), br = cam->WorldToScreenPoint({2.5f, -1.5f, 0});
    for (int y = static_cast<int>(tl.y); y < static_cast<int>(br.y); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = static_cast<int>(tl.x); x < static_cast<int>(br.x); ++x) white += (row[x] & 0xffffff) == 0xffffff;
    }
    EXPECT_GT(white, 20);

    // The backend's read-back is the same frame.
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(Renderer::backend()->ReadPixels(pixels));
    const Vector3 c = cam->WorldToScreenPoint({0, -2, 0});
    // The read-back has no padding: 270 words a row, so this is index 336 * 270 + 135 = 90855.
    EXPECT_EQ(pixels[static_cast<size_t>(c.y) * 270 + static_cast<size_t>(c.x)] & 0xffffff, 0xff00ffu);
    SDL_FreeSurface(s);
}

TEST_F(OffscreenFrame, OverlaysDrawAfterTheWorldInTheirOrder) {
    Sprite* red = Sprites::AddSvg("red", rendertest::BoxSvg(100, 100, "#ff0000"), {0.5f, 0.5f}, 10);
    MakeSprite("red", nullptr, "UI-World", 1000, red);  // covers the whole screen
    std::vector<int> calls;
    // Order 5 is registered before -5, so the calls {1, 2} show that the number decides and not
    // the registration. Both callbacks hold a reference to calls, so they must be removed before
    // it goes out of scope.
    const int late = Renderer::AddOverlay([&](RenderBackend& b) { calls.push_back(2); b.FillRect({0, 0, 10, 10}, {0, 0, 1, 1}); }, 5);
    const int early = Renderer::AddOverlay([&](RenderBackend& b) { calls.push_back(1); b.FillRect({0, 0, 20, 20}, {0, 1, 0, 1}); }, -5);
    Renderer::DrawFrame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    std::vector<uint32_t> px;
    ASSERT_TRUE(Renderer::backend()->ReadPixels(px));
    // (5, 5) lies in both rectangles, (15, 15) only in the larger and (100, 100) in neither.
    EXPECT_EQ(px[5 * 270 + 5] & 0xffffff, 0x0000ffu);    // the later overlay on top
    EXPECT_EQ(px[15 * 270 + 15] & 0xffffff, 0x00ff00u);
    EXPECT_EQ(px[100 * 270 + 100] & 0xffffff, 0xff0000u);  // the world below
    Renderer::RemoveOverlay(late);
    calls.clear();
    Renderer::DrawFrame();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    Renderer::RemoveOverlay(early);
}

}  // namespace
