#include "engine/app/FrameLimiter.h"

namespace vex {

void FrameLimiter::SetRate(int framesPerSecond) {
    rate_ = framesPerSecond > 0 ? framesPerSecond : 0;
    period_ = rate_ > 0 ? 1.0 / rate_ : 0.0;
    next_ = -1;
}

double FrameLimiter::SleepAfterFrame(double now) {
    if (period_ <= 0) return 0;
    const double due = (next_ < 0 ? now : next_) + period_;
    if (due <= now) {  // late: start again from this frame, without waiting
        next_ = now;
        return 0;
    }
    next_ = due;
    return due - now;
}

}  // namespace vex
