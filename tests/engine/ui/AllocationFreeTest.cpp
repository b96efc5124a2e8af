// Once warmed up, a frame of the interface (routing a held, moving finger and drawing a
// panel of images, texts, buttons and a scroll list) does not touch the heap. Counted with the
// shared heap counter (every malloc in the sanitizer build).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "UiFixture.h"
#include "support/HeapCounter.h"


using namespace vex;

namespace {

// Each test builds its whole scene and runs the measured path a few times before it counts, so the
// growth of the first frames stays out of the number.
class UiAllocationTest : public vextest::UiTest {};

TEST_F(UiAllocationTest, ASteadyFrameRoutesAndDrawsWithoutAllocating) {
    Canvas* canvas = Canvas::Create("UICanvas");
    MakeEventSystem();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {540, 960}, {800, 1200});
    // An alpha below 1 gives the group a real effect on the graphics below it, so the measured
    // frame includes that work.
    panel->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
    for (int i = 0; i < 20; ++i) {
        Button* b = MakeButton("Button" + std::to_string(i), panel->transform(), {100.0f + 30 * i, 100}, {80, 40}, nullptr);
        RectTransform* caption = MakeRect("Caption", b->transform(), {40, 20}, {80, 40});
        Text* t = caption->gameObject()->AddComponent<Text>();
        // The captions differ from button to button (0, 125, up to 2375) and carry a colour tag,
        // so the frame draws marked-up text and not only plain strings.
        t->SetText("<color=#FFD700>" + std::to_string(i * 125) + "</color> coins");
        t->SetAlignment(TextAnchor::MiddleCenter);
        caption->gameObject()->AddComponent<Shadow>();
    }
    RectTransform* viewport = MakeRect("Viewport", panel->transform(), {400, 700}, {600, 600});
    viewport->gameObject()->AddComponent<Image>();
    viewport->gameObject()->AddComponent<RectMask2D>();
    ScrollRect* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create("Content", viewport->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // The content is 3000 high against a viewport of 600, which leaves the list plenty of room to
    // be dragged.
    content->SetSizeDelta({0, 3000});
    scroll->SetContent(content);
    for (int i = 0; i < 30; ++i) {
        Image* item = MakeImage("Item", content->transform(), {300, -50.0f - 100 * i}, {560, 90});
        item->SetType(Image::Type::Filled);
        item->SetFillMethod(Image::FillMethod::Radial360);
        item->SetFillAmount(0.6f);
    }

    // A finger goes down in the list and keeps moving: routing, dragging and drawing.
    Input::InjectTouch(0, Screen({540, 900}), true);
    // The finger alternates between y 870 (even i) and 930 (odd i) and is never lifted, so the
    // drag goes on. Both points lie in the viewport, which is centred on (540, 1060) and spans y
    // 760 to 1360.
    auto frame = [&](int i) {
        Input::InjectTouch(0, Screen({540, 900.0f + (i % 2 ? 30.0f : -30.0f)}), true);
        UiSystem::ProcessInput();
        Null().BeginFrame(Color::Black());
        UiRenderer::Draw(Null());
    };
    for (int i = 0; i < 20; ++i) frame(i);  // warm-up: caches, pools and buffers grow

    // The warm-up ends on i = 19 with the finger at 930 and the count starts on i = 0 at 870, so
    // the finger moves in every counted frame, the first one included.
    EXPECT_EQ(vextest::CountAllocations([&] {
                  for (int i = 0; i < 50; ++i) frame(i);
              }),
              0);
    // A count of 0 would mean little if the frames had done nothing, so these two checks prove
    // that the list was being dragged and that something was drawn.
    EXPECT_TRUE(scroll->dragging());
    EXPECT_FALSE(Null().draws().empty());
}

TEST_F(UiAllocationTest, AskingWhetherButtonsCanBePressedDoesNotAllocate) {
    Canvas* canvas = Canvas::Create("UICanvas");
    MakeEventSystem();
    RectTransform* panel = MakeRect("StorePanel", canvas->transform(), {540, 960}, {800, 1200});
    Button* ready = MakeButton("BuyButton", panel->transform(), {200, 200}, {200, 100}, nullptr);
    // It has the same place and size as OverButton, a later sibling, which therefore takes the
    // hit.
    Button* covered = MakeButton("UnderButton", panel->transform(), {500, 200}, {200, 100}, nullptr);
    MakeButton("OverButton", panel->transform(), {500, 200}, {200, 100}, nullptr);  // drawn on top
    Button* disabled = MakeButton("ClosedButton", panel->transform(), {200, 600}, {200, 100}, nullptr);
    disabled->SetInteractable(false);
    Button* offScreen = MakeButton("FarButton", panel->transform(), {-900, 200}, {200, 100}, nullptr);
    Step();  // the buttons' components start

    // The order matters: the checks below expect index 0 to be pressable and the other three not.
    const Button* buttons[] = {ready, covered, disabled, offScreen};
    bool pressable[4] = {};
    for (const Button* b : buttons) UiAutomation::CanPress(b->gameObject());  // warm-up: the raycast's buffers grow
    long n = vextest::CountAllocations([&] {
        for (int round = 0; round < 20; ++round)
            for (int i = 0; i < 4; ++i) pressable[i] = UiAutomation::CanPress(buttons[i]->gameObject());
    });
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(pressable[0]);
    // Inspect is called outside the counted block, so putting the reason into words is not held to
    // the limit of 0.
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(pressable[i]) << i;
        EXPECT_FALSE(UiAutomation::Inspect(buttons[i]->gameObject()).why.empty()) << "the reason is still told";
    }
}

}  // namespace
