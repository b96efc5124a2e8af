// Touch phases over frames: taps, mouse presses and releases that arrive between two
// frames, moves, cancels and several fingers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"

using namespace vex;

namespace {

// Feeds synthetic touches and mouse samples into Input and checks which phase each finger shows
// frame by frame. A test feeds samples, steps with BeginFrame and then reads the result, so the
// order of those three matters. Input is static state shared by the whole process, which is why
// the fixture resets it before and after a test. Finger 0 doubles as mouse button 0, so some
// checks read the same touch through both interfaces.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // What finger 0 shows on one frame: "-" when it is not on the screen.
    static std::string Frame0() {
        // Each call steps the input by one frame, so calling this twice in a row reports two
        // successive frames.
        Input::BeginFrame();
        Touch t;
        if (!Input::TryGetTouchById(0, t)) return "-";
        // Indexed by the numeric value of the phase, so the order here must follow TouchPhase,
        // starting from 0.
        static const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        return kNames[static_cast<int>(t.phase)];
    }
    static std::vector<std::string> Frames(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(Frame0());
        return out;
    }
};

using Phases = std::vector<std::string>;

TEST_F(InputTest, ATapIsDownOnOneFrameAndUpOnTheNext) {
    Input::Tap({100, 200});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, (Vector2{100, 200}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // One Tap queues both the press and the release, yet they show on separate frames. On the
    // release frame the touch is still listed, while GetMouseButton is already false.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 200, 0})) << "the pointer stays where it was lifted";
}

TEST_F(InputTest, MousePressMoveAndReleaseGiveEachPhaseInTurn) {
    Input::FeedMouse(10, 10, false);  // hovering only
    EXPECT_EQ(Frame0(), "-");
    EXPECT_EQ(Input::mousePosition(), (Vector3{10, 10, 0}));

    Input::FeedMouse(10, 10, true);
    EXPECT_EQ(Frame0(), "Began");
    EXPECT_EQ(Frame0(), "Stationary");
    Input::FeedMouse(14, 13, true);
    // The delta runs from the position of the previous frame, (10,10), to the last sample,
    // (20,18), giving (10,8) and not the (6,5) of the second move alone.
    Input::FeedMouse(20, 18, true);  // two moves in one frame add up
    EXPECT_EQ(Frame0(), "Moved");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 8}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{20, 18}));
    EXPECT_EQ(Frame0(), "Stationary");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
    Input::FeedMouse(20, 18, false);
    EXPECT_EQ(Frames(2), (Phases{"Ended", "-"}));
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreNotLost) {
    Input::FeedMouse(5, 5, true);
    Input::FeedMouse(5, 5, false);
    // The second press waits until the first touch has shown Ended, so four samples take four
    // frames and the fifth is empty.
    Input::FeedMouse(6, 6, true);
    Input::FeedMouse(6, 6, false);
    EXPECT_EQ(Frames(5), (Phases{"Began", "Ended", "Began", "Ended", "-"}));
}

TEST_F(InputTest, ACanceledTouchEndsWithCanceled) {
    Input::InjectTouch(0, {1, 1}, true);
    EXPECT_EQ(Frame0(), "Began");
    Input::CancelTouch(0);
    EXPECT_EQ(Frames(2), (Phases{"Canceled", "-"}));
    Input::CancelTouch(0);  // nothing on the screen: nothing to cancel
    EXPECT_EQ(Frame0(), "-");
}

TEST_F(InputTest, FingersAreListedInIdOrderAndAdvanceOnTheirOwn) {
    Input::InjectTouch(2, {200, 0}, true);
    Input::BeginFrame();
    Input::InjectTouch(1, {100, 0}, true);
    Input::InjectTouch(2, {210, 0}, true);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    // GetTouch takes a place in the list, not a finger id: place 0 holds finger 1 although finger
    // 2 touched first.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "only finger 0 is the mouse";

    Input::InjectTouch(1, {100, 0}, false);
    // The first frame shows finger 1 as Ended, the second drops it from the list.
    Input::BeginFrame();
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

}  // namespace
