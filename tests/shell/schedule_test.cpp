// One frame of the schedule: which openings and scenes run, the clock reads and Esc checks it makes,
// and whether it ends the show, for previous and fresh clock values around every phase boundary.
#include "app/schedule.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records the steps of one frame; the clock answers from a script.
struct RecordingSteps {
    std::deque<int> clockReads;
    std::string events;
    int escChecks = 0;
    int readsMade = 0;

    void note(const char* event) { events += events.empty() ? event : std::string(" ") + event; }
    void topOfFrame() { note("top"); ++escChecks; }
    int readClock()
    {
        note("read");
        ++readsMade;
        int value = clockReads.front();
        clockReads.pop_front();
        return value;
    }
    void credits(int) { note("credits"); ++escChecks; }
    void greetings(int) { note("greetings"); ++escChecks; }
    void cubeShow(int) { note("cube"); ++escChecks; }
    void lamp() { note("lamp"); ++escChecks; }
};

struct FrameCase {
    int previous;
    std::vector<int> reads;  // what the clock answers, in order
    const char* events;
    int escChecks;
    int finalSecond;
    FrameEnd end;
};

class ScheduleFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(ScheduleFrame, RunsTheScheduledStepsInOrder)
{
    const FrameCase& c = GetParam();
    RecordingSteps steps;
    steps.clockReads.assign(c.reads.begin(), c.reads.end());
    int phaseSecond = c.previous;

    FrameEnd end = runFrame(phaseSecond, steps);

    EXPECT_EQ(steps.events, c.events);
    EXPECT_EQ(steps.readsMade, static_cast<int>(c.reads.size()));
    EXPECT_EQ(steps.escChecks, c.escChecks);
    EXPECT_EQ(phaseSecond, c.finalSecond);
    EXPECT_EQ(end, c.end);
}

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.events; }

constexpr FrameEnd present = FrameEnd::present;
constexpr FrameEnd release = FrameEnd::release;

INSTANTIATE_TEST_SUITE_P(
    PhaseBoundaries, ScheduleFrame,
    testing::Values(
        FrameCase{0, {0}, "top read credits", 2, 0, present},
        FrameCase{0, {3}, "top read credits", 2, 3, present},  // a slow start-up: first frame at 3
        FrameCase{15, {16}, "top read credits", 2, 16, present},
        FrameCase{16, {17}, "top read greetings", 2, 17, present},
        FrameCase{24, {24}, "top read greetings", 2, 24, present},
        FrameCase{24, {25}, "top read greetings cube", 3, 25, present},
        FrameCase{40, {40}, "top read cube", 2, 40, present},
        FrameCase{40, {41}, "top read cube", 2, 41, present},
        FrameCase{75, {75}, "top read cube", 2, 75, present},
        FrameCase{75, {76, 76}, "top read read lamp", 2, 76, present},
        FrameCase{79, {79, 80}, "top read read lamp", 2, 80, present},
        FrameCase{80, {80}, "read lamp", 1, 80, present},
        FrameCase{90, {90}, "read lamp", 1, 90, present},
        FrameCase{90, {91}, "read lamp", 1, 91, release},
        FrameCase{0, {91, 91}, "top read read lamp", 2, 91, release},
        FrameCase{0, {110}, "top read", 1, 110, release},
        // Reads past 110 end the show too, so a long stall can never leave it running undrawn.
        FrameCase{0, {111}, "top read", 1, 111, release},
        FrameCase{79, {140}, "top read", 1, 140, release},
        FrameCase{85, {111}, "read lamp", 1, 111, release}),
    [](const testing::TestParamInfo<FrameCase>& info) {
        std::ostringstream name;
        name << "previous" << info.param.previous << "_reads";
        for (int read : info.param.reads) name << '_' << read;
        return name.str();
    });

TEST(SchedulePhases, SecondTwentyFiveBelongsToGreetingsAndCubeShow)
{
    EXPECT_TRUE(inGreetingsPhase(25));
    EXPECT_TRUE(inCubeShowPhase(25));
    for (int second = 0; second <= 120; ++second) {
        int phases = inCreditsPhase(second) + inGreetingsPhase(second) + inCubeShowPhase(second) +
                     inLampPhase(second);
        int expected = second == 25 ? 2 : (second <= 91 ? 1 : 0);
        EXPECT_EQ(phases, expected) << "second " << second;
    }
}

}  // namespace
