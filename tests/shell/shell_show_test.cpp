// The built show on a virtual screen: how it ends, what each phase's background is, Esc, the
// viewport following the framebuffer, and the start-up failure without a display.
#include "render/show_facts.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <chrono>
#include <thread>
#include <ostream>
#include <string>

namespace {

DemoOptions heldClock(double second)
{
    DemoOptions options;
    options.clockStart = second;
    options.clockRate = 0;
    return options;
}

TEST(ShowRun, EndsByItselfAfterTheWholeShow)
{
    DemoOptions options;
    options.wrapper = {"faketime", "-f", "+0 x20"};
    DemoProcess demo(options);
    DemoResult result = demo.wait(60);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, "");
}

TEST(ShowRun, WithoutDisplayReportsTheWindowFailure)
{
    DemoOptions options;
    options.display = false;
    DemoProcess demo(options);
    DemoResult result = demo.wait(20);
    EXPECT_EQ(result.exitStatus, 255);
    EXPECT_EQ(result.output, "Failed to create GLFW window\n");
}

// Nothing on standard error, also where no desktop session set up XDG_RUNTIME_DIR (as in CI): GLFW
// 3.4 would probe for Wayland first, and the Wayland library complains there.
TEST(ShowRun, PrintsNothingOnStandardErrorWithoutARuntimeFolder)
{
    for (const char* screen : {"", "-u DISPLAY -u WAYLAND_DISPLAY"}) {
        std::string errors = runCommand("cd '" + showDir() + "' && env " + screen +
                                        " -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy faketime -f '+0 x20' ./demo 2>&1 >/dev/null");
        EXPECT_EQ(errors, "") << (*screen ? "without a display" : "on the virtual screen");
    }
}

// SIGTERM and Ctrl+C must still stop the show: nothing in it may catch them.
TEST(ShowRun, StopsOnTerminateSignal)
{
    DemoProcess demo(heldClock(30));
    ASSERT_TRUE(demo.waitForWindow(20));
    demo.sendSignal(SIGTERM);
    EXPECT_EQ(demo.wait(10).exitStatus, 128 + SIGTERM);
}

struct LateClockCase {
    double startSecond;
    double rate;
};

void PrintTo(const LateClockCase& c, std::ostream* out) { *out << "clock from " << c.startSecond; }

class ShowEnd : public testing::TestWithParam<LateClockCase> {};

// 90.5 reaches the end in the lamp phase; 100 and 200 are first read after a stall.
TEST_P(ShowEnd, AnyReadFromNinetyOneOnEndsTheShow)
{
    DemoOptions options;
    options.clockStart = GetParam().startSecond;
    options.clockRate = GetParam().rate;
    DemoProcess demo(options);
    DemoResult result = demo.wait(20);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(ClockValues, ShowEnd,
                         testing::Values(LateClockCase{90.5, 1}, LateClockCase{100, 0},
                                         LateClockCase{200, 0}));

struct PhaseCase {
    double second;
    Image::Pixel background;
};

void PrintTo(const PhaseCase& c, std::ostream* out) { *out << "second " << c.second; }

class PhaseScreen : public testing::TestWithParam<PhaseCase> {};

TEST_P(PhaseScreen, ShowsThePhaseBackgroundAndEndsOnEsc)
{
    DemoProcess demo(heldClock(GetParam().second));
    if (!demo.waitForWindow(20)) {
        DemoResult result = demo.wait(5);
        FAIL() << "no window; status " << result.exitStatus << ", output:\n" << result.output;
    }
    // The window is up before start-up has built everything, so wait for the first frames.
    Image::Pixel expected = GetParam().background;
    Image::Pixel background{};
    for (int attempt = 0; attempt < 60 && !near(background, expected, 1); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        background = dominantColour(grabScreen(), 0, showWidth);
    }
    EXPECT_TRUE(near(background, expected, 1))
        << "got " << background.r << "," << background.g << "," << background.b;

    DemoResult result = demo.endWithKey("Escape", 20);
    EXPECT_EQ(result.exitStatus, 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, PhaseScreen,
                         testing::Values(PhaseCase{5.5, {102, 76, 140}},   // credits
                                         PhaseCase{20.5, {89, 64, 140}},   // greetings
                                         PhaseCase{25.5, {0, 26, 64}},     // cube show hides greetings
                                         PhaseCase{60.5, {0, 26, 64}},     // cube show
                                         PhaseCase{85.5, {0, 26, 64}}));   // lamp scene

TEST(ShowInput, ViewportFollowsTheFramebufferSize)
{
    // Named by process, since other builds may run this test on the same machine at the same time.
    std::string trace = testing::TempDir() + "viewport-" + std::to_string(getpid()) + ".trace";
    DemoOptions options = heldClock(30);
    options.glTrace = trace;
    DemoProcess demo(options);
    ASSERT_TRUE(demo.waitForWindow(30));
    runCommand("xdotool search --onlyvisible --class '^GLFW-Application$' windowsize %@ 800 450");
    std::system("sleep 1");
    ASSERT_EQ(demo.endWithKey("Escape", 30).exitStatus, 0);

    std::string calls = runCommand("apitrace dump '" + trace + "' 2>/dev/null | grep glViewport");
    std::remove(trace.c_str());
    EXPECT_NE(calls.find("glViewport(x = 0, y = 0, width = 800, height = 450)"), std::string::npos) << calls;
}

}  // namespace
