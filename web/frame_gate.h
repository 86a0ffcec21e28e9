// The page's pace: the browser calls once per display refresh (60 to 144 times a second, or fewer),
// and the show, whose motion moves by fixed steps per frame, must draw 60 frames a second. The
// deadlines are the native show's (app/frame_pacer.h); this adds only the browser's side of them.
#pragma once

#include "app/frame_pacer.h"

inline constexpr int pageFramesPerSecond = 60;

// The browser presents whatever was drawn in its callback at its next refresh, so the callback
// is the swap: no vertical-sync following, plain deadlines.
inline FramePacer makePagePacer() { return makeFramePacer(pageFramesPerSecond, false); }

// Whether the browser's call at `now` should draw a frame. A call up to half a frame before the
// deadline counts: the times at which the browser calls jitter by milliseconds around its refresh,
// more so while frames are slow to draw, and a 60 Hz display would otherwise skip frames. The
// deadlines keep to their own grid, so the rate stays 60 on average. After drawing, the pacer
// moves on with pacerAfterPresent(pacer, now).
inline bool frameDue(const FramePacer& pacer, double now)
{
    return now + pacer.interval / 2 >= nextPresentTime(pacer);
}
