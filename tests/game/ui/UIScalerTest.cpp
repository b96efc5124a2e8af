// The view on narrow phones: a 9:16 screen is left as built; narrower ones get the larger
// camera, the shrunken interface objects and the corner elements moved up.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIScaler.h"
#include "support/EngineFixture.h"

namespace vexgame::test {
namespace {

// Each test builds the same small scene at a chosen screen size, steps frames through the
// fixture's loop, and compares the camera, one scaled object and three corner elements with the
// values set in Build.
class UIScalerTest : public vextest::EngineTest {
protected:
    // Build and the resizes leave the renderer at a test's own size, so 1080 by 1920 is set again
    // to keep that size out of the next test.
    void TearDown() override {
        EngineTest::TearDown();
        vex::Renderer::InitNull(1080, 1920);
    }
    // Borrowed pointers to the parts the tests check; the struct frees nothing.
    struct Scene {
        vex::Camera* camera;
        vex::Transform* shrunk;
        vex::RectTransform *topLeft, *settings, *x2;
    };
    static vex::RectTransform* Corner(const char* name, vex::Vector2 at) {
        vex::RectTransform* rt = vex::RectTransform::Create(name, nullptr);
        rt->SetAnchoredPosition(at);
        return rt;
    }
    // Sets the screen size before any object exists. The construction scope stays open until the
    // return, so the scaler's fields are all filled by the time it closes.
    static Scene Build(int width, int height) {
        vex::Renderer::InitNull(width, height);
        Scene s{};
        vex::ConstructionScope scope;
        vex::GameObject* go = vex::GameObject::Create("Main Camera");
        s.camera = go->AddComponent<vex::Camera>();
        s.camera->SetOrthographicSize(6.0f);
        s.shrunk = vex::GameObject::Create("Counters")->transform();
        // Unequal x and y show that the scale is multiplied, not overwritten: times 0.87 they
        // become 0.87 and 1.74.
        s.shrunk->SetLocalScale({1, 2, 1});
        s.topLeft = Corner("TopLeft", {195, -85});
        s.settings = Corner("Settings", {-92, -104});
        s.x2 = Corner("X2", {-105, -110});
        UIScaler* scaler = go->AddComponent<UIScaler>();
        scaler->uiObjects = {s.shrunk};
        scaler->topLeft = s.topLeft;
        scaler->settings = s.settings;
        scaler->x2 = s.x2;
        return s;
    }
};

TEST_F(UIScalerTest, ANineBySixteenScreenIsLeftAlone) {
    Scene s = Build(1080, 1920);
    Step();
    EXPECT_FLOAT_EQ(s.camera->orthographicSize(), 6.0f);
    EXPECT_FLOAT_EQ(s.shrunk->localScale().y, 2.0f);
    EXPECT_FLOAT_EQ(s.topLeft->anchoredPosition().y, -85.0f);
    EXPECT_FLOAT_EQ(s.settings->anchoredPosition().y, -104.0f);
    EXPECT_FLOAT_EQ(s.x2->anchoredPosition().y, -110.0f);
}

TEST_F(UIScalerTest, ATallScreenGetsTheLargerCameraAndTheShrunkenInterface) {
    struct Case {
        int width, height;
    };
    // Width over height is about 0.46 and 0.45 here, both below the 0.5625 of 9:16.
    for (const Case c : {Case{1080, 2340}, Case{720, 1600}}) {  // 9:19.5 and 9:20
        SCOPED_TRACE(c.height);
        // SetUp runs once per test, not per case, so the previous case's scene has to be cleared
        // by hand.
        vextest::ResetEngine();
        Scene s = Build(c.width, c.height);
        Step();
        EXPECT_FLOAT_EQ(s.camera->orthographicSize(), 8.7f);
        EXPECT_FLOAT_EQ(s.shrunk->localScale().x, 0.87f);
        EXPECT_FLOAT_EQ(s.shrunk->localScale().y, 1.74f);
        // Only y changes: the corners rise by 55, 64 and 70 units, and x keeps its built value.
        EXPECT_EQ(s.topLeft->anchoredPosition(), (vex::Vector2{195, -30}));
        EXPECT_EQ(s.settings->anchoredPosition(), (vex::Vector2{-92, -40}));
        EXPECT_EQ(s.x2->anchoredPosition(), (vex::Vector2{-105, -40}));
        // Ten more frames at the same size must not shrink the object again; a second pass would
        // give about 0.757.
        Step(10);
        EXPECT_FLOAT_EQ(s.shrunk->localScale().x, 0.87f) << "once while the shape stays";
    }
}

// Starts at exactly 9:16, then alternates between 500 by 1100 (about 0.45) and 600 by 1000 (0.6).
// The second round shows that switching back leaves nothing behind that spoils the next switch.
TEST_F(UIScalerTest, AWindowResizedAcrossThePhoneShapeSwitchesTheViewBothWays) {
    Scene s = Build(540, 960);
    Step();
    ASSERT_FLOAT_EQ(s.camera->orthographicSize(), 6.0f);
    // Narrower than 9:16: the tall phone's view; wider again: the view as built; twice over.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The cast is unchecked and relies on Build having set up the null renderer.
        static_cast<vex::NullRenderBackend*>(vex::Renderer::backend())->Resize(500, 1100);
        Step(2);
        EXPECT_FLOAT_EQ(s.camera->orthographicSize(), 8.7f);
        EXPECT_FLOAT_EQ(s.shrunk->localScale().x, 0.87f);
        EXPECT_EQ(s.settings->anchoredPosition(), (vex::Vector2{-92, -40}));
        static_cast<vex::NullRenderBackend*>(vex::Renderer::backend())->Resize(600, 1000);
        Step(2);
        EXPECT_FLOAT_EQ(s.camera->orthographicSize(), 6.0f);
        // The tolerance allows for float rounding when the shrink is undone.
        EXPECT_NEAR(s.shrunk->localScale().x, 1.0f, 1e-5f);
        EXPECT_NEAR(s.shrunk->localScale().y, 2.0f, 1e-5f);
        EXPECT_EQ(s.topLeft->anchoredPosition(), (vex::Vector2{195, -85}));
        EXPECT_EQ(s.settings->anchoredPosition(), (vex::Vector2{-92, -104}));
        EXPECT_EQ(s.x2->anchoredPosition(), (vex::Vector2{-105, -110}));
    }
}

}  // namespace
}  // namespace vexgame::test
