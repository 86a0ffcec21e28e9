// The paced wait: how its sleep margin follows the recent overshoots, and that the wait never ends
// before its time.
#include "app/present_wait.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds the overshoots in one by one, as successive sleeps would. The order matters, since later
// ones push out earlier ones; an empty list gives the starting state.
SleepOvershoots measured(const std::vector<double>& overshoots)
{
    SleepOvershoots recent;
    for (double overshoot : overshoots) recent = withOvershoot(recent, overshoot);
    return recent;
}

struct MarginCase {
    const char* name;
    std::vector<double> overshoots;  // oldest first
    // In seconds, like the overshoots.
    double margin;
};

void PrintTo(const MarginCase& c, std::ostream* out) { *out << c.name; }

class SleepMargin : public testing::TestWithParam<MarginCase> {};

TEST_P(SleepMargin, FollowsTheRecentOvershoots)
{
    const MarginCase& c = GetParam();
    // The margin is a computed product, so it is compared within a few units in the last place,
    // not bit for bit.
    EXPECT_DOUBLE_EQ(sleepMargin(measured(c.overshoots)), c.margin);
}

// The parentheses make count copies of the overshoot; braces would ask for a list of elements.
std::vector<double> times(int count, double overshoot) { return std::vector<double>(count, overshoot); }

// Takes the first list by value and appends to that copy; what is in second counts as the more
// recent.
std::vector<double> then(std::vector<double> first, const std::vector<double>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The margin is 1.25 times the chosen overshoot: 0.0012 gives 0.0015. It is then held between two
// limits: 0.01 would give 0.0125 but ends at the most, and 0 ends at the least.
INSTANTIATE_TEST_SUITE_P(
    Wait, SleepMargin,
    testing::Values(
        MarginCase{"BeforeAnySleep", {}, firstSleepMargin},
        MarginCase{"AQuarterAboveTheOvershoots", times(60, 0.0001), 0.000125},
        // Five long ones in sixty stay above the ninth tenth; seven do not.
        MarginCase{"TheOddLongOneIgnored", then(times(55, 0.0001), times(5, 0.0015)), 0.000125},
        MarginCase{"ABusySpellFollowed", then(times(53, 0.0001), times(7, 0.0012)), 0.0015},
        MarginCase{"OnlyTheRecentSleepsCount", then(times(60, 0.0012), times(60, 0.0001)), 0.000125},
        MarginCase{"NeverBeyondTheMost", times(60, 0.01), mostSleepMargin},
        MarginCase{"NeverBelowTheLeast", times(60, 0.0), leastSleepMargin}),
    [](const testing::TestParamInfo<MarginCase>& info) { return std::string(info.param.name); });

TEST(Wait, NeverEndsBeforeItsTime)
{
    // Times already past or just reached are included; the wait must simply return for them.
    for (double ahead : {-1.0, 0.0, 0.00001, 0.0003, 0.002, 0.005}) {
        for (int i = 0; i < 5; ++i) {
            // Taken before the wait and on the same clock as the check after it. Only an early
            // return fails; a late one may be the scheduler's doing.
            const double time = monotonicSeconds() + ahead;
            waitUntil(time);
            EXPECT_GE(monotonicSeconds(), time) << "waited for " << ahead << " s";
        }
    }
}

}  // namespace
