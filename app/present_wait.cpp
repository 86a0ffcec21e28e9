// How far ahead of its time the wait's sleep ends: the margin that follows the measured overshoots.
#include "app/present_wait.h"

#include <algorithm>

SleepOvershoots withOvershoot(SleepOvershoots overshoots, double overshoot)
{
    overshoots.recent[overshoots.next] = overshoot;
    overshoots.next = (overshoots.next + 1) % measuredSleeps;
    overshoots.count = std::min(overshoots.count + 1, measuredSleeps);
    return overshoots;
}

double sleepMargin(const SleepOvershoots& overshoots)
{
    if (overshoots.count == 0) return firstSleepMargin;
    double sorted[measuredSleeps];
    std::copy(overshoots.recent, overshoots.recent + overshoots.count, sorted);
    double* const ninthTenth = sorted + overshoots.count * 9 / 10;
    std::nth_element(sorted, ninthTenth, sorted + overshoots.count);
    return std::clamp(*ninthTenth * sleepMarginHeadroom, leastSleepMargin, mostSleepMargin);
}
