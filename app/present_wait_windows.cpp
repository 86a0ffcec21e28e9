// Monotonic clock and precise wait on Windows: the performance counter, and sleeps at the finest
// timer resolution the system grants, finished by watching the counter.
#include "app/present_wait.h"

#include <windows.h>
#include <timeapi.h>

namespace {

// Sleep ends up to one timer period late; with the period at 1 ms, the last 2 ms are watched on
// the counter, yielding the processor to the rasteriser's threads in between.
constexpr double sleepOvershoot = 0.002;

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
    for (double left = time - monotonicSeconds(); left > sleepOvershoot; left = time - monotonicSeconds())
        Sleep(static_cast<DWORD>((left - sleepOvershoot) * 1000.0));
    while (monotonicSeconds() < time) SwitchToThread();
}
