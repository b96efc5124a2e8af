#include "RenderTestSupport.h"

using namespace vex;
using rendertest::RenderTest;

namespace {

class CameraViews : public RenderTest {};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraViews, KnownPointsOnThePortraitScreen) {
    // 1920 pixels for 10 world units: 192 pixels per unit; screen y grows downward.
    Camera* cam = MakeCamera(0, 0, 5);
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 192.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 0}, {540, 960, 10}},       // the centre (camera at z -10)
        {{1, 1, 0}, {732, 768, 10}},       // up-right of the centre is higher on screen
        {{-2.8125f, 5, 0}, {0, 0, 10}},    // top-left corner
        {{2.8125f, -5, 0}, {1080, 1920, 10}},
    };
    for (auto& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(CameraViews, ConversionsRoundTripForAMovedZoomedCamera) {
    Camera* cam = MakeCamera(3.5f, -2.25f, 7.5f);
    const Vector3 worlds[] = {{0, 0, 0}, {3.5f, -2.25f, 0}, {-10, 12, 0}, {100.25f, -40.5f, 0}};
    for (Vector3 w : worlds) ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w);
    const Vector3 screens[] = {{0, 0, 10}, {1079, 1919, 10}, {12.5f, 700, 10}};
    for (Vector3 s : screens) ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s);
    // The camera's own position is the screen centre.
    ExpectNear(cam->WorldToScreenPoint({3.5f, -2.25f, 0}), {540, 960, 10});
    // Viewport (0,0) is the bottom-left.
    ExpectNear(cam->ViewportToWorldPoint({0, 0, 10}), cam->ScreenToWorldPoint({0, 1920, 10}));
}

TEST_F(CameraViews, MainIsTheEnabledCameraTaggedMainCamera) {
    auto* other = GameObject::Create("Minimap");
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* cam = MakeCamera();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraViews, SpritesLandWhereTheCameraSaysOnScreen) {
    Camera* cam = MakeCamera(1, 2, 5);
    // 160 pixels per unit, 80 x 40 source pixels: 0.5 x 0.25 world units, pivot centre.
    Sprite* s = Sprites::AddSvg("bar", rendertest::BoxSvg(80, 40, "#ffffff"), {0.5f, 0.5f}, 160);
    auto* sr = MakeSprite("bar", nullptr, "Default", 0, s);
    sr->transform()->SetPosition({2, 3, 0});
    Renderer::DrawFrame();
    ASSERT_EQ(Null().draws().size(), 1u);
    const Rect b = Null().draws()[0].bounds;
    const Vector3 centre = cam->WorldToScreenPoint({2, 3, 0});
    EXPECT_NEAR(b.x + b.width / 2, centre.x, 0.01f);
    EXPECT_NEAR(b.y + b.height / 2, centre.y, 0.01f);
    EXPECT_NEAR(b.width, 0.5f * 192, 0.01f);
    EXPECT_NEAR(b.height, 0.25f * 192, 0.01f);

    // Far off screen: culled, nothing sent to the backend.
    sr->transform()->SetPosition({50, 3, 0});
    Renderer::DrawFrame();
    EXPECT_TRUE(Null().draws().empty());
}

}  // namespace
