/*
 * Checks single tweens and delayed calls: easing, loops, delays, speed, callbacks, kills, targets
 * and the reuse of records. A test hands Tweens::To a getter, a setter, an end value and a
 * duration, moves time with the fixture's Run (seconds) or Step (a frame count and a frame
 * length), then compares the boxed value and the callback counts. The start value is read through
 * the getter once any delay is over, not when the tween is made. Handles merely refer to records
 * in a shared pool, and they go dead when the tween ends, even if its record is used again.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/tween/Tweens.h"

using namespace vex;
using tweentest::EventLog;
using tweentest::FloatBox;
using tweentest::TweenTest;
using tweentest::Vector3Box;

using ValueTweens = TweenTest;

TEST_F(ValueTweens, DefaultEaseIsOutQuadAndTheEndIsExact) {
    FloatBox box;
    int completes = 0;
    Tween t = Tweens::To(box.Get(), box.Set(), 8.0f, 1.0f).OnComplete([&] { ++completes; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(box.value, 6.0f);  // 8 * OutQuad(0.5)
    // Stops at 0.9375 s, one sixteenth short of the end, to show that completion does not come
    // early.
    Run(0.4375f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
    Run(0.0625f);
    EXPECT_FLOAT_EQ(box.value, 8.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    // Keeps running after the end: completion must not fire a second time.
    Run(1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(ValueTweens, CallbacksOnTheLastStepComeInTheDocumentedOrder) {
    FloatBox box;
    EventLog log;
    Tweens::To(box.Get(), box.Set(), 1.0f, 0.5f)
        .SetLoops(2)
        .OnStart(log.Note("start"))
        .OnUpdate(log.Note("update"))
        .OnStepComplete(log.Note("step"))
        .OnComplete(log.Note("complete"))
        .OnKill(log.Note("kill"));
    Step(1, 0.25f);  // into the first loop
    Step(1, 0.25f);  // onto the start of the second: the first loop's end comes first
    Step(1, 0.5f);   // through the end
    // The order differs by frame. On an inner loop boundary the step comes before the update,
    // because the value already belongs to the next loop; on the last frame the update comes
    // first, then step, complete and kill.
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "update", "step", "update", "update", "step", "complete",
                                                    "kill"}));
}

// One row of the loop table: how the tween is looped, and what it must read partway through its
// second loop and after its last.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float atOneAndAQuarter;  // value 1.25 s in (linear 0 -> 10 over 1 s per loop)
    float atEnd;
};

TEST_F(ValueTweens, LoopsRestartYoyoAndIncremental) {
    // At 1.25 s the second loop is a quarter done: restart gives 2.5, yoyo comes back from 10 to
    // 7.5, and incremental adds 2.5 to the first loop's 10. At the end an even yoyo count is back
    // at 0, an odd one stands at 10, and three increments reach 30.
    const LoopCase cases[] = {
        {"restart x3", 3, LoopType::Restart, 2.5f, 10.0f},
        {"yoyo x2", 2, LoopType::Yoyo, 7.5f, 0.0f},
        {"yoyo x3", 3, LoopType::Yoyo, 7.5f, 10.0f},
        {"incremental x3", 3, LoopType::Incremental, 12.5f, 30.0f},
    };
    for (const LoopCase& c : cases) {
        // The counters of the previous row are out of scope by now, so nothing that captured them
        // may stay in the manager. This form of KillAll fires no callbacks and so does not touch
        // them.
        Tweens::KillAll();
        FloatBox box;
        int steps = 0, completes = 0;
        Tweens::To(box.Get(), box.Set(), 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Run(1.25f);
        EXPECT_FLOAT_EQ(box.value, c.atOneAndAQuarter) << c.name;
        EXPECT_EQ(steps, 1) << c.name;
        // Runs 2 s beyond the last loop, so a tween that kept looping would show up in the step
        // count.
        Run(static_cast<float>(c.loops) - 1.25f + 2.0f);
        EXPECT_FLOAT_EQ(box.value, c.atEnd) << c.name;
        EXPECT_EQ(steps, c.loops) << c.name;
        EXPECT_EQ(completes, 1) << c.name;
    }
}

TEST_F(ValueTweens, OneLongFrameCountsEveryLoopItCrosses) {
    FloatBox box;
    int steps = 0, completes = 0;
    Tweens::To(box.Get(), box.Set(), 1.0f, 0.1f)
        .SetLoops(4, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Step(1, 0.25f);  // 2.5 loops
    // Both boundaries crossed within the one frame are reported, and the half-finished third loop
    // is not.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 0);
    Step(1, 1.0f);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(box.value, 0.0f);
}

TEST_F(ValueTweens, EndlessLoopsNeverCompleteUntilCompleteEndsTheCurrentLoop) {
    FloatBox box;
    int steps = 0, completes = 0;
    Tween t = Tweens::To(box.Get(), box.Set(), 4.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; });
    // 83 frames of 0.5 s: 41 loops end and the 42nd is half done.
    Run(41.5f, 0.5f);
    EXPECT_EQ(steps, 41);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(box.value, 2.0f);  // halfway back on an odd loop
    // The loop under way is a way back, so completing lands on the start value.
    t.Complete();
    EXPECT_FLOAT_EQ(box.value, 0.0f);
    // Complete ends only the loop under way, since an endless tween has no last loop to jump to.
    EXPECT_EQ(steps, 42);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweens, CompleteFiresEveryRemainingLoop) {
    FloatBox box;
    EventLog log;
    Tween t = Tweens::To(box.Get(), box.Set(), 3.0f, 1.0f)
                  .SetLoops(3, LoopType::Incremental)
                  .SetDelay(5.0f)
                  .OnStart(log.Note("start"))
                  .OnStepComplete(log.Note("step"))
                  .OnComplete(log.Note("complete"));
    Run(1.0f);
    // Called 1 s into a delay of 5 s. The rest of the delay is skipped, yet OnStart still fires
    // first, then one step for each of the three loops, which add 3 each to reach 9.
    t.Complete();
    EXPECT_FLOAT_EQ(box.value, 9.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"start", "step", "step", "step", "complete"}));
}

TEST_F(ValueTweens, SpeedBasedDurationIsDistanceOverSpeed) {
    struct Case {
        Vector3 from, to;
        float speed;
        float duration;
    };
    // Here the duration argument is a speed: 10 units at 5 take 2 s, the offset (3, 4, 0) is 5
    // units long and takes 0.5 s at 10, and no distance takes no time.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 5.0f, 2.0f},
        {{1, 1, 0}, {4, 5, 0}, 10.0f, 0.5f},
        {{0, 0, 0}, {0, 0, 0}, 3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Tweens::KillAll();
        Vector3Box box;
        box.value = c.from;
        bool done = false;
        Tween t = Tweens::To(box.Get(), box.Set(), c.to, c.speed).SetSpeedBased().OnComplete([&] { done = true; });
        // A frame of zero length starts the tween without moving it. The duration can only be
        // worked out once the start value has been read.
        Step(1, 0.0f);
        EXPECT_FLOAT_EQ(t.Duration(), c.duration);
        // With no distance to cover there is nothing left to run: the zero-length step must
        // already have completed it.
        if (c.duration > 0) {
            Run(c.duration - 0.0625f);
            EXPECT_FALSE(done);
            Run(0.0625f);
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(box.value, c.to);
    }
}

TEST_F(ValueTweens, RelativeEndIsAnOffsetFromTheValueAtTheStart) {
    Vector3Box box;
    box.value = {5, 5, 0};
    Tweens::To(box.Get(), box.Set(), Vector3{1, -2, 0}, 1.0f).SetRelative().SetDelay(1.0f);
    Run(0.5f);
    box.value = {10, 0, 0};  // moved during the delay: the offset applies from here
    // The delay ends at 1 s, so the offset (1, -2, 0) is added to (10, 0, 0) and not to the (5, 5,
    // 0) that was there when the tween was made.
    Run(2.0f);
    EXPECT_EQ(box.value, (Vector3{11, -2, 0}));
}

TEST_F(ValueTweens, RelativeSpeedBasedSpinContinuesLoopAfterLoop) {
    // A sparkle spinning at 200 degrees a second as one-degree steps, endless and incremental.
    FloatBox angle;
    Tweens::To(angle.Get(), angle.Set(), -1.0f, 200.0f)
        .SetRelative()
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // One degree at 200 a second makes a loop of 0.005 s, so each frame of 1/64 s crosses 3.125
    // loops. In 2 s that is 400 loops of -1; any time lost at loop boundaries would show as a
    // smaller angle.
    Run(2.0f, 0.015625f);
    EXPECT_NEAR(angle.value, -400.0f, 0.01f);
}

TEST_F(ValueTweens, FromValueIsWrittenAtOnceAndPlaysToTheEnd) {
    FloatBox box;
    box.value = 7.0f;
    // SetFrom replaces the 7 in the box straight away, even though a delay is set, and the value
    // then holds at 0 until the delay is over.
    Tweens::To(box.Get(), box.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetFrom(0.0f);
    EXPECT_FLOAT_EQ(box.value, 0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(box.value, 0.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(box.value, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(box.value, 1.0f);
}

TEST_F(ValueTweens, DelayHoldsTheStartAndElapsedCountsFromItsEnd) {
    FloatBox box;
    box.value = 2.0f;
    int starts = 0;
    Tween t = Tweens::To(box.Get(), box.Set(), 4.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Run(0.4375f);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    box.value = 3.0f;  // the start value is read when the delay is over
    Run(0.125f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0625f);
    // The tween is 1/16 into its run, where OutQuad gives about 0.121, so from 3 to 4 the value is
    // about 3.12. Had it started from the earlier 2, it would read about 2.24.
    EXPECT_GT(box.value, 3.0f);
    EXPECT_LT(box.value, 3.2f);
}

TEST_F(ValueTweens, KillStopsWhereItStandsAndFiresOnlyOnKill) {
    FloatBox box;
    EventLog log;
    Tween t = Tweens::To(box.Get(), box.Set(), 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .OnComplete(log.Note("complete"))
                  .OnKill(log.Note("kill"));
    Run(0.25f);
    t.Kill();
    Run(1.0f);
    EXPECT_FLOAT_EQ(box.value, 2.5f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"kill"}));

    FloatBox other;
    EventLog log2;
    Tween u = Tweens::To(other.Get(), other.Set(), 10.0f, 1.0f).OnComplete(log2.Note("complete")).OnKill(log2.Note("kill"));
    Run(0.25f);
    // Passing true completes the tween before killing it, so the value jumps to its end and both
    // callbacks fire, completion first.
    u.Kill(true);
    EXPECT_FLOAT_EQ(other.value, 10.0f);
    EXPECT_EQ(log2.events, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(ValueTweens, OldHandlesNeverReachTheTweenThatReusesTheirSlot) {
    FloatBox a, b;
    Tween first = Tweens::To(a.Get(), a.Set(), 1.0f, 0.25f);
    Run(0.5f);
    EXPECT_FALSE(first.IsActive());
    // Taken after the first tween has ended and its record is free again.
    const int pool = Tweens::PoolSize();
    Tween second = Tweens::To(b.Get(), b.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(Tweens::PoolSize(), pool);  // the finished slot was reused
    // These calls go through a dead handle and must do nothing. The second tween reaching 0.5 on
    // time rules out the kill and the pause, and its ending after 1 s rules out the extra loops.
    first.Kill();
    first.Pause();
    first.SetLoops(5);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    Run(0.5f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
    Run(0.5f);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(ValueTweens, KillAndIsTweeningByTarget) {
    int camera = 0, panel = 0;
    FloatBox a, b, c;
    EventLog log;
    Tweens::To(a.Get(), a.Set(), 10.0f, 1.0f).SetTarget(&camera).SetDelay(1.0f).OnComplete(log.Note("a done")).OnKill(log.Note("a kill"));
    Tweens::To(b.Get(), b.Set(), 10.0f, 1.0f).SetTarget(&camera).OnComplete(log.Note("b done"));
    Tween keep = Tweens::To(c.Get(), c.Set(), 10.0f, 1.0f).SetTarget(&panel);
    Run(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(&camera));  // also while one of them waits out its delay
    EXPECT_EQ(Tweens::KillAll(&camera), 2);
    EXPECT_FALSE(Tweens::IsTweening(&camera));
    EXPECT_TRUE(Tweens::IsTweening(&panel));
    EXPECT_TRUE(keep.IsActive());
    // Without the complete flag a kill by target fires OnKill and leaves OnComplete silent. The
    // first tween was still in its delay, so its value is untouched.
    EXPECT_EQ(log.events, (std::vector<std::string>{"a kill"}));
    EXPECT_FLOAT_EQ(a.value, 0.0f);
    EXPECT_LT(b.value, 10.0f);

    // Completing: both jump to their ends and fire their completion.
    log.events.clear();
    Tweens::To(a.Get(), a.Set(), 3.0f, 1.0f).SetTarget(&camera).SetDelay(2.0f).OnComplete(log.Note("a done"));
    Tweens::To(b.Get(), b.Set(), 4.0f, 1.0f).SetTarget(&camera).OnComplete(log.Note("b done"));
    // With the flag set, the tween still waiting in its delay also jumps to its end, and
    // completions come in the order the tweens were made.
    EXPECT_EQ(Tweens::KillAll(&camera, true), 2);
    EXPECT_FLOAT_EQ(a.value, 3.0f);
    EXPECT_FLOAT_EQ(b.value, 4.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a done", "b done"}));
    // What still plays is the tween on the panel, halfway through its second.
    EXPECT_EQ(Tweens::PlayingCount(), 1);
}

// Searches by target made from inside a step (a shot's landing asks for the number it
// reuses): a tween of the target that ended earlier in the same step is gone, one still
// running is found and killed, and a sequence is found through the tweens it holds.
TEST_F(ValueTweens, SearchesByTargetFromInsideAStepSeeWhatStillRuns) {
    int text = 0, other = 0, held = 0;
    FloatBox a, b, c, d, e;
    // The results start out as the wrong answers, and the counts as -1, so a callback that never
    // ran would fail the checks.
    bool sawEnded = true, sawRunning = false;
    int killedRunning = -1, killedEnded = -1, killedHeld = -1;
    Tween running = Tweens::To(b.Get(), b.Set(), 1.0f, 2.0f).SetTarget(&text);
    Tweens::To(a.Get(), a.Set(), 1.0f, 0.5f).SetTarget(&other);  // ends first in the step below
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::To(e.Get(), e.Set(), 1.0f, 2.0f).SetTarget(&held));
    // This tween ends in the same frame as the one on other, but was made later, so that one has
    // already ended when the callback asks.
    Tweens::To(c.Get(), c.Set(), 1.0f, 0.5f).OnComplete([&] {
        sawEnded = Tweens::IsTweening(&other);
        killedEnded = Tweens::KillAll(&other);
        sawRunning = Tweens::IsTweening(&text);
        killedRunning = Tweens::KillAll(&text);
        killedHeld = Tweens::KillAll(&held);
    });
    Tweens::To(d.Get(), d.Set(), 1.0f, 2.0f);
    Run(0.5f);
    EXPECT_FALSE(sawEnded);
    EXPECT_EQ(killedEnded, 0);
    EXPECT_TRUE(sawRunning);
    EXPECT_EQ(killedRunning, 1);
    // The target sits on a child, and the one kill reported is the sequence that holds it.
    EXPECT_EQ(killedHeld, 1);
    EXPECT_FALSE(running.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&text));
    EXPECT_EQ(Tweens::PlayingCount(), 1);  // d alone
}

// A record used again, or a target changed, leaves nothing of the old target behind.
TEST_F(ValueTweens, ARecycledOrRetargetedTweenAnswersOnlyToItsNewTarget) {
    int first = 0, second = 0;
    FloatBox a, b;
    Tweens::To(a.Get(), a.Set(), 1.0f, 0.25f).SetTarget(&first);
    Run(0.5f);
    Tween reused = Tweens::To(b.Get(), b.Set(), 1.0f, 1.0f);  // likely the same record
    // The target went with the finished tween: the one made afterwards was given no target and
    // must not inherit it.
    EXPECT_FALSE(Tweens::IsTweening(&first));
    EXPECT_EQ(Tweens::KillAll(&first), 0);
    EXPECT_TRUE(reused.IsActive());

    // Setting a second target replaces the first one, so a search for the old target finds
    // nothing.
    reused.SetTarget(&first);
    reused.SetTarget(&second);
    EXPECT_FALSE(Tweens::IsTweening(&first));
    EXPECT_EQ(Tweens::KillAll(&first), 0);
    EXPECT_TRUE(Tweens::IsTweening(&second));
    EXPECT_EQ(Tweens::KillAll(&second), 1);
    EXPECT_FALSE(reused.IsActive());
}

TEST_F(ValueTweens, UnscaledTweensRunWhileTheGameIsPaused) {
    FloatBox scaled, unscaled;
    Tweens::To(scaled.Get(), scaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To(unscaled.Get(), unscaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    // Game time stands still while 0.5 s of real time passes.
    for (int i = 0; i < 4; ++i) Tweens::Update(0.0f, 0.125f);
    EXPECT_FLOAT_EQ(scaled.value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
    // Double speed: the scaled one catches up, the unscaled one keeps real time.
    for (int i = 0; i < 2; ++i) Tweens::Update(0.25f, 0.125f);
    // Two frames of 0.25 s bring the scaled tween from 0 to 0.5, while real time adds 2 * 0.125 to
    // the other one.
    EXPECT_FLOAT_EQ(scaled.value, 0.5f);
    EXPECT_FLOAT_EQ(unscaled.value, 0.75f);
}

TEST_F(ValueTweens, DelayedCallsFireOnceAndCanBeCancelled) {
    int fired = 0, cancelled = 0, byTarget = 0, real = 0;
    int owner = 0;
    Tweens::DelayedCall(1.0f, [&] { ++fired; });
    Tween c = Tweens::DelayedCall(1.0f, [&] { ++cancelled; });
    Tweens::DelayedCall(1.0f, [&] { ++byTarget; }).SetTarget(&owner);
    // The last argument puts this call on real time.
    Tweens::DelayedCall(1.5f, [&] { ++real; }, true);
    Run(0.5f);
    c.Kill();
    Tweens::KillAll(&owner);
    // Time is now 0.9375 s, one sixteenth before the calls are due.
    Run(0.4375f);
    EXPECT_EQ(fired, 0);
    Run(0.0625f);
    EXPECT_EQ(fired, 1);
    // Real time stood at 1 s, and eight steps of 0.0625 s bring it to exactly the 1.5 s of the
    // unscaled call.
    for (int i = 0; i < 8; ++i) Tweens::Update(0.0f, 0.0625f);  // paused game, real time runs
    EXPECT_EQ(real, 1);
    Run(2.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(byTarget, 0);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(ValueTweens, PausedTweensHoldAndPlayResumes) {
    FloatBox box;
    Tween t = Tweens::To(box.Get(), box.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    t.Pause();
    // A paused tween drops out of the playing count, yet its handle stays active so that Play can
    // bring it back.
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    Run(5.0f);
    EXPECT_FLOAT_EQ(box.value, 0.25f);
    EXPECT_TRUE(t.IsActive());
    t.Play();
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    Run(0.25f);
    EXPECT_FLOAT_EQ(box.value, 0.5f);
}

TEST_F(ValueTweens, OwnTimeScaleSpeedsOneTweenAndCanItselfBeTweened) {
    FloatBox box;
    // The lambdas further down copy this handle, not the tween behind it, so a change made through
    // the copy also shows through t.
    Tween t = Tweens::To(box.Get(), box.Set(), 9.0f, 2.25f).SetEase(Ease::Linear).SetTimeScale(2.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(box.value, 4.0f);  // 1 s of its own time
    // Its speed ramps from 2 to 4 over the next 0.5 s: 1.4375 s of its own time pass, enough
    // to finish (at a steady 2 only 1 s would).
    Tweens::To([t] { return t.TimeScale(); }, [t](float s) mutable { t.SetTimeScale(s); }, 4.0f, 0.5f)
        .SetEase(Ease::Linear);
    // The speed tween was made later and steps after t, so t plays each frame at the speed left by
    // the frame before. Seven frames of 1/16 s at 2, 2.25 and so on up to 3.5 add about 1.203 s to
    // the first 1 s, just short of the 2.25 s needed. The eighth adds 0.234 and ends it.
    Run(0.4375f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(t.TimeScale(), 3.75f);
    Run(0.0625f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(box.value, 9.0f);
}

TEST_F(ValueTweens, KillingItselfFromACallbackStopsCleanly) {
    FloatBox box;
    EventLog log;
    // Declared before the assignment so that the callback, which captures it by reference, finds
    // the finished handle when it runs.
    Tween t;
    t = Tweens::To(box.Get(), box.Set(), 1.0f, 1.0f)
            .OnUpdate([&] {
                log.events.push_back("update");
                if (box.value > 0.3f) t.Kill();
            })
            .OnComplete(log.Note("complete"))
            .OnKill(log.Note("kill"));
    Run(2.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(log.Count("complete"), 0);
    EXPECT_EQ(log.Count("kill"), 1);
    // OutQuad passes 0.3 after about 0.16 s, so the updates stop long before the full second has
    // played.
    EXPECT_LT(log.Count("update"), 16);
}

TEST_F(ValueTweens, CompleteFromItsOwnCallbackFinishesAfterTheStep) {
    FloatBox box;
    int completes = 0;
    Tween t;
    t = Tweens::To(box.Get(), box.Set(), 5.0f, 10.0f).OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completes; });
    // One short frame of a 10 s tween is enough: the request made inside the update is carried out
    // by the time the step returns, and completion is counted once.
    Step(1, 0.0625f);
    EXPECT_FLOAT_EQ(box.value, 5.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(ValueTweens, TweensMadeInACallbackStartOnTheNextFrame) {
    FloatBox a, b;
    Tween second;
    Tweens::To(a.Get(), a.Set(), 1.0f, 0.25f).OnComplete([&] {
        second = Tweens::To(b.Get(), b.Set(), 1.0f, 0.5f).SetEase(Ease::Linear);
    });
    Run(0.25f);
    EXPECT_TRUE(second.IsActive());
    // The new tween is not advanced by the frame that created it. It gets its full 0.5 s from the
    // next frame on, so 0.25 s later it is exactly halfway.
    EXPECT_FLOAT_EQ(b.value, 0.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
}

TEST_F(ValueTweens, SnappingWritesWholeNumbers) {
    Vector3Box box;
    Tweens::To(box.Get(), box.Set(), Vector3{10, -7, 3}, 1.0f).SetSnapping().SetEase(Ease::InOutSine);
    Run(1.0f, 0.03125f);
    ASSERT_FALSE(box.history.empty());
    // The box keeps each value written to it, so the rounding is checked for the steps along the
    // way and not just for the end.
    for (const Vector3& v : box.history) {
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.y, std::round(v.y));
        EXPECT_EQ(v.z, std::round(v.z));
    }
    EXPECT_EQ(box.value, (Vector3{10, -7, 3}));
}

TEST_F(ValueTweens, ColourAndVector2TweensMoveEveryChannel) {
    Color colour = Color::White();
    Vector2 size{100, 50};
    // Plain lambdas over local variables work as getter and setter. Halfway from white to (1, 0,
    // 0, 0), the channels that change read 0.5.
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return size; }, [&](Vector2 v) { size = v; }, Vector2{570, 50}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(colour, (Color{1, 0.5f, 0.5f, 0.5f}));
    // Width is the midpoint of 100 and 570; height has equal ends and must not drift.
    EXPECT_EQ(size, (Vector2{335, 50}));
}

TEST_F(ValueTweens, KillAllEverythingFiresNothing) {
    FloatBox a;
    EventLog log;
    Tweens::To(a.Get(), a.Set(), 1.0f, 1.0f).OnComplete(log.Note("complete")).OnKill(log.Note("kill"));
    Tweens::DelayedCall(0.5f, log.Note("call"));
    // Without a target, KillAll drops everything silently. Even OnKill stays quiet, unlike a kill
    // by target.
    Tweens::KillAll();
    Run(2.0f);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(ValueTweens, FinishedTweensAreReusedSoThePoolStopsGrowing) {
    FloatBox box;
    for (int i = 0; i < 50; ++i) Tweens::To(box.Get(), box.Set(), 1.0f, 0.25f);
    Run(0.5f);
    // Measured after the first 50 have ended, so the pool already has room for one full batch.
    const int pool = Tweens::PoolSize();
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 50; ++i) Tweens::To(box.Get(), box.Set(), 1.0f, 0.25f);
        Run(0.5f);
    }
    // Each round ends its 50 tweens before the next begins. If ended records were not reused, the
    // pool would have grown by now.
    EXPECT_EQ(Tweens::PoolSize(), pool);
}

TEST_F(ValueTweens, AKillCallbackMayStartTheNextTweenWhileThePoolIsFull) {
    FloatBox box, next;
    // Use up every free slot, so the new tween must come from recycling or growth.
    std::vector<Tween> fillers;
    // The loop below adds tweens until this size changes, which means the free records ran out and
    // the pool had to grow.
    const int pool = Tweens::PoolSize();
    while (Tweens::PoolSize() == pool) fillers.push_back(Tweens::To(box.Get(), box.Set(), 1.0f, 1.0f));
    // The callback holds its own copy of this string and reads it after starting a new tween. If
    // making that tween freed or moved the running callable, the text read back would no longer
    // match.
    const std::string label = "a label long enough to live outside the callable's own storage";
    std::string seen;
    Tween first = Tweens::To(box.Get(), box.Set(), 1.0f, 1.0f).OnKill([&, label] {
        Tweens::To(next.Get(), next.Set(), 2.0f, 0.5f);
        seen = label;
    });
    // Frees the fillers' records first, so the tween started by the callback can take a recycled
    // one.
    for (Tween& f : fillers) f.Kill();
    first.Kill();
    EXPECT_EQ(seen, label);
    Run(0.5f);
    // The tween born inside the kill callback runs its normal course and reaches its end after 0.5
    // s.
    EXPECT_FLOAT_EQ(next.value, 2.0f);
}
