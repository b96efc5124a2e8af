#pragma once
// Shared pieces of the tween tests: a clean manager per test, explicit frame steps (never
// the wall clock), and small value holders to animate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"

namespace tweentest {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        vex::Tweens::KillAll();
        vex::Tweens::SetRandomSeed(20240601);
    }
    void TearDown() override { vex::Tweens::KillAll(); }

    // `frames` frames of `dt` seconds on both clocks.
    static void Step(int frames, float dt) {
        for (int i = 0; i < frames; ++i) vex::Tweens::Update(dt, dt);
    }
    // Whole frames of `dt` until `seconds` have passed (dt should divide it exactly).
    static void Run(float seconds, float dt = 0.0625f) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }
};

// A float to animate, with its getter and setter.
struct FloatBox {
    float value = 0;
    auto Get() { return [this] { return value; }; }
    auto Set() { return [this](float v) { value = v; }; }
};

struct Vector3Box {
    vex::Vector3 value;
    std::vector<vex::Vector3> history;  // every written value
    auto Get() { return [this] { return value; }; }
    auto Set() {
        return [this](vex::Vector3 v) {
            value = v;
            history.push_back(v);
        };
    }
};

// Collects named events in the order they happen.
struct EventLog {
    std::vector<std::string> events;
    auto Note(std::string name) {
        return [this, name] { events.push_back(name); };
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e == name;
        return n;
    }
};

}  // namespace tweentest
