// The clock and the wait behind paced playback: the monotonic clock (never the show's clock,
// which captures and tests replace) and a wait that ends on a given time of it to well under a
// millisecond while costing next to no processor time. Each platform has its own file
// (present_wait_posix.cpp, present_wait_windows.cpp); how far ahead of the time a sleep must end is
// plain arithmetic here, shared by both.
#pragma once

// Seconds on the monotonic clock.
double monotonicSeconds();

// Returns at `time` (monotonic seconds), or at once when it has passed: sleeps until the margin
// before it, then watches the clock for the rest. Not thread-safe: the frame loop's thread waits.
void waitUntil(double time);

// A sleep ends a little after the time asked for, by the timer's resolution and the scheduler's
// delay; the wait sleeps until that much before its time and spins the rest. The margin follows
// the overshoots of the recent sleeps: a little more than the ninth tenth of them, so that the odd
// long one (a busy spell, which a spin of any length could not make up for) does not make every
// later wait spin long.
constexpr double firstSleepMargin = 0.001;   // before any sleep has been measured
constexpr double leastSleepMargin = 0.00002;
constexpr double mostSleepMargin = 0.002;    // beyond this, spinning costs more than lateness
constexpr double sleepMarginHeadroom = 1.25;  // the margin against the overshoot it covers
constexpr int measuredSleeps = 60;           // the recent sleeps the margin follows

struct SleepOvershoots {
    double recent[measuredSleeps] = {};  // seconds, a ring
    int count = 0;                       // how many of them hold a measurement
    int next = 0;                        // where the next one goes
};

// The overshoots after a sleep that ended `overshoot` seconds late.
SleepOvershoots withOvershoot(SleepOvershoots overshoots, double overshoot);

// How far before its time the next sleep should end.
double sleepMargin(const SleepOvershoots& overshoots);
