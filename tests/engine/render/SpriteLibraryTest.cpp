/*
 * Checks the way from a sprite name to a texture on the null backend. A catalogue written to a
 * scratch folder gives names their file, pivot, scale and border; Sprites::Get turns a name into a
 * sprite, and drawing it makes the sprite's source pick or create a texture for the size on
 * screen. The later tests count those textures, frame by frame, because the choice depends on
 * whether a size was already seen on the frame before. The last test reads sizes straight from SVG
 * text and needs neither fixture nor catalogue.
 */
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSource.h"

using namespace vex;
using rendertest::RenderTest;
using rendertest::ScratchDir;

namespace {

class SpriteLibrary : public RenderTest {
protected:
    // The base set-up resets Sprites, so it has to run before the catalogue is loaded or the
    // entries would be lost.
    void SetUp() override {
        RenderTest::SetUp();
        dir.Write("tower.svg", rendertest::BoxSvg(320, 480, "#808080"));
        // A root tag that is awkward to read: a declaration and a comment come first, stroke-width
        // stands before width, the sizes carry a px suffix, and the viewBox is twice as large.
        dir.Write("frame.svg", "<?xml version=\"1.0\"?>\n<!-- a frame -->\n<svg stroke-width=\"3\" width=\"64px\" "
                               "height=\"32px\" viewBox=\"0 0 128 64\" xmlns=\"http://www.w3.org/2000/svg\"/>");
        dir.Write("rock0.svg", rendertest::BoxSvg(160, 160, "#444"));
        dir.Write("rock1.svg", rendertest::BoxSvg(160, 160, "#555"));
        dir.Write("loose.svg", rendertest::BoxSvg(16, 16, "#555"));
        // The 160 pixels per unit apply where an entry has no ppu of its own. Three gaps are
        // deliberate: loose.svg has no entry, Broken names a file that is never written, and the
        // set lists Nope, which is not a sprite.
        dir.Write("sprites.json", R"({
            "pixelsPerUnit": 160,
            "sprites": {
                "Tower": {"file": "tower.svg", "pivot": [0.5, 0.0]},
                "Frame": {"file": "frame.svg", "ppu": 32, "border": [4, 5, 6, 7]},
                "Rock/0": {"file": "rock0.svg"},
                "Rock/1": {"file": "rock1.svg"},
                "Broken": {"file": "missing.svg"}
            },
            "sets": {"Barriers/0": ["Rock/1", "Rock/0", "Nope"]}
        })");
        ASSERT_TRUE(Sprites::LoadCatalogue(dir.path() + "/sprites.json", dir.path()));
    }
    // Lives until the fixture is destroyed, after TearDown, so the files stay readable for the
    // whole test.
    ScratchDir dir;
};

TEST_F(SpriteLibrary, CatalogueEntriesCarryPivotPixelsPerUnitAndBorder) {
    Sprite* tower = Sprites::Get("Tower");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->size(), (Vector2{2.0f, 3.0f}));      // 320 x 480 at 160 per unit
    EXPECT_EQ(tower->bounds(), (Rect{-1.0f, 0.0f, 2.0f, 3.0f}));  // pivot at the bottom centre

    Sprite* frame = Sprites::Get("Frame");
    ASSERT_NE(frame, nullptr);
    // 64 x 32 at the entry's own 32 per unit is 2 x 1; the viewBox would have given 4 x 2.
    EXPECT_EQ(frame->size(), (Vector2{2.0f, 1.0f}));       // width/height attributes win over the viewBox
    EXPECT_FLOAT_EQ(frame->border().left, 4);
    // The catalogue lists the border as left, bottom, right, top, so the top is the last number,
    // 7.
    EXPECT_FLOAT_EQ(frame->border().top, 7);
    EXPECT_EQ(Sprites::Get("Tower"), tower);  // made once
}

TEST_F(SpriteLibrary, SetsKeepCatalogueOrderAndSkipUnknownMembers) {
    // Rock/1 is listed before Rock/0, so a set sorted by name would fail here.
    const auto& set = Sprites::GetSet("Barriers/0");
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0]->name(), "Rock/1");
    EXPECT_EQ(set[1]->name(), "Rock/0");
    EXPECT_TRUE(Log::Contains("Nope"));
    EXPECT_TRUE(Sprites::GetSet("NoSuchSet").empty());
}

TEST_F(SpriteLibrary, MissingNameLogsOnceAndDrawsNothing) {
    MakeCamera();
    EXPECT_EQ(Sprites::Get("Ghost"), nullptr);
    EXPECT_EQ(Sprites::Get("Ghost"), nullptr);
    EXPECT_EQ(Log::Count("Sprite not found: Ghost"), 1);
    auto* sr = MakeSprite("ghost");
    sr->SetSprite("Ghost");
    // Asking again through a renderer adds no second line: the miss is remembered by name, whoever
    // asks.
    EXPECT_EQ(Log::Count("Ghost"), 1);
    Renderer::DrawFrame();
    EXPECT_TRUE(Null().draws().empty());
    // A catalogued name whose file is gone is logged, not drawn.
    EXPECT_EQ(Sprites::Get("Broken"), nullptr);
    EXPECT_TRUE(Log::Contains("missing.svg"));
}

TEST_F(SpriteLibrary, NamesOutsideTheCatalogueFallBackToTheirFile) {
    Sprite* loose = Sprites::Get("loose");
    ASSERT_NE(loose, nullptr);
    // With no entry to say otherwise, the catalogue's 160 per unit applies: 16 / 160 = 0.1.
    EXPECT_EQ(loose->size(), (Vector2{0.1f, 0.1f}));
    // A name that climbs out of the sprite folder gives no sprite.
    EXPECT_EQ(Sprites::Get("../loose"), nullptr);
}

TEST_F(SpriteLibrary, NullBackendKnowsSizesWithoutRasterising) {
    MakeCamera();
    Sprite* rock = Sprites::Get("Rock/0");
    MakeSprite("rock", nullptr, "Default", 0, rock);
    Renderer::DrawFrame();
    ASSERT_EQ(Null().draws().size(), 1u);
    // A texture exists although nothing was rasterised: the null backend needs only its size.
    EXPECT_EQ(rock->source()->rasterisations(), 0);
    EXPECT_EQ(rock->source()->textureCount(), 1);
    // One world unit is 192 screen pixels here: the first texture is made for exactly that.
    int w = 0, h = 0;
    ASSERT_TRUE(Null().TextureSize(Null().draws()[0].texture, w, h));
    EXPECT_EQ(w, 192);
    EXPECT_EQ(h, 192);
    EXPECT_FLOAT_EQ(Null().draws()[0].bounds.width, 192);
}

TEST_F(SpriteLibrary, SizesAtRestGetExactTexturesPassingSizesBorrow) {
    MakeCamera();
    Sprite* rock = Sprites::Get("Rock/0");
    auto* sr = MakeSprite("rock", nullptr, "Default", 0, rock);
    Renderer::DrawFrame();
    // Kept by value, because the list of draws is replaced by the next frame.
    const TextureId first = Null().draws()[0].texture;
    // A size seen on one frame only borrows the texture it has (drawn scaled to 211 pixels).
    sr->transform()->SetLocalScale({1.1f, 1.1f, 1});
    Renderer::DrawFrame();
    EXPECT_EQ(Null().draws()[0].texture, first);
    // 192 x 1.1 = 211.2: a borrowed texture is stretched to the unrounded size.
    EXPECT_NEAR(Null().draws()[0].bounds.width, 211.2f, 0.01f);
    // Held for a second frame, it gets its own texture of exactly that size, drawn on whole pixels.
    Renderer::DrawFrame();
    const TextureId held = Null().draws()[0].texture;
    EXPECT_NE(held, first);
    int w = 0, h = 0;
    ASSERT_TRUE(Null().TextureSize(held, w, h));
    EXPECT_EQ(w, 211);
    EXPECT_FLOAT_EQ(Null().draws()[0].bounds.width, 211);
    // The left edge is 540 - 105.6 = 434.4, which lands on pixel 434.
    EXPECT_FLOAT_EQ(Null().draws()[0].bounds.x, std::round(540 - 211.2f / 2));
    // A far-off size (a tenth) is not borrowed from a texture ten times too big.
    sr->transform()->SetLocalScale({0.1f, 0.1f, 1});
    Renderer::DrawFrame();
    ASSERT_TRUE(Null().TextureSize(Null().draws()[0].texture, w, h));
    // 192 x 0.1 = 19.2, rounded to 19. This one is made on the first frame, without waiting for a
    // second.
    EXPECT_EQ(w, 19);
}

TEST_F(SpriteLibrary, AScaleTweenMakesFewTexturesAndTheCacheStaysBounded) {
    MakeCamera();
    Sprite* rock = Sprites::Get("Rock/0");
    auto* sr = MakeSprite("rock", nullptr, "Default", 0, rock);
    Renderer::DrawFrame();
    // Taken after the first frame, so the texture for scale 1 is not counted below.
    const int before = Null().createdTextureCount();
    // A size that changes every frame, growing fourfold over 60 frames.
    for (int i = 0; i <= 60; ++i) {
        // The scale goes from 1 to 4 in steps of 0.05, so no size is held for two frames and none
        // earns an exact texture by resting.
        const float s = 1.0f + 3.0f * static_cast<float>(i) / 60.0f;
        sr->transform()->SetLocalScale({s, s, 1});
        Renderer::DrawFrame();
    }
    // Only jumps past the borrowing limit (x1.25) make textures: about six for a fourfold growth.
    const int made = Null().createdTextureCount() - before;
    // 1.25 to the sixth power is about 3.8, close to the fourfold growth; the range leaves one
    // either way for where the steps fall.
    EXPECT_GE(made, 5);
    EXPECT_LE(made, 7);
    EXPECT_LE(rock->source()->textureCount(), SpriteSource::kMaxTexturesPerSource);
    // Only the rock is drawn, so the limit for one source also bounds the textures alive in the
    // backend.
    EXPECT_LE(Null().liveTextureCount(), SpriteSource::kMaxTexturesPerSource);
}

// One root tag and the size expected from it; w and h count only when ok is true.
struct SvgSizeCase {
    const char* doc;
    bool ok;
    float w, h;
};

TEST(SvgSize, ReadFromTheRootElement) {
    // Where only the width is given, the viewBox supplies the ratio: 60 x 150 / 300 = 30.
    // Percentages are no pixel size, so the viewBox is used instead. The svgx and stroke-width
    // cases make sure that names are matched whole and not by their beginning or end.
    const SvgSizeCase cases[] = {
        {"<svg width=\"120\" height=\"80\">", true, 120, 80},
        {"<svg width='12.5px' height='4e1'>", true, 12.5f, 40},
        {"<svg viewBox=\"0 0 300 150\">", true, 300, 150},
        {"<svg viewBox=\"0,0,300,150\" width=\"60\">", true, 60, 30},       // one side keeps the proportions
        {"<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 50 20\">", true, 50, 20},
        {"<?xml?><svgx width=\"1\" height=\"1\"/><svg stroke-width=\"9\" width=\"7\" height=\"8\">", true, 7, 8},
        {"<svg stroke-width=\"9\">", false, 0, 0},
        {"<rect width=\"5\" height=\"5\"/>", false, 0, 0},
    };
    for (const auto& c : cases) {
        float w = 0, h = 0;
        EXPECT_EQ(SpriteSource::ParseSvgSize(c.doc, w, h), c.ok) << c.doc;
        if (c.ok) {
            EXPECT_FLOAT_EQ(w, c.w) << c.doc;
            EXPECT_FLOAT_EQ(h, c.h) << c.doc;
        }
    }
}

}  // namespace
