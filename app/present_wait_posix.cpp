// Monotonic clock and precise wait on POSIX systems: an absolute sleep on the monotonic clock to
// within the measured overshoot, then a spin on the clock for the rest.
#include "app/present_wait.h"

#include <linux/sched.h>
#include <linux/sched/types.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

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
bool wakeUpsSet = false;

// On a busy machine a woken thread waits until the running thread's time slice is over (some
// milliseconds) unless its own slice is shorter: then it runs at once. Asked for a tenth of a
// millisecond, the shortest there is; its share of the processor stays what its nice value gives.
// Kernels without slices of a thread's own (before Linux 6.12) ignore the length.
void askForShortTimeSlices()
{
    sched_attr attributes{};
    attributes.size = sizeof attributes;
    attributes.sched_policy = SCHED_NORMAL;
    attributes.sched_nice = getpriority(PRIO_PROCESS, 0);
    attributes.sched_runtime = 100'000;  // nanoseconds
    syscall(SYS_sched_setattr, 0, &attributes, 0);
}

}  // namespace

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void waitUntil(double time)
{
    if (!wakeUpsSet) {
        // Linux lets a sleep of an ordinary thread end up to 50 microseconds late so that it can
        // batch wake-ups; every one of them would be spun. A microsecond is enough for the batching.
        prctl(PR_SET_TIMERSLACK, 1000UL);
        askForShortTimeSlices();
        wakeUpsSet = true;
    }
    const double wakeAt = time - sleepMargin(overshoots);
    if (monotonicSeconds() < wakeAt) {
        const timespec wake = asTimespec(wakeAt);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {}
        overshoots = withOvershoot(overshoots, monotonicSeconds() - wakeAt);
    }
    while (monotonicSeconds() < time) {}
}
