// How far ahead of its time the wait's sleep ends: the margin that follows the measured overshoots.
#include "app/present_wait.h"

#include <algorithm>

double sleepMarginAfter(double margin, double overshoot)
{
    return std::clamp(std::max(overshoot * sleepMarginHeadroom, margin * sleepMarginDecay), leastSleepMargin,
                      mostSleepMargin);
}
