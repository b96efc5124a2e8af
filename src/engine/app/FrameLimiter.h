#pragma once
// FrameLimiter: keeps a desktop window from drawing faster than the display shows frames.
// The frame loop asks it after every shown frame how long to sleep before the next one.
// Frames are held to a steady schedule (no drift from rounding); a frame that comes later
// than its slot starts a new schedule at once, so a slow machine never sleeps on top of
// being late. Times are seconds of a steady clock, handed in, so the arithmetic can be
// checked without a clock.
namespace vex {

class FrameLimiter {
public:
    // Frames per second to hold to; 0 or less: no limit.
    void SetRate(int framesPerSecond);
    int rate() const { return rate_; }
    // A frame was shown at `now`: the seconds to wait before the next frame starts (0 when
    // that frame is already due).
    double SleepAfterFrame(double now);
    // Forgets the schedule (after a pause in drawing).
    void Restart() { next_ = -1; }

private:
    int rate_ = 0;
    double period_ = 0;
    double next_ = -1;  // when the last scheduled frame was due; -1 before the first
};

}  // namespace vex
