// The capture's frame clock: schedule boundaries fall exactly on frames, the frames on screen at
// given seconds, the first presented frame, the frames a capture covers, the progress line.
#include "app/frame_clock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Whatever the rate, the frame that starts a whole second reads that second and the one before it
// reads the second before, so a capture shows every phase change on the frame where it happens.
TEST(FrameClock, WholeSecondsFallOnFrames)
{
    for (int fps : {1, 10, 24, 25, 30, 50, 60, 120, 144, 240}) {
        for (long second = 1; second <= 91; ++second) {
            long frame = second * fps;
            ASSERT_EQ(static_cast<int>(frameSecond(frame, fps)), second) << fps << " fps";
            ASSERT_EQ(static_cast<int>(frameSecond(frame - 1, fps)), second - 1) << fps << " fps";
        }
    }
}

struct OnScreenCase {
    const char* name;
    double second;
    int fps;
    long frame;
};

void PrintTo(const OnScreenCase& c, std::ostream* out) { *out << c.name; }

class FrameOnScreen : public testing::TestWithParam<OnScreenCase> {};

TEST_P(FrameOnScreen, IsTheLastOneDrawnAtOrBeforeTheSecond)
{
    EXPECT_EQ(frameOnScreenAt(GetParam().second, GetParam().fps), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, FrameOnScreen,
    testing::Values(OnScreenCase{"DecimalJustBelowItsFrame", 24.9, 10, 249},  // 24.9 * 10 < 249
                    OnScreenCase{"WholeSecond", 25.0, 10, 250},
                    OnScreenCase{"BetweenFrames", 88.51, 60, 5310},
                    OnScreenCase{"Start", 0.0, 60, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The contact sheet's seconds as the command line gives them: in their order, repeats kept, each as
// frameOnScreenAt takes it.
TEST(FrameOnScreen, OfAListKeepsItsOrder)
{
    EXPECT_EQ(framesOnScreenAt("25.25 24.9  24.9\t0", 10), (std::vector<long>{252, 249, 249, 0}));
    EXPECT_EQ(framesOnScreenAt("", 60), std::vector<long>{});
}

struct FirstFrameCase {
    const char* name;
    double clockAtFirstSwap;
    long startFrame;
    int fps;
    long frame;
};

void PrintTo(const FirstFrameCase& c, std::ostream* out) { *out << c.name; }

class FirstFrame : public testing::TestWithParam<FirstFrameCase> {};

TEST_P(FirstFrame, IsTheNextWholeFrame)
{
    const FirstFrameCase& c = GetParam();
    EXPECT_EQ(firstPresentedFrame(c.clockAtFirstSwap, c.startFrame, c.fps), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, FirstFrame,
    testing::Values(FirstFrameCase{"ClockHeldAtTheStart", 88.5, 5310, 60, 5310},
                    FirstFrameCase{"StartUpTookAMoment", 88.5001, 5310, 60, 5311},
                    FirstFrameCase{"StartUpTookSeconds", 2.35, 0, 10, 24},
                    FirstFrameCase{"DecimalJustBelowItsFrame", 24.9, 240, 10, 249}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpanCase {
    const char* name;
    double from;
    double to;
    int fps;
    long firstFrame;
    long endFrame;
};

void PrintTo(const SpanCase& c, std::ostream* out) { *out << c.name; }

class Span : public testing::TestWithParam<SpanCase> {};

TEST_P(Span, CoversFromUpToButNotIncludingTo)
{
    const SpanCase& c = GetParam();
    CaptureSpan span = captureSpan(c.from, c.to, c.fps);
    EXPECT_EQ(span.firstFrame, c.firstFrame);
    EXPECT_EQ(span.endFrame, c.endFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Captures, Span,
    testing::Values(SpanCase{"WholeShow", 0, -1, 60, 0, 5460},
                    SpanCase{"LastSeconds", 88.5, -1, 60, 5310, 5460},
                    SpanCase{"AroundAPhaseChange", 24.5, 25.5, 10, 245, 255},
                    SpanCase{"EndBetweenFrames", 24.5, 25.55, 10, 245, 256},
                    SpanCase{"PastTheShowsEnd", 80, 100, 30, 2400, 2730}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Progress, EstimatesTheTimeLeftFromTheSpeedSoFar)
{
    EXPECT_EQ(progressLine(0, 91, 0), "capture: 0.0 of 91.0 s of the show");
    EXPECT_EQ(progressLine(30, 90, 60),
              "capture: 30.0 of 90.0 s of the show, 0.50x real time, about 2 min 0 s left");
    EXPECT_EQ(progressLine(90, 90, 100),
              "capture: 90.0 of 90.0 s of the show, 0.90x real time, about 0 min 0 s left");
}

}  // namespace
