// The page's pace: the browser calls once per display refresh (60 to 144 times a second, or fewer),
// and the show, whose motion moves by fixed steps per frame, must draw 60 frames a second. The
// deadlines are the native show's (app/frame_pacer.h); this adds only the browser's side of them.
#pragma once

#include "app/frame_pacer.h"

inline constexpr int pageFramesPerSecond = 60;

// The browser presents whatever was drawn in its callback at its next refresh, so the callback
// is the swap: no vertical-sync following, plain deadlines.
inline FramePacer makePagePacer() { return makeFramePacer(pageFramesPerSecond, false); }

// Whether the browser's call for the refresh at `now` should draw a frame. `now` is the time the
// browser hands its display callback (the refresh's own time), not a clock read inside it: a read
// lands late by however long the browser was busy before calling, by more while frames are slow to
// draw, and the next call then looks early and is skipped. A refresh up to half a frame before the
// deadline counts, so a display a little slower than 60 Hz draws every refresh; the deadlines keep
// to their own grid, so the rate stays 60 on average. After drawing, the pacer moves on with
// pacerAfterPresent(pacer, now).
inline bool frameDue(const FramePacer& pacer, double now)
{
    return now + pacer.interval / 2 >= nextPresentTime(pacer);
}
