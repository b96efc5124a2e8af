/*
 * These tests step the engine's frame loop by hand and check what scaled and unscaled time do to
 * the things that depend on them. Small components count their callbacks or append to a log, and
 * the tests compare those records after a known stretch of simulated time. Most cases set the time
 * scale first, because pausing or speeding up the clock is what tells the two kinds of wait apart.
 * The last test needs no engine fixture and covers random ranges and seeding.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

using namespace vex;

namespace {

class StepCounter : public Component {
public:
    int fixed = 0;
    int updates = 0;
    // Holds the value from the latest fixed step and stays 0 if none has run.
    float fixedDeltaSeen = 0;

protected:
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step the delta is expected to be the step length, 0.02, not the frame's
        // delta, so it is captured here and checked after the run.
        fixedDeltaSeen = Time::deltaTime();
    }
    void Update() override { ++updates; }
};

class TimeLoop : public vextest::EngineTest {};

struct FixedCase {
    float timeScale;
    int expectedSteps;  // over one second at 60 frames per second
};

class FixedSteps : public vextest::EngineTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, RunOncePerFixedStepOfScaledTime) {
    auto* c = GameObject::Create("c")->AddComponent<StepCounter>();
    Time::SetTimeScale(GetParam().timeScale);
    StepSeconds(1.0f);
    // One second at scale 2 is 2 s of scaled time, and 2 / 0.02 gives 100 steps. The tolerance of
    // one allows for a step that falls on either side of the last frame through rounding.
    EXPECT_NEAR(c->fixed, GetParam().expectedSteps, 1);
    EXPECT_EQ(c->updates, 60);
    // At scale 0 there may be no fixed step at all, and then no delta was recorded to compare.
    if (c->fixed > 0) {
        EXPECT_FLOAT_EQ(c->fixedDeltaSeen, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FixedSteps,
                         ::testing::Values(FixedCase{0.0f, 0}, FixedCase{1.0f, 50}, FixedCase{2.0f, 100},
                                           FixedCase{0.5f, 25}));

TEST_F(TimeLoop, ClocksFollowTheTimeScale) {
    Time::SetTimeScale(2);
    StepSeconds(1.0f);
    EXPECT_NEAR(Time::time(), 2.0f, 1e-3f);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-3f);
    Time::SetTimeScale(0);
    StepSeconds(1.0f);
    EXPECT_NEAR(Time::time(), 2.0f, 1e-3f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-3f);
    // Two seconds at 60 frames each: frames are still counted while the time scale is 0.
    EXPECT_EQ(Time::frameCount(), 120);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
}

TEST_F(TimeLoop, AStallDoesNotRunAnAvalancheOfFixedSteps) {
    auto* c = GameObject::Create("c")->AddComponent<StepCounter>();
    // A 5 s frame would need 250 steps of 0.02 s if nothing limited it.
    App::Get().Frame(5.0f, false);
    EXPECT_LE(c->fixed, App::Get().maxFixedStepsPerFrame);
}

// Records when its waits end.
class Waiter : public Component {
public:
    std::vector<std::string> log;
    Routine Scaled() {
        log.push_back("start");
        co_await WaitForSeconds(1.0f);
        // Adding 0.5 before the cast rounds to the nearest second, so a few frames of lateness
        // don't change the text. The unscaled clock is logged on purpose: it shows how long the
        // scaled wait took in real time.
        log.push_back("scaled@" + std::to_string(static_cast<int>(Time::unscaledTime() + 0.5f)));
    }
    Routine Real() {
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("real");
    }
    Routine Parent() {
        log.push_back("parent");
        // Awaiting another routine holds this one until the child has finished, which fixes the
        // order of the log entries.
        co_await Child();
        log.push_back("parent-after-child");
    }
    Routine Child() {
        co_await NextFrame();
        log.push_back("child");
    }
    bool flag = false;
    Routine Until() {
        // The predicate captures this and reads flag when it is evaluated, so a test can release
        // the wait by setting the field from outside.
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    int fixedSeen = 0;
    Routine Fixed() {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForFixedUpdate();
            ++fixedSeen;
        }
    }
};

TEST_F(TimeLoop, ScaledWaitsHoldWhileTheTimeScaleIsZeroButRealOnesDoNot) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    Time::SetTimeScale(0);
    w->StartCoroutine(w->Scaled());
    w->StartCoroutine(w->Real());
    EXPECT_EQ(w->log, (std::vector<std::string>{"start"})) << "runs at once up to the first wait";
    StepSeconds(2.0f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"start", "real"}));
    Time::SetTimeScale(1);
    // The scaled wait has had no progress during the 2 paused seconds, so it ends about 3 s into
    // unscaled time and logs "scaled@3". The extra 0.05 s leaves room for frame rounding.
    StepSeconds(1.05f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"start", "real", "scaled@3"}));
}

TEST_F(TimeLoop, ChildRoutinesAndConditions) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Parent());
    w->StartCoroutine(w->Until());
    EXPECT_EQ(w->log, (std::vector<std::string>{"parent"}));
    Step(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"parent", "child", "parent-after-child"}));
    w->flag = true;
    Step();
    EXPECT_EQ(w->log.back(), "until");
}

TEST_F(TimeLoop, FixedStepWaitsResumeOncePerStep) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Fixed());
    App::Get().Frame(0.04f, false);  // two fixed steps
    EXPECT_EQ(w->fixedSeen, 2);
    // The routine is now at its third wait. With no scaled time passing there are no more fixed
    // steps, so ten ordinary frames must not resume it.
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(w->fixedSeen, 2);
}

TEST_F(TimeLoop, RoutinesStopWhenTheObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
    auto* go = GameObject::Create("w");
    auto* w = go->AddComponent<Waiter>();
    // No frame is stepped before the checks on this handle, so its one-second wait can't have run
    // out and only the state changes can end it.
    RoutineHandle h = w->StartCoroutine(w->Real());
    w->SetEnabled(false);
    EXPECT_TRUE(Routines::IsRunning(h));
    go->SetActive(false);
    EXPECT_FALSE(Routines::IsRunning(h));
    go->SetActive(true);
    RoutineHandle h2 = w->StartCoroutine(w->Real());
    Destroy(go);
    Step();
    EXPECT_FALSE(Routines::IsRunning(h2));
    EXPECT_EQ(Routines::RunningCount(), 0);
}

TEST_F(TimeLoop, StopCoroutineEndsOnlyThatOne) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    RoutineHandle a = w->StartCoroutine(w->Real());
    RoutineHandle b = w->StartCoroutine(w->Scaled());
    w->StopCoroutine(a);
    // Longer than both one-second waits, so the second routine ends by itself and the log shows
    // which of them got to its end.
    StepSeconds(1.1f);
    EXPECT_FALSE(Routines::IsRunning(a));
    EXPECT_FALSE(Routines::IsRunning(b));
    EXPECT_EQ(w->log.size(), 2u);  // "start" and the scaled wake-up, no "real"
}

class Caller : public Component {};

TEST_F(TimeLoop, DelayedCallsRunOnScaledTimeAndCanBeCancelled) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    int fired = 0, repeated = 0, cancelled = 0;
    c->Invoke([&] { ++fired; }, 0.5f);
    // First call after 0.1 s, then one every 0.25 s, under a name that CancelInvoke and IsInvoking
    // can look up.
    c->Invoke([&] { ++repeated; }, 0.1f, 0.25f, "tick");
    c->Invoke([&] { ++cancelled; }, 0.3f, 0.0f, "later");
    c->CancelInvoke("later");
    EXPECT_TRUE(c->IsInvoking("tick"));
    EXPECT_FALSE(c->IsInvoking("later"));
    Time::SetTimeScale(0);
    StepSeconds(1.0f);
    EXPECT_EQ(fired, 0);
    Time::SetTimeScale(1);
    // Ends just after the third repeat at 0.6 s and well before the fourth at 0.85 s. The paused
    // second before it adds nothing to the delays.
    StepSeconds(0.62f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(repeated, 3);  // 0.1, 0.35, 0.6
    EXPECT_EQ(cancelled, 0);
    // Without a name this cancels whatever is still pending, here the repeating call.
    c->CancelInvoke();
    StepSeconds(1.0f);
    EXPECT_EQ(repeated, 3);
    EXPECT_FALSE(c->IsInvoking());
}

TEST(Randomness, RangesKeepTheirBoundsAndSeedsReplay) {
    Random::InitState(7);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, so 2 is the largest result. The float
        // range below may return its upper bound.
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMax |= v == 2;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Random::Range(5, 5), 5);
    SeededRandom a(100), b(100);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.Next(1000), b.Next(1000));
    Random::InitState(42);
    // Built without a seed, the generator takes its start from the global random state, so
    // InitState has to come first. Both runs below keep the same order of construction and draws,
    // so they can be compared.
    SeededRandom c1;
    float v1 = Random::value();
    Random::InitState(42);
    SeededRandom c2;
    EXPECT_EQ(c1.Next(), c2.Next()) << "clock-seeded generators follow the run seed";
    EXPECT_EQ(v1, Random::value());
    for (int i = 0; i < 200; ++i) {
        double d = c1.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

}  // namespace
