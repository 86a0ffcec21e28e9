// The paced wait: how its sleep margin follows the measured overshoots, and that the wait never
// ends before its time.
#include "app/present_wait.h"

#include <gtest/gtest.h>

namespace {

struct MarginCase {
    const char* name;
    double margin;
    double overshoot;
    double expected;
};

void PrintTo(const MarginCase& c, std::ostream* out) { *out << c.name; }

class SleepMargin : public testing::TestWithParam<MarginCase> {};

TEST_P(SleepMargin, FollowsTheOvershoot)
{
    const MarginCase& c = GetParam();
    EXPECT_DOUBLE_EQ(sleepMarginAfter(c.margin, c.overshoot), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Wait, SleepMargin,
    testing::Values(MarginCase{"SinksSlowlyBelowItsOvershoots", 0.001, 0.00005, 0.00098},
                    MarginCase{"RisesAtOnceAboveALargerOne", 0.0001, 0.0004, 0.0006},
                    MarginCase{"NeverBeyondTheMost", 0.0001, 0.010, mostSleepMargin},
                    MarginCase{"NeverBelowTheLeast", leastSleepMargin, 0.0, leastSleepMargin}),
    [](const testing::TestParamInfo<MarginCase>& info) { return std::string(info.param.name); });

TEST(SleepMargin, SinksToTheLeastAfterAFewSecondsOfSmallOvershoots)
{
    double margin = mostSleepMargin;
    for (int sleep = 0; sleep < 5 * 60; ++sleep) margin = sleepMarginAfter(margin, 0.000005);
    EXPECT_DOUBLE_EQ(margin, leastSleepMargin);
}

TEST(Wait, NeverEndsBeforeItsTime)
{
    for (double ahead : {-1.0, 0.0, 0.00001, 0.0003, 0.002, 0.005}) {
        for (int i = 0; i < 5; ++i) {
            const double time = monotonicSeconds() + ahead;
            waitUntil(time);
            EXPECT_GE(monotonicSeconds(), time) << "waited for " << ahead << " s";
        }
    }
}

}  // namespace
