// Deadline arithmetic of paced playback.
#include "app/frame_pacer.h"

#include <algorithm>
#include <limits>

FramePacer makeFramePacer(int framesPerSecond, bool vsync)
{
    FramePacer pacer;
    pacer.interval = 1.0 / framesPerSecond;
    pacer.followsVsync = vsync;
    return pacer;
}

namespace {

double deadlineOf(const FramePacer& pacer, long frame)
{
    return pacer.anchor + static_cast<double>(frame) * pacer.interval;
}

FramePacer anchoredAt(FramePacer pacer, double time)
{
    pacer.started = true;
    pacer.anchor = time;
    pacer.framesSinceAnchor = 0;
    return pacer;
}

}  // namespace

double nextPresentTime(const FramePacer& pacer)
{
    if (!pacer.started) return -std::numeric_limits<double>::infinity();
    const double deadline = deadlineOf(pacer, pacer.framesSinceAnchor + 1);
    return pacer.followsVsync ? deadline - pacer.interval / 2 : deadline - pacer.swapLead;
}

FramePacer pacerAfterPresent(FramePacer pacer, double presentedAt)
{
    if (!pacer.started) return anchoredAt(pacer, presentedAt);
    ++pacer.framesSinceAnchor;
    const double deadline = deadlineOf(pacer, pacer.framesSinceAnchor);
    if (pacer.followsVsync) {
        // A swap that waited for the vertical blank returns near the deadline (or later, when
        // the frame was slow): the display sets the pace from here on.
        if (presentedAt >= deadline - pacer.interval / 4) {
            pacer.earlySwapsInARow = 0;
            return anchoredAt(pacer, presentedAt);
        }
        if (++pacer.earlySwapsInARow < earlySwapsWithoutVsync) return pacer;
        pacer.followsVsync = false;
    }
    // At low rates a late frame needs a whole frame's lateness before it could cause a burst.
    if (presentedAt - deadline > std::max(stallLimit, pacer.interval)) return anchoredAt(pacer, presentedAt);
    return pacer;
}

FramePacer withSwapDuration(FramePacer pacer, double duration)
{
    if (pacer.followsVsync) return pacer;
    const double step = duration > pacer.swapLead ? swapLeadStep : -swapLeadStep;
    pacer.swapLead = std::clamp(pacer.swapLead + step, 0.0, pacer.interval / 2);
    return pacer;
}
