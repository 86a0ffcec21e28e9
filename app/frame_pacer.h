// The deadline arithmetic of paced playback: when each frame should be presented and how the
// deadlines move after a present. Pure: times come in as seconds on any monotonic clock, and
// nothing here reads a clock, sleeps or touches the window.
#pragma once

// Frame k after the anchor is due at anchor + k * interval: the time its swap returns, when the
// frame is on the screen. The swap itself takes time (a software renderer copies the picture to
// the screen in it), so it is released that much before the deadline: the running median of the
// swaps' durations, noted after each present. A late frame leaves the deadlines where they were,
// so the frames after it catch up; a stall longer than stallLimit (and than a frame) moves them on.
// With vertical sync, the swap itself waits for the display: the deadline is aimed half a frame
// early so that the swap, not the pacer, meets the vertical blank, and the deadlines follow the
// swaps' returns so that the pacer's clock and the display's never drift apart.
struct FramePacer {
    double interval = 0.0;  // seconds per frame
    bool followsVsync = false;
    bool started = false;  // false until the first frame has been presented
    double anchor = 0.0;   // when frame 0 of the current deadlines was presented
    long framesSinceAnchor = 0;
    int earlySwapsInARow = 0;  // with vertical sync: swaps that returned well before the deadline
    double swapLead = 0.0;     // seconds before the deadline that the swap is released
};

// A long stall: a hidden window, a suspended machine. Catching up after it would be a burst.
constexpr double stallLimit = 0.25;
// This many swaps in a row that return a quarter frame early, and vertical sync is not working
// (a driver or compositor that ignores the swap interval): the plain deadlines take over.
constexpr int earlySwapsWithoutVsync = 3;
// The lead moves by this step towards each measured swap's duration, so it settles on their median
// within a second or two, and an odd long swap (the machine busy elsewhere) moves it by no more.
constexpr double swapLeadStep = 0.00002;

FramePacer makeFramePacer(int framesPerSecond, bool vsync);

// When the next frame's swap should be released; a time in the past for the first frame.
double nextPresentTime(const FramePacer& pacer);

// The pacer after a frame was presented, given the time its swap returned.
FramePacer pacerAfterPresent(FramePacer pacer, double presentedAt);

// The pacer after a swap that took `duration` seconds. With vertical sync the swap's duration is
// mostly its wait for the display, and the release is aimed by the display instead: not noted.
// The lead stays under half a frame.
FramePacer withSwapDuration(FramePacer pacer, double duration);
