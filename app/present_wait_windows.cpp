// Monotonic clock and precise wait on Windows: the performance counter, and sleeps at the finest
// timer resolution the system grants to within the measured overshoot, finished by watching the
// counter.
#include "app/present_wait.h"

#include <windows.h>
#include <timeapi.h>

namespace {

SleepOvershoots overshoots;

double counterFrequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
}

// Windows sleeps in steps of the system's timer period, 15.6 ms by default: far too coarse for a
// frame of 16.7 ms. Raised to 1 ms, once, on the first paced wait; the system restores it when
// the process ends.
void useFineTimer()
{
    static const bool raised = timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)raised;
}

}  // namespace

double monotonicSeconds()
{
    static const double frequency = counterFrequency();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / frequency;
}

void waitUntil(double time)
{
    useFineTimer();
    const double now = monotonicSeconds();
    // Sleep counts whole milliseconds: it is asked for those that fit before the wake time, and
    // its overshoot is measured against them.
    const double sleepFor = time - sleepMargin(overshoots) - now;
    const DWORD milliseconds = sleepFor > 0 ? static_cast<DWORD>(sleepFor * 1000.0) : 0;
    if (milliseconds > 0) {
        Sleep(milliseconds);
        overshoots = withOvershoot(overshoots, monotonicSeconds() - (now + milliseconds / 1000.0));
    }
    // The rest on the counter, yielding the processor to the rasteriser's threads in between.
    while (monotonicSeconds() < time) SwitchToThread();
}
