// Monotonic clock and precise wait: sleep most of the way, then watch the clock.
#include "app/present_wait.h"

#include <sched.h>
#include <time.h>

#include <cmath>

namespace {

// A sleep can end this much after the time asked for on a busy machine; the rest of the way the
// clock is watched, yielding the processor to the rasteriser's threads in between.
constexpr double sleepOvershoot = 0.002;

}  // namespace

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void waitUntil(double time)
{
    const double wakeAt = time - sleepOvershoot;
    if (monotonicSeconds() < wakeAt) {
        double seconds = 0.0;
        const double fraction = std::modf(wakeAt, &seconds);
        const timespec wake{static_cast<time_t>(seconds), static_cast<long>(fraction * 1e9)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) != 0) {}
    }
    while (monotonicSeconds() < time) sched_yield();
}
