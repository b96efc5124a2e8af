/*
 * Checks sequences, the timelines that hold tweens, intervals and callbacks, by stepping the
 * static tween manager by hand and comparing boxed floats and recorded callback times with values
 * worked out from the timeline. Advance drives most tests in frames of 1/16 s, which binary floats
 * hold exactly, so the sums land on the intended times without drift. Children are mostly linear
 * because a plain tween defaults to OutQuad, while a sequence given no ease plays its timeline
 * linearly. Children have to be added before they or the sequence start, and from then on they are
 * controlled through the sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "engine/tween/Tweens.h"

using namespace vex;
using tweentest::EventLog;
using tweentest::FloatBox;
using tweentest::TweenTest;

namespace {

class Sequences : public TweenTest {
protected:
    // Frames of 1/16 s on both clocks, keeping a clock the callbacks can read.
    void Advance(float seconds) {
        // Rounds to whole frames: 0.5 s gives 8, and 0.1 s gives 2, which is really 0.125 s.
        const int frames = static_cast<int>(seconds * 16.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the update, so a callback fired inside a frame reads that
            // frame's end time.
            clock += 0.0625f;
            Tweens::Update(0.0625f, 0.0625f);
        }
    }
    static Tween Linear(FloatBox& box, float end, float duration) {
        return Tweens::To(box.Get(), box.Set(), end, duration).SetEase(Ease::Linear);
    }
    float clock = 0;
};

}  // namespace

TEST_F(Sequences, AppendJoinInsertIntervalsAndCallbacksLandOnTheirTimes) {
    FloatBox x, y, z;
    std::vector<float> calls;
    bool done = false;
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(x, 1.0f, 1.0f))                 // 0 .. 1
        .Append(Linear(x, 3.0f, 1.0f))              // 1 .. 2, carries on from x = 1
        .Join(Linear(y, 5.0f, 0.5f))                // 1 .. 1.5
        .Insert(0.25f, Linear(z, 1.0f, 0.5f))       // 0.25 .. 0.75
        .AppendInterval(0.5f)                       // the timeline runs to 2.5
        .AppendCallback([&] { calls.push_back(clock); })
        .InsertCallback(1.5f, [&] { calls.push_back(clock); })
        .OnComplete([&] { done = true; });
    // Two appended moves of 1 s and the interval of 0.5 s make 2.5; the joined and inserted tweens
    // end earlier and add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    Advance(0.5f);
    EXPECT_FLOAT_EQ(x.value, 0.5f);
    EXPECT_FLOAT_EQ(y.value, 0.0f);
    EXPECT_FLOAT_EQ(z.value, 0.5f);
    // Now at 1.25: x is a quarter of the way from 1 to 3, y is halfway through its 0.5 s, and z
    // ended at 0.75 and holds.
    Advance(0.75f);
    EXPECT_FLOAT_EQ(x.value, 1.5f);
    EXPECT_FLOAT_EQ(y.value, 2.5f);
    EXPECT_FLOAT_EQ(z.value, 1.0f);
    Advance(0.75f);
    EXPECT_FLOAT_EQ(x.value, 3.0f);
    EXPECT_FLOAT_EQ(y.value, 5.0f);
    EXPECT_EQ(calls, (std::vector<float>{1.5f}));
    EXPECT_FALSE(done);
    Advance(0.5f);
    EXPECT_EQ(calls, (std::vector<float>{1.5f, 2.5f}));
    EXPECT_TRUE(done);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, PrependIntervalPushesEverythingLater) {
    FloatBox x;
    std::vector<float> calls;
    // The interval is prepended last, yet it shifts what is already placed: the callback moves
    // from 0.5 to 1.5 and x starts at 1.
    Tweens::NewSequence()
        .Append(Linear(x, 1.0f, 1.0f))
        .InsertCallback(0.5f, [&] { calls.push_back(clock); })
        .PrependInterval(1.0f);
    Advance(0.75f);
    EXPECT_FLOAT_EQ(x.value, 0.0f);
    Advance(0.75f);
    EXPECT_FLOAT_EQ(x.value, 0.5f);
    EXPECT_EQ(calls, (std::vector<float>{1.5f}));
}

TEST_F(Sequences, EndlessSwayRepeatsTheSameThreeMoves) {
    // A ring swaying to +15, to -15 and back to 0 degrees, forever.
    FloatBox angle;
    int loops = 0;
    Tweens::NewSequence()
        .Append(Linear(angle, 15.0f, 0.5f))
        .Append(Linear(angle, -15.0f, 1.0f))
        .Append(Linear(angle, 0.0f, 0.5f))
        .SetLoops(-1)
        .SetEase(Ease::Linear)
        .OnStepComplete([&] { ++loops; });
    // One loop lasts 2 s, so times past 2 repeat the first rows: 6.25 is 0.25 into the fourth loop
    // and reads 7.5 again, with three loops counted by then.
    const struct {
        float at;
        float angle;
    } expected[] = {{0.25f, 7.5f}, {0.5f, 15.0f}, {1.0f, 0.0f}, {1.5f, -15.0f}, {2.0f, 0.0f},
                    {2.25f, 7.5f}, {2.5f, 15.0f}, {3.5f, -15.0f}, {6.25f, 7.5f}};
    for (const auto& e : expected) {
        // Rows hold absolute times, so they must stay in ascending order; a time behind the clock
        // would give no frames at all.
        Advance(e.at - clock);
        EXPECT_FLOAT_EQ(angle.value, e.angle) << "at " << e.at;
    }
    EXPECT_EQ(loops, 3);
}

TEST_F(Sequences, YoyoPlaysBackAndChildCallbacksFireOnTheWayOut) {
    FloatBox x;
    int firstDone = 0, secondDone = 0, steps = 0, starts = 0, calls = 0;
    bool done = false;
    // One pass is 2 s and four yoyo passes take 8 s. Time 2.5 is 0.5 s into the way back, which is
    // position 1.5 on the timeline, and 3.5 is position 0.5.
    Tweens::NewSequence()
        .Append(Linear(x, 1.0f, 1.0f).OnComplete([&] { ++firstDone; }).OnStart([&] { ++starts; }))
        .Append(Linear(x, 2.0f, 1.0f).OnComplete([&] { ++secondDone; }))
        .InsertCallback(0.5f, [&] { ++calls; })
        .SetLoops(4, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { done = true; });
    Advance(2.5f);
    EXPECT_FLOAT_EQ(x.value, 1.5f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(x.value, 0.5f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x.value, 0.0f);
    EXPECT_EQ(steps, 2);
    // Time 5.5 is 1.5 s into the third pass, which runs outward again, so x reads the same 1.5 as
    // it did on the way back at 2.5.
    Advance(1.5f);
    EXPECT_FLOAT_EQ(x.value, 1.5f);
    Advance(2.5f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(x.value, 0.0f);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(firstDone, 2);  // once per outward pass
    EXPECT_EQ(secondDone, 2);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(calls, 2);
}

TEST_F(Sequences, RestartLoopsReplayCallbacksEveryLoop) {
    FloatBox x;
    std::vector<float> calls;
    Tweens::NewSequence()
        .Append(Linear(x, 1.0f, 0.5f))
        .InsertCallback(0.25f, [&] { calls.push_back(clock); })
        .AppendInterval(0.5f)
        .SetLoops(3);
    // The interval stretches a loop to 1 s, so 1.25 is 0.25 into the second loop, halfway through
    // the 0.5 s move.
    Advance(1.25f);
    EXPECT_FLOAT_EQ(x.value, 0.5f);  // restarted from the first child's start value
    Advance(2.0f);
    EXPECT_EQ(calls, (std::vector<float>{0.25f, 1.25f, 2.25f}));
    EXPECT_FLOAT_EQ(x.value, 1.0f);
}

TEST_F(Sequences, OneEaseShapesTheWholeTimeline) {
    FloatBox x;
    // The sequence's ease bends the time fed to its linear children. At 0.75 s InQuad gives
    // 0.5625, which is 0.0625 into the second move, or an eighth of it, so x is 4.5.
    Tweens::NewSequence().Append(Linear(x, 4.0f, 0.5f)).Append(Linear(x, 8.0f, 0.5f)).SetEase(Ease::InQuad);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x.value, 2.0f);  // a quarter of the timeline: halfway through the first move
    Advance(0.25f);
    EXPECT_FLOAT_EQ(x.value, 4.0f + 4.0f * (0.5625f - 0.5f) / 0.5f);
}

TEST_F(Sequences, UnscaledSequenceRunsWhileTheGameIsPaused) {
    FloatBox x;
    int calls = 0;
    Tweens::NewSequence().Append(Linear(x, 1.0f, 1.0f)).AppendCallback([&] { ++calls; }).SetUnscaled();
    // The first argument is game time, held at zero here, and the second is real time: eight steps
    // of 0.125 s make the full second.
    for (int i = 0; i < 8; ++i) Tweens::Update(0.0f, 0.125f);
    EXPECT_FLOAT_EQ(x.value, 1.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Sequences, KillingAChildsTargetKillsItsSequence) {
    int badge = 0;
    FloatBox x, y;
    EventLog log;
    Tween child = Linear(x, 1.0f, 1.0f).SetTarget(&badge);
    Sequence s = Tweens::NewSequence().Append(Linear(y, 1.0f, 1.0f)).Append(child).OnKill(log.Note("kill"));
    child.Kill();  // a child is steered through its sequence only
    Advance(0.5f);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(&badge));
    // The sequence counts as one playing tween, however many children it holds.
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    // The target belongs to the second child, but the search resolves to the sequence that owns
    // it, so the result is one kill and OnKill fires once.
    EXPECT_EQ(Tweens::KillAll(&badge), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(&badge));
    EXPECT_EQ(log.events, (std::vector<std::string>{"kill"}));
    Advance(2.0f);
    EXPECT_FLOAT_EQ(x.value, 0.0f);
}

// Targets that come and go: a recycled record, a target changed after the start, many
// targets at once (sharing whatever the manager keeps per target), a sequence's child.
TEST_F(Sequences, KillByTargetFindsExactlyTheTweensThatHoldTheTargetNow) {
    // Only even indices get a tween, 1500 per round, so each odd neighbour shows that a lookup
    // does not match an address it was never given.
    std::vector<int> targets(3000);
    FloatBox x;
    for (int round = 0; round < 2; ++round) {  // the second round runs on recycled records
        for (size_t i = 0; i < targets.size(); i += 2) Linear(x, 1.0f, 1.0f).SetTarget(&targets[i]);
        for (size_t i = 0; i < targets.size(); ++i)
            ASSERT_EQ(Tweens::IsTweening(&targets[i]), i % 2 == 0) << "round " << round << ", target " << i;
        Advance(1.5f);  // all done and recycled
        for (size_t i = 0; i < targets.size(); i += 2) ASSERT_FALSE(Tweens::IsTweening(&targets[i])) << i;
    }
    int before = 0, after = 0, child = 0;
    Tween moved = Linear(x, 1.0f, 1.0f).SetTarget(&before);
    moved.SetTarget(&after);
    EXPECT_EQ(Tweens::KillAll(&before), 0);
    EXPECT_TRUE(Tweens::IsTweening(&after));
    // No handle is kept, and the sequence still runs and can still be found through its child's
    // target.
    Tweens::NewSequence().Append(Linear(x, 2.0f, 1.0f).SetTarget(&child));
    EXPECT_EQ(Tweens::KillAll(&child), 1);
    EXPECT_EQ(Tweens::KillAll(&after), 1);
    EXPECT_FALSE(moved.IsActive());
    Advance(0.1f);
    EXPECT_FALSE(Tweens::IsTweening(&after));
    EXPECT_FALSE(Tweens::IsTweening(&child));
}

TEST_F(Sequences, CompleteRunsTheRestOfTheTimeline) {
    FloatBox x, y;
    EventLog log;
    Sequence s = Tweens::NewSequence()
                     .Append(Linear(x, 2.0f, 1.0f))
                     .AppendCallback(log.Note("middle"))
                     .Append(Linear(y, 3.0f, 1.0f).OnComplete(log.Note("y done")))
                     .OnComplete(log.Note("done"));
    Advance(0.25f);
    // Completing at 0.25 still plays the remaining timeline in order: the callback at 1, the end
    // of y at 2, and the sequence's own completion last.
    s.Complete();
    EXPECT_FLOAT_EQ(x.value, 2.0f);
    EXPECT_FLOAT_EQ(y.value, 3.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"middle", "y done", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, SequencesNestAndChildrenKeepTheirOwnLoopsAndDelays) {
    FloatBox x, y;
    // Two yoyo loops of 0.25 s plus the interval make 0.75 s. In the outer sequence the child's
    // delay counts too: 0.5 + 0.5 + 0.75 = 1.75.
    Sequence inner = Tweens::NewSequence().Append(Linear(y, 1.0f, 0.25f).SetLoops(2, LoopType::Yoyo)).AppendInterval(0.25f);
    EXPECT_FLOAT_EQ(inner.Duration(), 0.75f);
    Sequence outer = Tweens::NewSequence().Append(Linear(x, 1.0f, 0.5f).SetDelay(0.5f)).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.75f);
    Advance(0.75f);
    EXPECT_FLOAT_EQ(x.value, 0.5f);
    Advance(0.5f);  // 1.25: the inner yoyo is at its turn
    EXPECT_FLOAT_EQ(y.value, 1.0f);
    // Time 1.375 is 0.375 into the inner sequence, halfway through the yoyo's return.
    Advance(0.125f);
    EXPECT_FLOAT_EQ(y.value, 0.5f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(y.value, 0.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(Sequences, StartedTweensAndRunningSequencesRefuseNewChildren) {
    FloatBox x, y;
    Tween running = Linear(x, 1.0f, 1.0f);
    Advance(0.125f);
    // The tween has already played for 0.125 s, so Append leaves it out and the sequence stays
    // empty with length 0.
    Sequence s = Tweens::NewSequence().Append(running);
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
    Sequence t = Tweens::NewSequence().Append(Linear(y, 1.0f, 1.0f));
    Advance(0.125f);
    t.Append(Linear(y, 5.0f, 1.0f));
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
}

TEST_F(Sequences, ALongFrameOnTheWayBackLeavesTheEarlierChildInCharge) {
    FloatBox x;
    Tweens::NewSequence().Append(Linear(x, 1.0f, 1.0f)).Append(Linear(x, 2.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    // A single step of 1.5 s, bypassing Advance, so the first move is crossed whole and the second
    // stands at its middle.
    Tweens::Update(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(x.value, 1.5f);
    // One frame from the second move (outward) to the first (on the way back): the first
    // move's value must win over the second's rewound start.
    Tweens::Update(1.75f, 1.75f);
    // The total is 3.25 s of 4, so the way back stands at position 0.75, inside the first move.
    // Were the second move's rewind written last, x would read 1.
    EXPECT_FLOAT_EQ(x.value, 0.75f);
}
