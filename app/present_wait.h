// The clock and the wait behind paced playback: the monotonic clock (never the show's clock,
// which captures and tests replace) and a wait that ends on a given time of it to well under a
// millisecond while costing next to no processor time. Each platform has its own file
// (present_wait_posix.cpp); how far ahead of the time a sleep must end is plain arithmetic here.
#pragma once

// Seconds on the monotonic clock.
double monotonicSeconds();

// Returns at `time` (monotonic seconds), or at once when it has passed: sleeps until the margin
// before it, then watches the clock for the rest. Not thread-safe: the frame loop's thread waits.
void waitUntil(double time);

// A sleep ends a little after the time asked for, by the timer's resolution and the scheduler's
// delay; the wait sleeps until that much before its time and spins the rest. The margin follows
// the overshoots it measures: a larger one raises it at once, and it sinks back slowly, so a busy
// spell costs a longer spin for a while but does not make frames late for long.
constexpr double firstSleepMargin = 0.001;  // before any sleep has been measured
constexpr double leastSleepMargin = 0.00002;
constexpr double mostSleepMargin = 0.002;   // beyond this, spinning costs more than lateness
constexpr double sleepMarginHeadroom = 1.5;  // the margin against the overshoot that set it
constexpr double sleepMarginDecay = 0.98;    // per sleep

// The margin for the next sleep, after a sleep that ended `overshoot` seconds late.
double sleepMarginAfter(double margin, double overshoot);
