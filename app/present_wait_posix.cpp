// Monotonic clock and precise wait on POSIX systems: an absolute sleep on the monotonic clock to
// within the measured overshoot, then a spin on the clock for the rest.
#include "app/present_wait.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <cmath>

namespace {

timespec asTimespec(double time)
{
    double seconds = 0.0;
    const double fraction = std::modf(time, &seconds);
    return {static_cast<time_t>(seconds), static_cast<long>(fraction * 1e9)};
}

SleepOvershoots overshoots;
bool timerSlackSet = false;

}  // namespace

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void waitUntil(double time)
{
    if (!timerSlackSet) {
        // Linux lets a sleep of an ordinary thread end up to 50 microseconds late so that it can
        // batch wake-ups; every one of them would be spun. A microsecond is enough for the batching.
        prctl(PR_SET_TIMERSLACK, 1000UL);
        timerSlackSet = true;
    }
    const double wakeAt = time - sleepMargin(overshoots);
    if (monotonicSeconds() < wakeAt) {
        const timespec wake = asTimespec(wakeAt);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {}
        overshoots = withOvershoot(overshoots, monotonicSeconds() - wakeAt);
    }
    while (monotonicSeconds() < time) {}
}
