// The page's pace: the browser calls once per display refresh (60 to 144 times a second, or fewer),
// and the show, whose motion moves by fixed steps per frame, must draw 60 frames a second. Pure
// deadline arithmetic on seconds of any steady clock.
#pragma once

struct FrameGate {
    double nextDeadline = 0;
    bool started = false;
};

inline constexpr double showFramePeriod = 1.0 / 60.0;

// Whether a frame is due at `now`, and if so moves the deadline on by one frame. A call up to half
// a frame before the deadline counts: the times at which the browser calls jitter by milliseconds
// around its refresh, more so while frames are slow to draw, and a 60 Hz display would otherwise
// skip frames. The deadlines keep to their own grid, so the rate stays 60 on average. After a
// stall they start again from now rather than drawing the missed frames in a burst.
inline bool frameDue(FrameGate& gate, double now)
{
    constexpr double earlyMargin = showFramePeriod / 2;
    if (!gate.started) {
        gate = {now + showFramePeriod, true};
        return true;
    }
    if (now + earlyMargin < gate.nextDeadline) return false;
    gate.nextDeadline += showFramePeriod;
    if (gate.nextDeadline < now) gate.nextDeadline = now + showFramePeriod;
    return true;
}
