// The text scenes' arithmetic against the show's own figures: the credits' blend schedule frame by
// frame, the first frames of both scenes, the greetings' single restart of ramp, and the line layout.
#include "scenes/text_motion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// An absolute margin, wide enough for the rounding that builds up when a counter is summed over
// hundreds of float additions.
constexpr float tolerance = 1e-4f;

// Lists the set flags in a fixed order. disableAgain and enableAgain print the same words as the
// first pair, so a lone word does not tell which of the two flags was set.
std::string callNames(const BlendCalls& calls)
{
    std::string names;
    auto add = [&](bool made, const char* name) {
        if (!made) return;
        // The space goes in only before a further word, so no flags give an empty string and one
        // flag gives a bare word.
        if (!names.empty()) names += ' ';
        names += name;
    };
    add(calls.disable, "disable");
    add(calls.enable, "enable");
    add(calls.disableAgain, "disable");
    add(calls.enableAgain, "enable");
    return names;
}

// Frames count from 1 and both ends belong to the stretch. The counters are the values after the
// step of the first and of the last frame.
struct BlendStretch {
    int firstFrame;
    int lastFrame;
    const char* calls;
    float counterAfterFirst;
    float counterAfterLast;
};

void PrintTo(const BlendStretch& s, std::ostream* out) { *out << s.calls; }

class CreditsBlendSchedule : public testing::TestWithParam<BlendStretch> {};

TEST_P(CreditsBlendSchedule, EveryFrameOfTheStretchMakesTheSameCalls)
{
    const BlendStretch& stretch = GetParam();
    TextSceneState state;
    // Each case starts from a fresh state, so the frames before the stretch are replayed to bring
    // the counter to where it begins.
    for (int frame = 1; frame < stretch.firstFrame; ++frame) blendStep(state);
    for (int frame = stretch.firstFrame; frame <= stretch.lastFrame; ++frame) {
        EXPECT_EQ(callNames(blendStep(state)), stretch.calls) << "frame " << frame;
        if (frame == stretch.firstFrame) {
            EXPECT_NEAR(state.blendCounter, stretch.counterAfterFirst, tolerance);
        }
    }
    // Up to frame 66 each step adds 0.015, giving 0.99. Frame 67 adds 0.025 and reaches 1.015;
    // from then on a step is 0.01, so frame 165 ends at 1.025 + 97 * 0.01 = 1.995.
    EXPECT_NEAR(state.blendCounter, stretch.counterAfterLast, tolerance);
}

// Blending during the draws is what the last call leaves: off, on, on, off, on.
INSTANTIATE_TEST_SUITE_P(
    Frames, CreditsBlendSchedule,
    testing::Values(BlendStretch{1, 66, "disable", 0.015f, 0.99f},
                    BlendStretch{67, 67, "disable enable", 1.015f, 1.015f},
                    BlendStretch{68, 165, "enable", 1.025f, 1.995f},
                    BlendStretch{166, 265, "enable disable", 2.005f, 2.995f},
                    BlendStretch{266, 400, "enable disable enable", 3.005f, 4.345f}),
    [](const testing::TestParamInfo<BlendStretch>& info) {
        return "frames" + std::to_string(info.param.firstFrame) + "to" + std::to_string(info.param.lastFrame);
    });

TEST(CreditsTimeTerms, EachTermTakesItsOwnRead)
{
    // Three different times make a term that uses another's argument fail. s and n share the
    // first: 1 - 0.4794255 = 0.5205745.
    CreditsTimeTerms terms = creditsTimeTerms(0.5, 1.0, 2.0);
    EXPECT_NEAR(terms.s, 0.4794255f, 1e-6f);   // sin 0.5
    EXPECT_NEAR(terms.c, 0.5403023f, 1e-6f);   // cos 1
    EXPECT_NEAR(terms.k, -0.4993762f, 1e-6f);  // 1.2 cos 2
    EXPECT_NEAR(terms.n, 0.5205745f, 1e-6f);   // 1 - sin 0.5
}

void expectLine(const TextLine& line, const TextLine& expected)
{
    // Names the line of text in each failure, as the checks below sit at the same place for every
    // caller.
    SCOPED_TRACE(std::string(expected.text));
    EXPECT_EQ(line.text, expected.text);
    EXPECT_NEAR(line.x, expected.x, tolerance);
    EXPECT_NEAR(line.y, expected.y, tolerance);
    EXPECT_NEAR(line.scale, expected.scale, tolerance);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(line.colour[i], expected.colour[i], tolerance) << "colour " << i;
}

TEST(CreditsFirstFrame, StateAndLinesAfterTheUpdates)
{
    TextSceneState state;
    // Reads at 0, 0 and pi: s = 0, c = 1, k = -1.2, so line 1 is laid out turned half a turn.
    CreditsTimeTerms terms = creditsTimeTerms(0.0, 0.0, 3.141592653589793);
    // Both updates come before the layout, which is expected to show the new values: the third
    // line stands at x = sway = 174.9 and y = riseB = 250.15.
    advanceCredits(state, terms.s);
    blendStep(state);

    EXPECT_NEAR(state.ramp, 20.1f, tolerance);
    EXPECT_NEAR(state.riseA, 20.15f, tolerance);
    EXPECT_NEAR(state.sway, 174.9f, tolerance);
    EXPECT_NEAR(state.riseB, 250.15f, tolerance);
    EXPECT_NEAR(state.blendCounter, 0.015f, tolerance);

    // Colour components are expected as they come out, without a limit at 1: 20.1 and 174.9 are
    // right here.
    TextLayout lines = creditsLayout(state, terms, 3);
    expectLine(lines[0], {" Ahooooooy mateys!", 144.72f, 620.15f, -1.4f, {0.0f, 1.0f, 20.1f}});
    expectLine(lines[1], {" Musica by: Quil-5 ", 5.0f, 20.15f, 1.0f, {0.2f, 3.0f, 5.25f}});
    expectLine(lines[2], {"Horror o'code by: glimmerwolf", 174.9f, 250.15f, 1.0f, {174.9f, 1.0f, 0.0f}});
    expectLine(lines[3], {"CUBES JUST WANNA HAVE FUNS ", 20.0f, 410.15f, 1.65f, {174.9f, 3.3333333f, 3.0f}});
    // The lengths pin the outer spaces too: the second line has 17 characters between its leading
    // and trailing space, 19 in all.
    EXPECT_EQ(lines[0].text.size(), 18u);
    EXPECT_EQ(lines[1].text.size(), 19u);
    EXPECT_EQ(lines[2].text.size(), 29u);
    EXPECT_EQ(lines[3].text.size(), 27u);
}

TEST(CreditsMotion, SwayLosesTheSinePlusATenthEachFrame)
{
    TextSceneState state;
    // The first step takes 1 + 0.1 from sway. The second takes -0.5 + 0.1 = -0.4, so sway rises
    // again, to 174.3. The two rises ignore the sine and gain 0.15 a frame.
    advanceCredits(state, 1.0f);
    advanceCredits(state, -0.5f);
    EXPECT_NEAR(state.sway, 175.0f - 1.1f + 0.4f, tolerance);
    EXPECT_NEAR(state.riseA, 20.3f, tolerance);
    EXPECT_NEAR(state.riseB, 250.3f, tolerance);
}

// The expected riseB and sway differ from case to case because the greetings carry them on; ramp
// has no field here, as it must come out the same.
struct GreetingsStart {
    const char* name;
    TextSceneState before;  // what the credits left
    float riseBAfterFirst;
    float swayAfterFirst;
};

void PrintTo(const GreetingsStart& s, std::ostream* out) { *out << s.name; }

class GreetingsFirstFrame : public testing::TestWithParam<GreetingsStart> {};

TEST_P(GreetingsFirstFrame, RestartsRampWhateverTheCreditsLeft)
{
    const GreetingsStart& start = GetParam();
    TextSceneState state = start.before;
    advanceGreetings(state, 0.0f);  // a read at 0: s = 0

    // The flag is what limits the restart to one frame. ramp is 0.303 even where the credits left
    // another value, while riseB and sway just take their usual step.
    EXPECT_TRUE(state.greetingsStarted);
    EXPECT_NEAR(state.ramp, 0.303f, tolerance);
    EXPECT_NEAR(state.riseB, start.riseBAfterFirst, tolerance);
    EXPECT_NEAR(state.sway, start.swayAfterFirst, tolerance);

    // At second 17 the first line's blue is 0.303 - 17 = -16.697, so negative components are kept
    // as well.
    TextLayout lines = greetingsLayout(state, 0.0f, 17);
    expectLine(lines[0], {"Greetings to everybody in the Demoscene!", 45.0f, 215.303f, 1.0f,
                          {1.0f, start.riseBAfterFirst, 0.303f - 17.0f}});
    expectLine(lines[1], {"You Rock!", 120.0f, 170.0f, 1.0f, {1.0f, 0.0f, 0.0f}});
    expectLine(lines[2], {"This boat is sinkin' ", start.riseBAfterFirst + 490.0f, 123.0f, 1.0f,
                          {0.5f, 0.4f, 0.75f}});
    expectLine(lines[3], {"Need more Rum!", 325.303f, 100.0f, 1.0f, {start.swayAfterFirst, 17.0f, 0.303f}});
    EXPECT_EQ(lines[0].text.size(), 40u);
    EXPECT_EQ(lines[1].text.size(), 9u);
    EXPECT_EQ(lines[2].text.size(), 21u);
    EXPECT_EQ(lines[3].text.size(), 14u);
}

// Empty braces keep the state's own start values, 250 for riseB and 175 for sway. The other list
// fills members by position: 135 is sway, 310 is riseB, and the final false leaves the restart
// still to come.
INSTANTIATE_TEST_SUITE_P(
    Starts, GreetingsFirstFrame,
    testing::Values(GreetingsStart{"withoutCredits", {}, 250.15f, 174.9f},  // boat at x 740.15
                    GreetingsStart{"afterCredits", {65.3f, 80.0f, 135.0f, 310.0f, 4.0f, false}, 310.15f, 134.9f}),
    [](const testing::TestParamInfo<GreetingsStart>& info) { return std::string(info.param.name); });

TEST(GreetingsMotion, RampGrowsFromItsRestartAndIsNeverRestartedAgain)
{
    TextSceneState state;
    // One state runs through all four frames, each adding 0.103. A restart in every frame would
    // give 0.303 each time.
    const float expected[] = {0.303f, 0.406f, 0.509f, 0.612f};
    for (float ramp : expected) {
        advanceGreetings(state, 0.0f);
        EXPECT_NEAR(state.ramp, ramp, tolerance);
    }
}

TEST(GreetingsLayout, BoatLineStepsDownOnePixelPerSecond)
{
    TextSceneState state;
    // The height is 140 minus the second: 140 - 17 = 123 and 140 - 25 = 115. These are whole
    // numbers that a float holds exactly, so the comparison needs no tolerance.
    const std::pair<int, float> cases[] = {{17, 123.0f}, {24, 116.0f}, {25, 115.0f}};
    for (auto [second, y] : cases) EXPECT_EQ(greetingsLayout(state, 0.0f, second)[2].y, y) << second;
}

}  // namespace
