// The clock and the wait behind paced playback: the monotonic clock (never the show's clock,
// which captures and tests replace) and a wait that ends on a given time of it to well under a
// millisecond.
#pragma once

// Seconds on the monotonic clock.
double monotonicSeconds();

// Returns at `time` (monotonic seconds), or at once when it has passed.
void waitUntil(double time);
