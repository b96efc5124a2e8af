// A real software-rendered frame of the interface at half the reference size: a plain
// image, a sprite image filled a quarter of the way round, and a text, read back as pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace vex;

namespace {

class OffscreenUiTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(Renderer::InitOffscreen(540, 960));  // half the reference: 0.5 px per unit
    }
    // 0xRRGGBB of a screen pixel of the last drawn frame.
    uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * 540 + x] & 0xffffff; }
    std::vector<uint32_t> pixels;
};

TEST_F(OffscreenUiTest, ImagesFillsAndTextReachThePixels) {
    Canvas* canvas = Canvas::Create("UICanvas");
    MakeImage("Red", canvas->transform(), {540, 960}, {200, 200}, Color::Red());
    Sprite* disc = Sprites::AddSvg(
        "square", "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' height='64' fill='#00ff00'/></svg>");
    Image* ring = MakeImage("Ring", canvas->transform(), {270, 1500}, {400, 400});
    ring->SetSprite(disc);
    ring->SetType(Image::Type::Filled);
    ring->SetFillMethod(Image::FillMethod::Radial360);
    ring->SetFillOrigin(Image::Origin360::Bottom);
    ring->SetFillAmount(0.25f);
    RectTransform* labelRect = MakeRect("Label", canvas->transform(), {540, 400}, {600, 200});
    Text* label = labelRect->gameObject()->AddComponent<Text>();
    label->SetText("88");
    label->SetFontSize(120);
    label->SetAlignment(TextAnchor::MiddleCenter);

    Renderer::DrawFrame();
    ASSERT_TRUE(Renderer::backend()->ReadPixels(pixels));
    ASSERT_EQ(pixels.size(), 540u * 960u);

    EXPECT_EQ(Pixel(270, 480), 0xff0000u) << "the red image at the screen's centre";
    // The ring covers screen x 35..235, y 110..310 around (135, 210); a quarter clockwise
    // from the bottom is its lower-left quadrant.
    EXPECT_EQ(Pixel(85, 260), 0x00ff00u);
    EXPECT_NE(Pixel(185, 260), 0x00ff00u);
    EXPECT_NE(Pixel(85, 160), 0x00ff00u);
    // The label's box on the screen: x 120..420, y 710..810; some of it is lit by the glyphs.
    int lit = 0;
    for (int y = 710; y < 810; ++y)
        for (int x = 120; x < 420; ++x) lit += (Pixel(x, y) & 0xff) > 128;
    EXPECT_GT(lit, 200);
    EXPECT_EQ(Pixel(5, 950), Pixel(530, 950)) << "away from the interface the background shows";
}

}  // namespace
