// What the headless scripts use: whether a button can be pressed now, pressing it as a
// tap would, and the list of showing panels.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiAutomation.h"
#include "UiFixture.h"

using namespace vex;

namespace {

// The scene has one object at each level that can stop a press: event system, canvas, panel with
// its group, and button. Tests reach them through the members, and SetUp rebuilds them for each
// test.
class AutomationTest : public vextest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = Canvas::Create("UICanvas");
        events = MakeEventSystem();
        panel = MakeRect("StorePanel", canvas->transform(), {540, 960}, {600, 600});
        group = panel->gameObject()->AddComponent<CanvasGroup>();
        // (300, 300) is the middle of the 600 x 600 panel, so the button sits at (540, 960) on the
        // canvas.
        button = MakeButton("BuyButton", panel->transform(), {300, 300}, {200, 100}, &clicks);
        Step();  // a button built this frame is pressable once its components have started
    }
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    RectTransform* panel = nullptr;
    CanvasGroup* group = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

// One way a button can be kept from being pressed.
struct Blocker {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Each is
    // handed the whole scene and changes the one object it needs.
    void (*apply)(Button*, CanvasGroup*, Canvas*, EventSystem*);
};

// Each row switches off a single thing, so a failing case points at one rule. The names also
// become test names, so they must be unique and made of letters, digits or underscores.
const Blocker kBlockers[] = {
    {"ButtonNotInteractable", [](Button* b, CanvasGroup*, Canvas*, EventSystem*) { b->SetInteractable(false); }},
    {"ButtonComponentOff", [](Button* b, CanvasGroup*, Canvas*, EventSystem*) { b->SetEnabled(false); }},
    {"ObjectInactive", [](Button* b, CanvasGroup*, Canvas*, EventSystem*) { b->gameObject()->SetActive(false); }},
    {"PanelInactive",
     [](Button* b, CanvasGroup*, Canvas*, EventSystem*) { b->transform()->parent()->gameObject()->SetActive(false); }},
    {"GroupNotInteractable", [](Button*, CanvasGroup* g, Canvas*, EventSystem*) { g->SetInteractable(false); }},
    {"GroupLetsTouchesThrough", [](Button*, CanvasGroup* g, Canvas*, EventSystem*) { g->SetBlocksRaycasts(false); }},
    {"RaycasterOff",
     [](Button*, CanvasGroup*, Canvas* c, EventSystem*) { c->GetComponent<GraphicRaycaster>()->SetEnabled(false); }},
    {"EventSystemOff", [](Button*, CanvasGroup*, Canvas*, EventSystem* e) { e->SetEnabled(false); }},
    {"NoHitArea", [](Button* b, CanvasGroup*, Canvas*, EventSystem*) { b->GetComponent<Image>()->SetRaycastTarget(false); }},
};

// GoogleTest finds this overload by the argument's type and prints the name in messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const Blocker& c, std::ostream* os) { *os << c.name; }

// AutomationTest is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Blocked : public AutomationTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(Blocked, CannotBePressedAndPressingDoesNothing) {
    // This must hold first: it shows that the refusals below come from the blocker and not from a
    // scene that never worked.
    ASSERT_TRUE(UiAutomation::CanPress(button->gameObject()));
    GetParam().apply(button, group, canvas, events);
    // No Step comes between the change and the question, so a blocker has to count at once,
    // without waiting for a frame.
    EXPECT_FALSE(UiAutomation::CanPress(button->gameObject()));
    EXPECT_FALSE(UiAutomation::Press(button->gameObject()));
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(Blockers, Blocked, ::testing::ValuesIn(kBlockers),
                         [](const ::testing::TestParamInfo<Blocker>& info) { return std::string(info.param.name); });

TEST_F(AutomationTest, PressRunsTheSameHandlersAsATap) {
    int tapped = 0;
    button->onClick.Connect([&] { ++tapped; });
    EXPECT_TRUE(UiAutomation::Press(button->gameObject()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tapped, 1);
    EXPECT_FALSE(button->isPressed()) << "down and up both happened";

    // A caption child with its own graphic reaches the button too, as a tap on it would.
    Image* caption = MakeImage("Caption", button->transform(), {100, 50}, {100, 40});
    button->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_TRUE(UiAutomation::CanPress(button->gameObject()));
    // With the button's own graphic already off, the caption was the last hit area left, so now
    // there is nothing to tap.
    caption->SetRaycastTarget(false);
    EXPECT_FALSE(UiAutomation::CanPress(button->gameObject()));

    EXPECT_FALSE(UiAutomation::CanPress(panel->gameObject())) << "not a button";
    EXPECT_FALSE(UiAutomation::CanPress(nullptr));
}

// An event system that is present but inactive blocks the press, while a scene that has none at
// all does not.
TEST_F(AutomationTest, ScenesWithoutAnEventSystemCanStillBePressed) {
    events->gameObject()->SetActive(false);
    EXPECT_FALSE(UiAutomation::CanPress(button->gameObject()));
    // The next line asks without a Step in between, so the object has to be gone immediately.
    DestroyImmediate(events->gameObject());
    EXPECT_TRUE(UiAutomation::CanPress(button->gameObject()));
}

TEST_F(AutomationTest, ActivePanelsListsTheShowingChildrenOfEachCanvasInDrawingOrder) {
    MakeRect("Mask", canvas->transform(), {540, 960}, {1080, 1920});
    RectTransform* hidden = MakeRect("SettingsPanel", canvas->transform(), {540, 960}, {100, 100});
    hidden->gameObject()->SetActive(false);
    Canvas* top = Canvas::Create("TutorialCanvas", 10);
    MakeRect("TutorialPopup", top->transform(), {540, 960}, {100, 100});
    // The canvases are created in the order UICanvas, TutorialCanvas, BattleCanvas but sort as -1,
    // default, 10, so a list in creation order would fail.
    Canvas* below = Canvas::Create("BattleCanvas", -1);
    MakeRect("TabButtons", below->transform(), {540, 100}, {1080, 200});

    std::vector<std::string> names;
    UiAutomation::ActivePanels(names);
    // BuyButton is missing because only direct children of a canvas count as panels, and
    // SettingsPanel because it is inactive.
    EXPECT_EQ(names, (std::vector<std::string>{"TabButtons", "StorePanel", "Mask", "TutorialPopup"}));

    top->gameObject()->SetActive(false);
    // The vector still holds the four names from the first call, so this also checks that
    // ActivePanels replaces the contents instead of appending.
    UiAutomation::ActivePanels(names);
    EXPECT_EQ(names, (std::vector<std::string>{"TabButtons", "StorePanel", "Mask"}));
}

}  // namespace
