/*
 * Advances the scaled, unscaled and fixed clocks; BeginFrame runs once per frame, and EndFixedStep
 * must follow each BeginFixedStep.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace vex {

void Time::BeginFrame(float realDelta, bool gameStill) {
    if (realDelta < 0) realDelta = 0;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    // The cap comes before the scale: a one-second stall at scale 2 adds 2/3 of a second.
    deltaTime_ = gameStill ? 0.0f : std::min(realDelta, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::BeginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime_;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    time_ = fixedTime_ = unscaledTime_ = 0;
    timeScale_ = 1;
    levelLoadTime_ = 0;
    frameCount_ = 0;
    targetFrameRate_ = -1;
    sleepTimeout_ = -2;
    inFixedStep_ = false;
}

}  // namespace vex
