// The deadline arithmetic of paced playback, fed with made-up present times.
#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct PacerCase {
    const char* name;
    int framesPerSecond;
    bool vsync;
    std::vector<double> presents;  // when each frame's swap returned; the first one anchors
    double expectedNext;           // the next frame's release time after the last of them
    bool expectedVsync;
};

void PrintTo(const PacerCase& c, std::ostream* out) { *out << c.name; }

class Pacing : public testing::TestWithParam<PacerCase> {};

TEST_P(Pacing, NextDeadline)
{
    const PacerCase& c = GetParam();
    FramePacer pacer = makeFramePacer(c.framesPerSecond, c.vsync);
    for (double presentedAt : c.presents) pacer = pacerAfterPresent(pacer, presentedAt);
    EXPECT_NEAR(nextPresentTime(pacer), c.expectedNext, 1e-9);
    EXPECT_EQ(pacer.followsVsync, c.expectedVsync);
}

constexpr double f = 1.0 / 60;

INSTANTIATE_TEST_SUITE_P(
    FramePacer, Pacing,
    testing::Values(
        PacerCase{"OnTime", 60, false, {10.0, 10.0 + f, 10.0 + 2 * f}, 10.0 + 3 * f, false},
        // The deadlines are absolute: a present a little after its deadline does not move them.
        PacerCase{"SlightlyLateKeepsTheDeadlines", 60, false, {10.0, 10.0 + f + 0.004}, 10.0 + 2 * f, false},
        PacerCase{"LateByLessThanAFrame", 60, false, {10.0, 10.0 + 1.9 * f}, 10.0 + 2 * f, false},
        // Late by several frames: the next deadlines lie in the past, so the frames after it
        // go at once until they have caught up.
        PacerCase{"LateBySeveralFramesCatchesUp", 60, false, {10.0, 10.0 + 6 * f}, 10.0 + 2 * f, false},
        PacerCase{"CaughtUpAfterAStall", 60, false,
                  {10.0, 10.0 + 6 * f, 10.0 + 6.1 * f, 10.0 + 6.2 * f, 10.0 + 6.3 * f, 10.0 + 6.4 * f,
                   10.0 + 6.5 * f, 10.0 + 7 * f},
                  10.0 + 8 * f, false},
        // A long stall moves the deadlines on from the late frame instead of bursting.
        PacerCase{"LongStallMovesTheDeadlines", 60, false, {10.0, 10.0 + f, 12.0}, 12.0 + f, false},
        PacerCase{"StallJustUnderTheLimitIsCaughtUp", 60, false, {10.0, 10.0 + f + 0.249}, 10.0 + 2 * f,
                  false},
        PacerCase{"OneFramePerSecond", 1, false, {5.0, 6.0, 7.5}, 8.0, false},
        PacerCase{"OneFramePerSecondLongStall", 1, false, {5.0, 7.3}, 8.3, false},
        PacerCase{"LargeRate", 1000, false, {5.0, 5.001, 5.0025}, 5.003, false},
        PacerCase{"LargeRateCatchesUpAQuarterSecond", 1000, false, {5.0, 5.0 + 0.249}, 5.002, false},
        PacerCase{"LargeRateLongStall", 1000, false, {5.0, 5.3}, 5.301, false},
        // With vertical sync the release comes half a frame early, and the deadlines follow the
        // swaps' returns: the display's clock, however far it drifts from ours.
        PacerCase{"VsyncAimsHalfAFrameEarly", 60, true, {10.0}, 10.0 + f / 2, true},
        PacerCase{"VsyncFollowsTheDisplay", 60, true, {10.0, 10.0 + 1.001 * f, 10.0 + 2.002 * f},
                  10.0 + 2.002 * f + f / 2, true},
        PacerCase{"VsyncLateFrameMovesOn", 60, true, {10.0, 10.0 + 2 * f}, 10.0 + 2 * f + f / 2, true},
        PacerCase{"VsyncOneEarlySwapIsTolerated", 60, true, {10.0, 10.0 + 0.6 * f}, 10.0 + 1.5 * f, true},
        // A driver that ignores the swap interval returns right after the early release: after a
        // few such swaps the plain deadlines take over.
        PacerCase{"VsyncIgnoredFallsBackToDeadlines", 60, true,
                  {10.0, 10.0 + 0.55 * f, 10.0 + 1.55 * f, 10.0 + 2.55 * f}, 10.0 + 4 * f, false}),
    [](const testing::TestParamInfo<PacerCase>& info) { return std::string(info.param.name); });

TEST(FramePacer, FirstFrameGoesAtOnce)
{
    const FramePacer pacer = makeFramePacer(60, false);
    EXPECT_TRUE(std::isinf(nextPresentTime(pacer)) && nextPresentTime(pacer) < 0);
}

// Over a long run with frames drawn at irregular speeds, the presents keep to k / N on average.
TEST(FramePacer, AverageRateHoldsOverIrregularFrames)
{
    FramePacer pacer = makeFramePacer(60, false);
    double now = 100.0;
    const double drawTimes[] = {0.002, 0.030, 0.001, 0.012, 0.016, 0.045, 0.003};
    for (int frame = 0; frame < 6000; ++frame) {
        now += drawTimes[frame % 7];
        now = std::max(now, nextPresentTime(pacer));
        pacer = pacerAfterPresent(pacer, now);
    }
    EXPECT_NEAR(now, 100.0 + 5999.0 / 60, 0.05);
}

struct SwapLeadCase {
    const char* name;
    bool vsync;
    std::vector<double> swaps;  // each swap's duration, in order
    double expectedLead;        // how far before the deadline the next swap is released
};

void PrintTo(const SwapLeadCase& c, std::ostream* out) { *out << c.name; }

class SwapLead : public testing::TestWithParam<SwapLeadCase> {};

TEST_P(SwapLead, ReleasesTheSwapItsMedianDurationEarly)
{
    const SwapLeadCase& c = GetParam();
    FramePacer pacer = pacerAfterPresent(makeFramePacer(60, c.vsync), 10.0);
    for (double duration : c.swaps) pacer = withSwapDuration(pacer, duration);
    const double deadline = c.vsync ? 10.0 + f / 2 : 10.0 + f;
    EXPECT_NEAR(nextPresentTime(pacer), deadline - c.expectedLead, 2 * swapLeadStep);
}

std::vector<double> repeated(std::vector<double> pattern, int times)
{
    std::vector<double> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), pattern.begin(), pattern.end());
    return all;
}

std::vector<double> then(std::vector<double> first, const std::vector<double>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    FramePacer, SwapLead,
    testing::Values(
        SwapLeadCase{"NoSwapYet", false, {}, 0.0},
        SwapLeadCase{"SteadySwaps", false, repeated({0.002}, 300), 0.002},
        // The median, not the mean (2.17 ms): the short swaps count as much as the long ones.
        SwapLeadCase{"SettlesOnTheMedian", false, repeated({0.001, 0.0025, 0.003}, 400), 0.0025},
        SwapLeadCase{"AnOddLongSwapMovesItOneStep", false, then(repeated({0.002}, 300), {0.040}),
                     0.002 + swapLeadStep},
        SwapLeadCase{"FollowsASlowerMachine", false, then(repeated({0.002}, 300), repeated({0.004}, 300)), 0.004},
        SwapLeadCase{"NeverOverHalfAFrame", false, repeated({0.030}, 1000), f / 2},
        // With vertical sync a swap waits for the display: that wait is no part of the swap's work.
        SwapLeadCase{"NotWithVsync", true, repeated({0.012}, 300), 0.0}),
    [](const testing::TestParamInfo<SwapLeadCase>& info) { return std::string(info.param.name); });

// Frames drawn in irregular times, each swap taking 3 ms: once the lead has settled, every swap
// returns on its deadline, where without it each would return 3 ms after.
TEST(FramePacer, SwapsReturnOnTheirDeadlines)
{
    constexpr double swapDuration = 0.003;
    FramePacer pacer = makeFramePacer(60, false);
    double now = 100.0;
    double anchor = 0.0;
    const double drawTimes[] = {0.002, 0.008, 0.001, 0.012, 0.005};
    for (int frame = 0; frame < 600; ++frame) {
        now += drawTimes[frame % 5];
        const double released = std::max(now, nextPresentTime(pacer));
        now = released + swapDuration;
        if (frame == 0) anchor = now;
        if (frame >= 300) {
            EXPECT_NEAR(now, anchor + frame * f, 2 * swapLeadStep) << "frame " << frame;
        }
        pacer = withSwapDuration(pacerAfterPresent(pacer, now), now - released);
    }
}

}  // namespace
