// How touches reach the interface and the world: the top-most target wins, groups that let
// touches through, buttons that cannot be pressed, the pointer-over-interface test, world
// colliders under a touch that missed the interface, and scroll views.
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/WorldClickable.h"
#include "UiFixture.h"

using namespace vex;

namespace {

class RoutingTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = Canvas::Create("UICanvas");
        events = MakeEventSystem();
    }
    Transform* root() const { return canvas->transform(); }

    // A main camera at the origin: 1920 px show 10 world units, so 192 px per unit and the
    // screen centre (540, 960) is the world origin.
    static void MakeCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 0, -10});
        go->AddComponent<Camera>()->SetOrthographicSize(5);
    }
    struct Pickup {
        WorldClickable* clickable;
        int downs = 0, clicks = 0;
    };
    // A touchable world object at `at` (world units) counting its touches.
    static void MakePickup(Pickup& p, const char* name, Vector2 at, float radius = 0.3f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<CircleCollider2D>(radius);
        p.clickable = go->AddComponent<WorldClickable>();
        p.clickable->onPointerDown.Connect([&p] { ++p.downs; });
        p.clickable->onClick.Connect([&p] { ++p.clicks; });
    }
    static Vector2 WorldToScreen(Vector2 w) { return {540 + w.x * 192, 960 - w.y * 192}; }

    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

TEST_F(RoutingTest, TheTopMostTargetTakesTheTap) {
    int under = 0, over = 0;
    MakeButton("Under", root(), {500, 960}, {200, 200}, &under);
    MakeButton("Over", root(), {600, 960}, {200, 200}, &over);  // later sibling: drawn and hit on top

    TapAt({550, 960});  // where both overlap
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    TapAt({420, 960});  // only the one below
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(RoutingTest, APlainImageOnTopBlocksUntilItStopsBeingARaycastTarget) {
    int clicks = 0;
    MakeButton("Button", root(), {540, 960}, {200, 200}, &clicks);
    Image* mask = MakeImage("Mask", root(), {540, 960}, {1080, 1920}, Color{0, 0, 0, 0});

    TapAt({540, 960});
    EXPECT_EQ(clicks, 0) << "a transparent full-screen mask still catches touches";

    mask->SetRaycastTarget(false);
    TapAt({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, ACanvasGroupThatDoesNotBlockRaycastsLetsTheTouchThrough) {
    int under = 0, over = 0;
    MakeButton("Under", root(), {540, 960}, {200, 200}, &under);
    RectTransform* panel = MakeRect("Panel", root(), {540, 960}, {400, 400});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    MakeButton("Over", panel->transform(), {200, 200}, {200, 200}, &over);

    group->SetBlocksRaycasts(false);
    TapAt({540, 960});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 0);

    // Fading a group to nothing does not make it passable; only the flag does.
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0);
    TapAt({540, 960});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
}

TEST_F(RoutingTest, AHigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
    int low = 0, high = 0;
    Canvas* top = Canvas::Create("Popup", 5);
    Canvas* bottom = Canvas::Create("Battle", 0);
    MakeButton("High", top->transform(), {540, 960}, {200, 200}, &high);
    MakeButton("Low", bottom->transform(), {540, 960}, {200, 200}, &low);

    TapAt({540, 960});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    top->SetSortingOrder(-1);
    TapAt({540, 960});
    EXPECT_EQ(low, 1);
}

TEST_F(RoutingTest, AButtonThatCannotBePressedIgnoresTheClickAndStillCatchesTheTouch) {
    int under = 0, clicks = 0;
    MakeButton("Under", root(), {540, 960}, {300, 300}, &under);
    RectTransform* panel = MakeRect("Panel", root(), {540, 960}, {300, 300});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Button* b = MakeButton("Buy", panel->transform(), {150, 150}, {200, 200}, &clicks);

    b->SetInteractable(false);
    TapAt({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(under, 0) << "the disabled button's image still takes the touch";

    b->SetInteractable(true);
    group->SetInteractable(false);
    TapAt({540, 960});
    EXPECT_EQ(clicks, 0) << "a group that is not interactable disables the buttons below it";

    group->SetInteractable(true);
    TapAt({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, AClickNeedsTheReleaseOverTheSameButton) {
    int clicks = 0;
    Button* b = MakeButton("Button", root(), {540, 960}, {200, 200}, &clicks);
    Input::InjectTouch(0, Screen({540, 960}), true);
    Step();
    EXPECT_TRUE(b->isPressed());
    Input::InjectTouch(0, Screen({900, 960}), true);  // slid off
    Step();
    Input::InjectTouch(0, Screen({900, 960}), false);
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->isPressed());

    Input::InjectTouch(0, Screen({540, 960}), true);
    Step();
    Input::InjectTouch(0, Screen({900, 960}), true);
    Step();
    Input::InjectTouch(0, Screen({560, 960}), true);  // and back on
    Step();
    Input::InjectTouch(0, Screen({560, 960}), false);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, PointerOverInterfaceFollowsTheFingerOverRaycastTargets) {
    MakeImage("Panel", root(), {540, 960}, {200, 200});
    Image* decoration = MakeImage("Decoration", root(), {540, 400}, {200, 200});
    decoration->SetRaycastTarget(false);

    Input::InjectTouch(0, Screen({540, 960}), true);
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1)) << "no second finger";

    Input::InjectTouch(0, Screen({540, 400}), true);  // onto the decoration
    Step();
    EXPECT_FALSE(events->IsPointerOverGameObject(0));

    Input::InjectTouch(0, Screen({540, 960}), true);
    Step();
    Input::InjectTouch(0, Screen({540, 960}), false);
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(0)) << "the release frame still sees the panel";
    Step();
    EXPECT_FALSE(events->IsPointerOverGameObject(0)) << "no finger, nothing under it";

    Input::InjectTouch(3, Screen({540, 960}), true);
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
}

TEST_F(RoutingTest, ATouchMissingTheInterfaceReachesTheWorldColliderOnce) {
    MakeCamera();
    Pickup coin;
    MakePickup(coin, "Coin", {1, 1});
    int clicks = 0;
    MakeButton("Button", root(), {540, 300}, {200, 200}, &clicks);

    Input::Tap(WorldToScreen({1.1f, 0.9f}));
    Step(4);
    EXPECT_EQ(coin.downs, 1);
    EXPECT_EQ(coin.clicks, 1);
    EXPECT_FALSE(events->IsPointerOverGameObject(0));

    Input::Tap(WorldToScreen({-1, -1}));  // empty ground
    Step(2);
    TapAt({540, 300});  // the interface
    EXPECT_EQ(coin.downs, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RoutingTest, TheInterfaceShieldsTheWorldUntilItsRaycasterIsOff) {
    MakeCamera();
    Pickup coin;
    MakePickup(coin, "Coin", {0, 0});
    int clicks = 0;
    MakeButton("Button", root(), {540, 960}, {200, 200}, &clicks);

    TapAt({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(coin.downs, 0);

    canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    TapAt({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(coin.downs, 1);
}

TEST_F(RoutingTest, AmongOverlappingCollidersTheNewestTouchableOneIsTouched) {
    MakeCamera();
    Pickup older, newer;
    MakePickup(older, "Older", {0, 0});
    MakePickup(newer, "Newer", {0.1f, 0});
    // The battlefield background, enabled last, has no touch handler and hides nothing.
    GameObject* bg = GameObject::Create("BGCollider");
    bg->AddComponent<CircleCollider2D>(5.0f);

    Input::Tap(WorldToScreen({0.05f, 0}));
    Step(2);
    EXPECT_EQ(newer.downs, 1);
    EXPECT_EQ(older.downs, 0);
}

TEST_F(RoutingTest, WithTheEventSystemSwitchedOffNothingIsRouted) {
    MakeCamera();
    Pickup coin;
    MakePickup(coin, "Coin", {0, 2});
    int clicks = 0;
    MakeButton("Button", root(), {540, 960}, {200, 200}, &clicks);

    events->SetEnabled(false);
    TapAt({540, 960});
    Input::Tap(WorldToScreen({0, 2}));
    Step(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(coin.downs, 0);
    EXPECT_EQ(EventSystem::current(), nullptr);

    events->SetEnabled(true);
    TapAt({540, 960});
    EXPECT_EQ(clicks, 1);
}

class ScrollTest : public RoutingTest {
protected:
    void SetUp() override {
        RoutingTest::SetUp();
        // A 400 x 400 viewport in the middle of the screen, a 1000-unit list hanging from its top.
        viewport = MakeRect("Viewport", root(), {540, 960}, {400, 400});
        viewport->gameObject()->AddComponent<Image>();
        viewport->gameObject()->AddComponent<RectMask2D>();
        scroll = viewport->gameObject()->AddComponent<ScrollRect>();
        content = RectTransform::Create("Content", viewport->transform());
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        // The first item fills the list's top 200 units.
        RectTransform* item = RectTransform::Create("Item", content->transform());
        item->SetAnchors({0, 1}, {1, 1});
        item->SetPivot({0.5f, 1});
        item->SetSizeDelta({0, 200});
        item->SetAnchoredPosition({0, 0});
        item->gameObject()->AddComponent<Image>();
        item->gameObject()->AddComponent<Button>()->onClick.Connect([this] { ++itemClicks; });
    }
    // Drags finger 0 from one canvas point to another in `steps` moves.
    static void Drag(Vector2 from, Vector2 to, int steps = 4) {
        Input::InjectTouch(0, Screen(from), true);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectTouch(0, Screen(Vector2::Lerp(from, to, static_cast<float>(i) / steps)), true);
            Step();
        }
        Input::InjectTouch(0, Screen(to), false);
        Step();
    }
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    int itemClicks = 0;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndTheButtonUnderTheFingerIsNotClicked) {
    const Vector2 onItem{540, 1100};  // inside the viewport's top 200 units
    Drag(onItem, onItem + Vector2{30, 120});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 120) << "vertical only, unit for unit";
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    EXPECT_EQ(itemClicks, 0);
    EXPECT_FALSE(scroll->dragging());

    TapAt({540, 1120});  // the part of the item still inside the viewport
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(ScrollTest, TheContentIsClampedToTheViewport) {
    Drag({540, 900}, {540, 600});  // pulling the list down past its top
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

    Drag({540, 800}, {540, 1150});
    Drag({540, 800}, {540, 1150});  // 700 up in all; the list can move 1000 - 400
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
}

TEST_F(ScrollTest, ContentScrolledOutOfTheViewportCannotBeTouched) {
    content->SetAnchoredPosition({0, 300});  // the first item now lies above the viewport
    TapAt({540, 1300});                       // where it is, outside the mask
    EXPECT_EQ(itemClicks, 0);
}

// The wheel turned with the pointer at a canvas point, shown on the next frame.
void Wheel(Vector2 canvasPoint, float notches) {
    Input::FeedMouse(canvasPoint.x, 1920 - canvasPoint.y, false);
    Input::FeedScroll(notches);
    vex::App::Get().Frame(1.0f / 60.0f, false);
}

TEST_F(ScrollTest, TheWheelOverTheListScrollsItNotchByNotchWithinItsEnds) {
    // Toward the player: further down the list; away: back toward its top.
    struct Case {
        float notches;
        float expectedY;
    };
    const Case cases[] = {{-1, 160}, {-2, 480}, {-1, 600}, {-3, 600}, {1, 440}, {0.5f, 360}, {10, 0}};
    for (const Case& c : cases) {
        Wheel({540, 1000}, c.notches);
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.expectedY) << "after " << c.notches << " notches";
        EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);
    }
    EXPECT_EQ(itemClicks, 0) << "a wheel turn is no tap";
}

TEST_F(ScrollTest, TheWheelElsewhereOrOnlyOnceLeavesTheListAlone) {
    Wheel({100, 100}, -2);  // outside the viewport
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    Wheel({540, 1000}, -1);
    Step(3);  // the turn counts on one frame only
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 160);
    // A panel over the list takes the turn: nothing under it scrolls.
    MakeImage("Cover", root(), {540, 1000}, {300, 300});
    Wheel({540, 1000}, -1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 160);
}

TEST_F(RoutingTest, TheHoveringMouseIsOverTheInterfaceWithoutAPress) {
    MakeImage("Panel", root(), {540, 960}, {200, 200});
    Input::FeedMouse(540, 960, false);
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject());
    EXPECT_FALSE(events->IsPointerOverGameObject(0)) << "no finger is down";
    Input::FeedMouse(10, 10, false);
    Step();
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

}  // namespace
