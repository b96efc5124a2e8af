#include "RenderTestSupport.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TrailRenderer.h"

using namespace vex;
using rendertest::RenderTest;

namespace {

class Lines : public RenderTest {};

TEST_F(Lines, ABoltThroughThreePointsIsOneBandOfTheGivenWidth) {
    Camera* cam = MakeCamera();
    auto* go = GameObject::Create("Bolt");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {-1, 0, 0});
    line->SetPosition(1, {0, 0, 0});
    line->SetPosition(2, {1, 0, 0});
    line->SetWidth(0.5f);
    line->SetColors({1, 1, 1, 1}, {0, 0, 1, 1});
    Renderer::DrawFrame();
    ASSERT_EQ(Null().draws().size(), 1u);
    const DrawRecord& d = Null().draws()[0];
    EXPECT_EQ(d.texture, 0);
    EXPECT_EQ(d.triangleCount, 4);
    EXPECT_NEAR(d.bounds.width, 2 * 192, 0.5f);
    EXPECT_NEAR(d.bounds.height, 0.5f * 192, 0.5f);
    EXPECT_NEAR(d.bounds.x, cam->WorldToScreenPoint({-1, 0, 0}).x, 0.5f);
    EXPECT_EQ(d.first.r, 255);  // starts with the start colour

    // Local space follows the object.
    line->SetUseWorldSpace(false);
    go->transform()->SetPosition({0, 2, 0});
    Renderer::DrawFrame();
    EXPECT_NEAR(Null().draws()[0].bounds.y + Null().draws()[0].bounds.height / 2, cam->WorldToScreenPoint({0, 2, 0}).y,
                0.5f);
    // Fewer than two points draw nothing; a disabled line neither.
    line->SetPositionCount(1);
    Renderer::DrawFrame();
    EXPECT_TRUE(Null().draws().empty());
}

TEST_F(Lines, TrailRecordsPastPositionsAndForgetsOldOnes) {
    MakeCamera();
    auto* go = GameObject::Create("MagicBullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetMinVertexDistance(0.125f);
    for (int i = 0; i < 10; ++i) {
        go->transform()->SetPosition({i * 0.0625f, 0, 0});  // half the points are too close to record
        Step(1, 0.02f);
    }
    EXPECT_EQ(trail->pointCount(), 5);
    EXPECT_FLOAT_EQ(trail->GetPosition(1).x, 0.125f);
    Renderer::DrawFrame();
    ASSERT_EQ(Null().draws().size(), 1u);
    // Standing still: points older than half a second fade away.
    Step(30, 0.02f);
    EXPECT_EQ(trail->pointCount(), 1);  // only the current position, re-recorded after the old one expired
    trail->Clear();
    EXPECT_EQ(trail->pointCount(), 0);
    trail->SetEmitting(false);
    go->transform()->SetPosition({5, 0, 0});
    Step(5, 0.02f);
    EXPECT_EQ(trail->pointCount(), 0);
}

}  // namespace
