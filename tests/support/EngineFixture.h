#pragma once
// A clean engine for each test: no scenes, no routines, fresh clocks. Step() runs frames of
// the same loop the game uses, on a virtual clock.
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace vextest {

inline void ResetEngine() {
    vex::SceneManager::Reset();
    vex::Routines::Clear();
    vex::Invoker::Clear();
    vex::Tweens::KillAll();
    vex::App::Get().Reset();
    // Tests step tweens through the frame loop, as the game does.
    vex::App::Get().AddTweenHook([](float scaled, float unscaled) { vex::Tweens::Update(scaled, unscaled); });
    vex::Time::Reset();
    vex::Log::ClearCapture();
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }
    // Runs `frames` frames of `dt` seconds each.
    static void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) vex::App::Get().Frame(dt, false);
    }
    // Runs frames until `seconds` of the virtual clock have passed.
    static void StepSeconds(float seconds, float dt = 1.0f / 60.0f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }
};

}  // namespace vextest
