// A scripted press is a tap at the button's visible centre: whatever a finger there would
// reach decides. Each case builds one way the centre can be covered, clipped, off the
// screen or still being wired, and checks the verdict, the reason's wording, and that a
// real tap at the same spot agrees.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiAutomation.h"
#include "UiFixture.h"

using namespace vex;

namespace {

using V = UiAutomation::Verdict;

// The fixture's builders, for the arrangements below.
struct Kit : vextest::UiTest {
    using UiTest::MakeButton;
    using UiTest::MakeImage;
    using UiTest::MakeRect;
};

class PressHitTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = Canvas::Create("UICanvas");
        MakeEventSystem();
        panel = MakeRect("Panel", canvas->transform(), {540, 960}, {800, 800});
        // The button's centre is at canvas (540, 960): the middle of the screen.
        button = MakeButton("PlayButton", panel->transform(), {400, 400}, {200, 100}, &clicks);
    }
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// One arrangement around the button, and what a press there must find.
struct Arrangement {
    const char* name;
    void (*build)(Button* b, Transform* canvas, int* otherClicks);
    V verdict;
    const char* why;  // a part of the reason; "" when ready
};

const Arrangement kArrangements[] = {
    {"Alone", [](Button*, Transform*, int*) {}, V::Ready, ""},
    {"PopupDrawnOverIt",
     [](Button*, Transform* c, int*) { Kit::MakeImage("Popup", c, {540, 960}, {1080, 600}); },
     V::Covered, "covered by 'UICanvas/Popup'"},
    {"OverlayLayerAbove",
     [](Button*, Transform*, int*) {
         Canvas* top = Canvas::Create("Overlay", 50);
         Kit::MakeImage("Backdrop", top->transform(), {540, 960}, {1080, 1920});
     },
     V::Covered, "covered by 'Overlay/Backdrop'"},
    {"PictureOverItThatTakesNoTouches",
     [](Button*, Transform* c, int*) {
         Kit::MakeImage("Glow", c, {540, 960}, {400, 400})->SetRaycastTarget(false);
     },
     V::Ready, ""},
    {"PanelOverItThatLetsTouchesThrough",
     [](Button*, Transform* c, int*) {
         Image* fade = Kit::MakeImage("Fade", c, {540, 960}, {1080, 1920});
         fade->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
     },
     V::Ready, ""},
    {"OtherButtonOverlappingTheCentre",
     [](Button*, Transform* c, int* other) { Kit::MakeButton("Sell", c, {600, 960}, {200, 100}, other); },
     V::Covered, "covered by 'UICanvas/Sell'"},
    {"OwnCaptionOverTheCentre",
     [](Button* b, Transform*, int*) { Kit::MakeImage("Caption", b->transform(), {100, 50}, {150, 60}); },
     V::Ready, ""},
    {"OwnLockWithItsOwnButton",
     [](Button* b, Transform*, int* other) {
         Button* lock = Kit::MakeButton("Lock", b->transform(), {100, 50}, {200, 100}, other);
         lock->SetInteractable(false);
         Kit::MakeImage("Padlock", lock->transform(), {100, 50}, {60, 60});
     },
     V::Covered, "covered by 'UICanvas/Panel/PlayButton/Lock/Padlock' (a tap there goes to 'UICanvas/Panel/PlayButton/Lock')"},
    {"ScrolledOutOfItsWindow",
     [](Button* b, Transform* c, int*) {
         RectTransform* window = Kit::MakeRect("Viewport", c, {540, 1300}, {600, 300});
         window->gameObject()->AddComponent<RectMask2D>();
         b->transform()->SetParent(window->transform(), false);
         RectTransform::Of(b->gameObject())->SetAnchoredPosition({300, -60});  // just below the window
     },
     V::Clipped, "outside the mask of 'UICanvas/Viewport'"},
    {"HalfInItsWindowWithTheCentreInside",
     [](Button* b, Transform* c, int*) {
         RectTransform* window = Kit::MakeRect("Viewport", c, {540, 1300}, {600, 300});
         window->gameObject()->AddComponent<RectMask2D>();
         b->transform()->SetParent(window->transform(), false);
         RectTransform::Of(b->gameObject())->SetAnchoredPosition({300, 20});  // 30 units hang below
     },
     V::Ready, ""},
    {"InsideTheInnerWindowButOutsideTheOuter",
     [](Button* b, Transform* c, int*) {
         RectTransform* outer = Kit::MakeRect("Outer", c, {540, 960}, {300, 300});
         outer->gameObject()->AddComponent<RectMask2D>();
         RectTransform* inner = Kit::MakeRect("Inner", outer->transform(), {150, 400}, {300, 600});
         inner->gameObject()->AddComponent<RectMask2D>();
         b->transform()->SetParent(inner->transform(), false);
         RectTransform::Of(b->gameObject())->SetAnchoredPosition({150, 500});  // canvas y 1410: inside Inner, above Outer
     },
     V::Clipped, "outside the mask of 'UICanvas/Outer'"},
    {"PushedOffTheRightEdge",
     [](Button* b, Transform*, int*) { RectTransform::Of(b->gameObject())->SetAnchoredPosition({1000, 400}); },
     V::OffScreen, "off screen: its centre (1140, 960)"},
    {"AboveTheTopEdge",
     [](Button* b, Transform*, int*) { RectTransform::Of(b->gameObject())->SetAnchoredPosition({400, 1400}); },
     V::OffScreen, "off screen"},
};

void PrintTo(const Arrangement& a, std::ostream* os) { *os << a.name; }

class Arranged : public PressHitTest, public ::testing::WithParamInterface<Arrangement> {};

TEST_P(Arranged, ThePressSeesWhatAFingerAtTheCentreWouldReach) {
    int otherClicks = 0;
    GetParam().build(button, canvas->transform(), &otherClicks);
    Step();  // everything built has started

    const UiAutomation::Check check = UiAutomation::Inspect(button->gameObject());
    EXPECT_EQ(check.verdict, GetParam().verdict) << check.why;
    EXPECT_NE(check.why.find(GetParam().why), std::string::npos) << check.why;
    EXPECT_EQ(check.why.empty(), GetParam().verdict == V::Ready) << check.why;

    // A real finger on the same spot agrees with the verdict.
    if (GetParam().verdict != V::OffScreen) {
        vex::Input::Tap(check.point);
        Step(2);
        EXPECT_EQ(clicks, GetParam().verdict == V::Ready ? 1 : 0) << "a tap at " << check.point.x << ", " << check.point.y;
    }
    // And a scripted press does exactly what that tap did, or nothing at all.
    clicks = 0;
    otherClicks = 0;
    EXPECT_EQ(UiAutomation::Press(button->gameObject()), GetParam().verdict == V::Ready);
    EXPECT_EQ(clicks, GetParam().verdict == V::Ready ? 1 : 0);
    EXPECT_EQ(otherClicks, 0) << "a refused press touches nothing else either";
}

INSTANTIATE_TEST_SUITE_P(Arrangements, Arranged, ::testing::ValuesIn(kArrangements),
                         [](const ::testing::TestParamInfo<Arrangement>& info) { return std::string(info.param.name); });

TEST_F(PressHitTest, TheCentreIsWhereTheRectangleShowsNotWhereItsPivotIs) {
    // A pivot at the corner and a scale: the centre a finger aims at is the drawn middle.
    RectTransform* rt = RectTransform::Of(button->gameObject());
    rt->SetPivot({0, 0});
    rt->transform()->SetLocalScale({2, 2, 1});
    Step();
    const UiAutomation::Check check = UiAutomation::Inspect(button->gameObject());
    Vector2 q[4];
    rt->GetScreenCorners(q);
    EXPECT_FLOAT_EQ(check.point.x, (q[0].x + q[2].x) / 2);
    EXPECT_FLOAT_EQ(check.point.y, (q[0].y + q[2].y) / 2);
    EXPECT_TRUE(check.ready()) << check.why;
}

TEST_F(PressHitTest, AButtonSwitchedOnThisFrameWaitsUntilItHasStarted) {
    Step();
    ASSERT_TRUE(UiAutomation::CanPress(button->gameObject()));
    // A panel built (or switched on for the first time) this frame: its handlers are wired in Start.
    RectTransform* popup = MakeRect("Popup", canvas->transform(), {540, 400}, {600, 300});
    int ok = 0;
    Button* okButton = MakeButton("OkayButton", popup->transform(), {300, 150}, {200, 100}, &ok);
    const UiAutomation::Check early = UiAutomation::Inspect(okButton->gameObject());
    EXPECT_EQ(early.verdict, V::NotStarted);
    EXPECT_NE(early.why.find("not started"), std::string::npos) << early.why;
    EXPECT_FALSE(UiAutomation::Press(okButton->gameObject()));
    EXPECT_EQ(ok, 0);

    Step();
    EXPECT_TRUE(UiAutomation::Press(okButton->gameObject()));
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(UiAutomation::CanPress(button->gameObject())) << "the older button was never held back";
}

TEST_F(PressHitTest, ACoverThatGoesAwayFreesTheButton) {
    Image* cover = MakeImage("Cover", canvas->transform(), {540, 960}, {300, 300});
    Step();
    EXPECT_EQ(UiAutomation::Inspect(button->gameObject()).verdict, V::Covered);
    cover->gameObject()->SetActive(false);
    EXPECT_TRUE(UiAutomation::CanPress(button->gameObject()));
    EXPECT_TRUE(UiAutomation::Press(button->gameObject()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressHitTest, PathsNameTheObjectFromTheRoot) {
    EXPECT_EQ(UiAutomation::PathOf(button->gameObject()), "UICanvas/Panel/PlayButton");
    EXPECT_EQ(UiAutomation::PathOf(canvas->gameObject()), "UICanvas");
    EXPECT_EQ(UiAutomation::PathOf(nullptr), "");
}

}  // namespace

namespace {

// A catcher over the whole screen, pressed by a tap beside the menu that lies over its middle.
class PressAnywhereTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = Canvas::Create("UICanvas");
        MakeEventSystem();
        catcher = MakeButton("Catcher", canvas->transform(), {540, 960}, {1080, 1920}, &catcherClicks);
        menu = MakeButton("Menu", canvas->transform(), {540, 960}, {600, 400}, &menuClicks);
        Step();
    }
    Canvas* canvas = nullptr;
    Button* catcher = nullptr;
    Button* menu = nullptr;
    int catcherClicks = 0, menuClicks = 0;
};

TEST_F(PressAnywhereTest, ACatcherCoveredAtItsCentreIsTappedBesideWhatCoversIt) {
    EXPECT_EQ(UiAutomation::Inspect(catcher->gameObject()).verdict, V::Covered);
    const UiAutomation::Check c = UiAutomation::InspectAnywhere(catcher->gameObject());
    ASSERT_TRUE(c.ready()) << c.why;
    // The point is on the screen and outside the menu (screen 240..840 x 760..1160).
    EXPECT_TRUE(c.point.x < 240 || c.point.x > 840 || c.point.y < 760 || c.point.y > 1160)
        << c.point.x << ", " << c.point.y;
    ASSERT_TRUE(UiAutomation::PressAnywhere(catcher->gameObject()));
    EXPECT_EQ(catcherClicks, 1);
    EXPECT_EQ(menuClicks, 0);
    // A button that is not covered is pressed at its centre, as by Press.
    EXPECT_EQ(UiAutomation::InspectAnywhere(menu->gameObject()).point.x, 540);
}

TEST_F(PressAnywhereTest, ACatcherCoveredEverywhereOrSwitchedOffCannotBePressed) {
    MakeImage("Sheet", canvas->transform(), {540, 960}, {1080, 1920});
    Step();
    EXPECT_EQ(UiAutomation::InspectAnywhere(catcher->gameObject()).verdict, V::Covered);
    EXPECT_FALSE(UiAutomation::PressAnywhere(catcher->gameObject()));
    catcher->SetInteractable(false);
    EXPECT_EQ(UiAutomation::InspectAnywhere(catcher->gameObject()).verdict, V::Unavailable);
    EXPECT_EQ(catcherClicks, 0);
}

}  // namespace
