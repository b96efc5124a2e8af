/*
 * Checks what a sprite renderer hands to the backend, using one white bar drawn through the null
 * backend, whose draw records hold corners, colours, blend mode and texture. Flips are read from
 * where the picture's first corner lands, and colours from the 0 to 255 values at that corner. A
 * colour offset shows up as a second, additive draw after the normal one. The tween tests step
 * time by hand and look at the renderer's colour, without drawing.
 */
#include "RenderTestSupport.h"
#include "engine/render/ColorOffset.h"
#include "engine/render/RenderTweens.h"
#include "engine/tween/Tweens.h"

using namespace vex;
using rendertest::RenderTest;

namespace {

class SpriteDrawing : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        cam = MakeCamera();
        // 2 x 1 world units with the pivot at the left edge's middle.
        bar = Sprites::AddSvg("bar", rendertest::BoxSvg(200, 100, "#ffffff"), {0, 0.5f}, 100);
        sr = MakeSprite("bar", nullptr, "Default", 0, bar);
    }
    // Returns a copy, so a record stays usable after the next frame. An empty frame fails the
    // expectation but does not stop the test, hence the blank record in place of reading past the
    // end.
    DrawRecord DrawOnce() {
        Renderer::DrawFrame();
        EXPECT_FALSE(Null().draws().empty());
        return Null().draws().empty() ? DrawRecord{} : Null().draws()[0];
    }
    Camera* cam = nullptr;
    Sprite* bar = nullptr;
    SpriteRenderer* sr = nullptr;
};

TEST_F(SpriteDrawing, FlipMirrorsAroundThePivot) {
    const float ppu = cam->pixelsPerUnit();
    DrawRecord d = DrawOnce();
    // The camera looks at x = 0, so the world's origin falls on the middle of the 1080 pixel
    // width.
    EXPECT_NEAR(d.bounds.x, 540, 0.01f);  // extends to the right of the origin
    EXPECT_NEAR(d.bounds.width, 2 * ppu, 0.01f);
    EXPECT_NEAR(d.first.u, 0, 1e-4f);  // first corner is the picture's top-left
    sr->SetFlipX(true);
    d = DrawOnce();
    // At 192 pixels per unit the bar now starts at 540 - 384 = 156.
    EXPECT_NEAR(d.bounds.x, 540 - 2 * ppu, 0.01f);  // now to the left
    EXPECT_NEAR(d.first.x, 540, 0.01f);              // the picture's top-left lies at the origin side
    sr->SetFlipX(false);
    sr->SetFlipY(true);
    d = DrawOnce();
    // Screen y grows downwards: the top edge, normally half a unit above the centre at 960 - 96,
    // moves to 960 + 96 = 1056.
    EXPECT_NEAR(d.first.y, 960 + 0.5f * ppu, 0.01f);  // the top edge is drawn below
}

TEST_F(SpriteDrawing, ColourAlphaMaterialAndOffsetPasses) {
    sr->SetColor({0.5f, 1, 1, 0.5f});
    DrawRecord d = DrawOnce();
    // 0.5 x 255 = 127.5, rounded up to 128.
    EXPECT_EQ(d.first.r, 128);
    EXPECT_EQ(d.first.a, 128);
    EXPECT_EQ(Null().draws().size(), 1u);

    auto* offset = sr->gameObject()->AddComponent<ColorOffset>();
    offset->SetOffset(0.3f, 0.3f, 0.3f);
    Renderer::DrawFrame();
    ASSERT_EQ(Null().draws().size(), 2u);
    EXPECT_EQ(Null().draws()[1].blend, BlendMode::Add);
    // 0.3 x 255 = 76.5, rounded to 77. The sprite's own red of 0.5 does not scale the offset.
    EXPECT_EQ(Null().draws()[1].first.r, 77);
    EXPECT_EQ(Null().draws()[1].first.a, 128);  // the offset fades with the sprite
    EXPECT_NE(Null().draws()[1].texture, Null().draws()[0].texture);  // the silhouette

    // A disabled offset costs no second draw.
    offset->SetEnabled(false);
    Renderer::DrawFrame();
    EXPECT_EQ(Null().draws().size(), 1u);

    auto frozen = std::make_shared<SpriteMaterial>();
    frozen->tint = {0.5f, 1, 1, 1};
    // The material brings its own offset, so the second pass returns although the component is
    // still off. Blue becomes 0.4 x 255 = 102.
    frozen->offset = {0, 0.3f, 0.4f, 0};
    sr->SetMaterial(frozen);
    Renderer::DrawFrame();
    ASSERT_EQ(Null().draws().size(), 2u);
    EXPECT_EQ(Null().draws()[0].first.r, 64);  // 0.5 x 0.5
    EXPECT_EQ(Null().draws()[1].first.r, 0);
    EXPECT_EQ(Null().draws()[1].first.b, 102);
    // A fully transparent sprite draws nothing.
    sr->SetColor({1, 1, 1, 0});
    Renderer::DrawFrame();
    EXPECT_TRUE(Null().draws().empty());
}

// The test above adds the offset to an object that already has a renderer; here the offset comes
// first and the renderer must still find it.
TEST_F(SpriteDrawing, OffsetAddedBeforeTheRendererStillApplies) {
    auto* go = GameObject::Create("MinionSprite");
    go->AddComponent<ColorOffset>()->SetOffset(0, 0.25f, 0);
    auto* late = go->AddComponent<SpriteRenderer>();
    late->SetSprite(bar);
    EXPECT_FLOAT_EQ(late->EffectiveOffset().g, 0.25f);
    EXPECT_FLOAT_EQ(sr->EffectiveOffset().g, 0.0f);
}

TEST_F(SpriteDrawing, ColourAndFadeTweensTargetTheRenderer) {
    // Tweens are shared by the whole process, so leftovers would spoil the counts below.
    Tweens::KillAll();
    RenderTweens::Fade(sr, 0.0f, 1.0f);
    RenderTweens::Color(sr, {1, 0, 0, 0}, 2.0f);
    EXPECT_TRUE(Tweens::IsTweening(sr));
    // Both tweens are found by their target, and the call returns how many it ended.
    EXPECT_EQ(Tweens::KillAll(sr), 2);
    sr->SetColor(Color::White());
    RenderTweens::Fade(sr, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Eight steps of 1/16 second make exactly half a second, with no rounding in binary; with
    // linear easing the alpha is then half way.
    for (int i = 0; i < 8; ++i) Tweens::Update(0.0625f, 0.0625f);
    EXPECT_NEAR(sr->color().a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(sr->color().r, 1.0f);  // only alpha moves
    for (int i = 0; i < 8; ++i) Tweens::Update(0.0625f, 0.0625f);
    EXPECT_FLOAT_EQ(sr->color().a, 0.0f);
    // A destroyed renderer's tween dies silently.
    RenderTweens::Color(sr, {0, 0, 0, 1}, 1.0f);
    // The tween still targets the renderer at this point; the next update has to drop it without
    // writing to the destroyed object.
    DestroyImmediate(sr->gameObject());
    Tweens::Update(0.1f, 0.1f);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    Tweens::KillAll();
}

}  // namespace
