// The built show with options, on a virtual screen: usage and errors before anything opens,
// --mute and --window, the frame count of a paced run against wall time, the paced show on a
// stand-in display with vertical sync, and the GL call stream of a paced run against an unpaced one.
#include "render/show_facts.h"
#include "tests/support/harness.h"
#include "tests/support/preload_path.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

fs::path scratchPath(const std::string& name)
{
    return fs::path(testing::TempDir()) / (name + "-" + std::to_string(getpid()));
}

// SDL's disk driver writes what it plays to this file, created when the audio output opens.
std::vector<std::string> soundToFile(const fs::path& file)
{
    return {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file.string()};
}

struct RefusedCase {
    const char* name;
    const char* arguments;
    int status;
    const char* standardOutput;  // exactly; "usage" stands for the usage text
    const char* standardError;   // its first line; the usage follows it
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class CommandLine : public testing::TestWithParam<RefusedCase> {};

// Without a display: a show that got as far as its window would fail with status 255. With SDL's
// disk driver: an audio output that was opened would leave its file.
TEST_P(CommandLine, AnswersBeforeOpeningAnything)
{
    const RefusedCase& c = GetParam();
    const fs::path out = scratchPath("out"), err = scratchPath("err"), sound = scratchPath("sound");
    const std::string status = runCommand(
        "cd '" + showDir() + "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
        sound.string() + "' ./demo " + c.arguments + " >'" + out.string() + "' 2>'" + err.string() +
        "'; echo $?");
    const std::string output = readFile(out), errors = readFile(err);
    const bool soundOpened = fs::exists(sound);
    fs::remove(out);
    fs::remove(err);
    fs::remove(sound);

    EXPECT_EQ(status, std::to_string(c.status) + "\n");
    EXPECT_FALSE(soundOpened);
    const std::string firstErrorLine = errors.substr(0, errors.find('\n') + 1);
    if (std::string(c.standardOutput) == "usage") {
        EXPECT_TRUE(output.starts_with("usage: demo [--fps N] [--desktop | --window] [--mute] [-h|--help] [--]\n")) << output;
        EXPECT_EQ(errors, "");
    } else {
        EXPECT_EQ(output, c.standardOutput);
        EXPECT_EQ(firstErrorLine, c.standardError);
        EXPECT_TRUE(errors.substr(firstErrorLine.size()).starts_with("usage: demo")) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    testing::Values(
        RefusedCase{"Help", "--help", 0, "usage", ""},
        RefusedCase{"HelpWithOthers", "--fps 60 --help --window", 0, "usage", ""},
        RefusedCase{"UnknownOption", "--fast", 2, "", "demo: unknown option '--fast'\n"},
        RefusedCase{"NegativeRate", "--fps -3", 2, "", "demo: --fps takes a whole number from 0 to 1000, not '-3'\n"},
        RefusedCase{"WordForRate", "--fps abc", 2, "", "demo: --fps takes a whole number from 0 to 1000, not 'abc'\n"},
        RefusedCase{"HugeRate", "--fps 100000", 2, "",
                    "demo: --fps takes a whole number from 0 to 1000, not '100000'\n"},
        RefusedCase{"MissingRate", "--window --fps", 2, "", "demo: --fps needs a number of frames per second\n"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The last seconds of the show, its clock held still during start-up; the show then ends by itself.
DemoOptions lampSceneSeconds(std::vector<std::string> arguments)
{
    DemoOptions options;
    options.clockStart = 90.5;
    options.clockRate = 0;
    options.frameRate = 60;  // thirty frames to the end
    options.arguments = std::move(arguments);
    return options;
}

// Control first: the same run without --mute does open the output and leaves the file.
TEST(Mute, OpensNoAudioOutput)
{
    for (bool mute : {false, true}) {
        const fs::path sound = scratchPath(mute ? "muted" : "sounding");
        DemoOptions options = lampSceneSeconds(mute ? std::vector<std::string>{"--mute"} : std::vector<std::string>{});
        options.env = soundToFile(sound);
        DemoProcess demo(options);
        const DemoResult result = demo.wait(120);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(fs::exists(sound), !mute) << (mute ? "--mute opened the audio output" : "no audio output");
        fs::remove(sound);
    }
}

// Full screen takes the screen over past the window manager (on this bare server, as an
// override-redirect window); --window makes an ordinary window.
TEST(Window, IsAnOrdinaryWindowOnTheDesktop)
{
    for (bool windowed : {false, true}) {
        DemoOptions options;
        options.clockStart = 10;
        options.clockRate = 0;
        if (windowed) options.arguments = {"--window"};
        options.env = {"SDL_AUDIODRIVER=dummy"};
        DemoProcess demo(options);
        ASSERT_TRUE(demo.waitForWindow(60));
        const std::string info = runCommand(
            "xwininfo -id $(xdotool search --onlyvisible --class '^GLFW-Application$' | head -n 1)");
        EXPECT_NE(info.find(windowed ? "Override Redirect State: no" : "Override Redirect State: yes"),
                  std::string::npos)
            << info;
        EXPECT_NE(info.find("Width: " + std::to_string(showWidth)), std::string::npos) << info;
        EXPECT_NE(info.find("Height: " + std::to_string(showHeight)), std::string::npos) << info;
        EXPECT_EQ(demo.endWithKey("Escape", 60).exitStatus, 0);
    }
}

// The clock library steps the show's clock by a frame per presented frame, so the show ends after
// an exact number of frames: at --fps 10 they cannot take less wall time than (count - 1) / 10.
// Unpaced, the same frames and the start-up take about two seconds on a busy two-core machine.
// Only a lower bound: a slow machine passes.
TEST(PacedRun, PresentsNoMoreFramesThanItsRateAllows)
{
    DemoOptions options;
    options.clockStart = 89;
    options.clockRate = 0;
    options.frameRate = 30;  // sixty frames to the end
    options.arguments = {"--fps", "10"};
    options.env = {"SDL_AUDIODRIVER=dummy"};
    const auto start = std::chrono::steady_clock::now();
    DemoProcess demo(options);
    const DemoResult result = demo.wait(120);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_GE(seconds, 59.0 / 10);
}

// What the stand-in display (tests/support/vsync_display.cpp) saw: the swap intervals set, and
// when each swap was called and returned.
struct DisplayLog {
    std::vector<int> intervals;
    std::vector<double> called, returned;
};

DisplayLog readDisplayLog(const fs::path& path)
{
    DisplayLog log;
    std::istringstream lines(readFile(path));
    std::string kind;
    while (lines >> kind) {
        if (kind == "interval") {
            int interval = 0;
            lines >> interval;
            log.intervals.push_back(interval);
        } else {
            double called = 0, returned = 0;
            lines >> called >> returned;
            log.called.push_back(called);
            log.returned.push_back(returned);
        }
    }
    return log;
}

constexpr double displayRate = 60;  // the stand-in display's refresh rate

// The show held at a greetings second on the stand-in display until it has logged `swaps` swaps;
// then Esc. After `blockingSwaps` swaps (-1: never) swaps stop waiting for the display. These tests
// run on a small screen (tools/with-xvfb.sh --screen) and the show fills it (--desktop), so that
// even a busy machine draws a frame well within a display frame.
DisplayLog runOnVsyncDisplay(std::vector<std::string> arguments, long blockingSwaps, std::size_t swaps)
{
    const fs::path logPath = scratchPath("display-log");
    DemoOptions options;
    options.clockStart = 20;
    options.clockRate = 0;
    options.arguments = std::move(arguments);
    options.arguments.push_back("--desktop");
    options.env = {"SDL_AUDIODRIVER=dummy", "VSYNC_LOG=" + logPath.string(),
                   "VSYNC_BLOCKING_SWAPS=" + std::to_string(blockingSwaps)};
    options.wrapper = {"env", "LD_PRELOAD=" + preloadablePath(VSYNC_DISPLAY_PATH) + ":" + preloadablePath(CLOCK_SHIM_PATH)};
    DemoProcess demo(options);
    EXPECT_TRUE(demo.waitForWindow(60));
    const auto start = std::chrono::steady_clock::now();
    while (readDisplayLog(logPath).called.size() < swaps &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(120))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(demo.endWithKey("Escape", 60).exitStatus, 0);
    DisplayLog log = readDisplayLog(logPath);
    fs::remove(logPath);
    return log;
}

// The intervals between the returns of the swaps in [first, last), in display frames.
std::vector<double> intervalsOf(const DisplayLog& log, std::size_t first, std::size_t last)
{
    std::vector<double> frames;
    for (std::size_t i = first + 1; i < last && i < log.returned.size(); ++i)
        frames.push_back((log.returned[i] - log.returned[i - 1]) * displayRate);
    return frames;
}

double shareOfSingleFrames(const std::vector<double>& intervals)
{
    const auto single = std::count_if(intervals.begin(), intervals.end(), [](double i) { return i < 1.5; });
    return intervals.empty() ? 0.0 : static_cast<double>(single) / static_cast<double>(intervals.size());
}

// At the display's rate the show asks for a swap interval of 1 and releases each swap half a
// frame before its tick, so that the swap, not the pacer, meets it: a frame drawn in time is on the
// next tick. A pacer that waited for the tick itself would then wait for the following one: no
// interval would be shorter than two ticks. When the swaps stop blocking, the early returns hand the
// pace back to the plain deadlines, which keep it: frames a tick apart again, never ahead of it.
// Counted loosely: on a busy machine many frames take longer than a display frame to draw.
TEST(Vsync, SwapsMeetTheDisplayAndThePlainDeadlinesTakeOverWhenTheyStopBlocking)
{
    constexpr std::size_t blocking = 90;
    const DisplayLog log = runOnVsyncDisplay({"--fps", "60"}, blocking, 180);
    ASSERT_GE(log.called.size(), 180u);
    EXPECT_EQ(log.intervals, std::vector<int>{1});
    EXPECT_GT(shareOfSingleFrames(intervalsOf(log, 10, blocking)), 0.25);

    const std::size_t after = blocking + 10, last = log.returned.size() - 1;
    EXPECT_GT(shareOfSingleFrames(intervalsOf(log, after, last + 1)), 0.25);
    const double seconds = log.returned[last] - log.returned[after];
    // A frame that came late may be caught up with, by a quarter second's worth at most.
    EXPECT_LE(static_cast<double>(last - after), (seconds + 0.25) * displayRate + 1) << "frames ahead of the pace";
}

// At a rate other than the display's no swap interval is asked for, and the frames come at the
// rate asked for on the wall clock: never more than the deadlines allow, and not far fewer.
TEST(PacedRun, PresentsAtItsRateOnTheWallClock)
{
    constexpr int rate = 24;
    const DisplayLog log = runOnVsyncDisplay({"--fps", std::to_string(rate)}, -1, 60);
    ASSERT_GE(log.called.size(), 60u);
    EXPECT_TRUE(log.intervals.empty());
    const double seconds = log.returned.back() - log.returned.front();
    const double framesAfterFirst = static_cast<double>(log.returned.size() - 1);
    EXPECT_LE(framesAfterFirst, seconds * rate + 1);
    EXPECT_GE(framesAfterFirst, seconds * rate / 2);
}

// apitrace's dump with the addresses that differ from run to run blanked out.
std::string glCallStream(const std::vector<std::string>& arguments, const std::string& name)
{
    const fs::path trace = scratchPath(name + ".trace");
    DemoOptions options;
    options.clockStart = 16.5;
    options.clockRate = 0;
    options.frameRate = 2;  // a frame every half second of the show: every phase, 149 frames
    options.arguments = arguments;
    options.env = {"SDL_AUDIODRIVER=dummy"};
    options.glTrace = trace.string();
    DemoProcess demo(options);
    if (demo.wait(300).exitStatus != 0) return "";
    const std::string dump = runCommand("apitrace dump --color=never '" + trace.string() + "'");
    fs::remove(trace);
    return std::regex_replace(dump, std::regex("0x[0-9a-f]+"), "0x");
}

// The lines of an apitrace dump without the calls' numbers.
std::vector<std::string> unnumbered(const std::string& stream)
{
    const std::regex callNumber("^[0-9]+ ");
    std::istringstream lines(stream);
    std::vector<std::string> calls;
    std::string line;
    while (std::getline(lines, line)) calls.push_back(std::regex_replace(line, callNumber, ""));
    return calls;
}

// A paced frame is drawn to the end before its wait, so that the swap after it only presents:
// the paced stream is the unpaced one with a glFinish before every frame's swap, and nothing else.
// The first swap is GLFW's own, of the cleared window when the context is made.
TEST(PacedRun, MakesTheSameGlCallsAsUnpacedWithTheFrameFinishedBeforeTheSwap)
{
    const std::string unpaced = glCallStream({}, "unpaced");
    const std::string paced = glCallStream({"--fps", "100"}, "paced");
    ASSERT_NE(unpaced.find("glXSwapBuffers"), std::string::npos);
    EXPECT_EQ(unpaced.find("glFinish"), std::string::npos);
    std::vector<std::string> expected;
    bool windowCleared = false;
    for (const std::string& call : unnumbered(unpaced)) {
        if (call.starts_with("glXSwapBuffers(")) {
            if (windowCleared) expected.push_back("glFinish()");
            windowCleared = true;
        }
        expected.push_back(call);
    }
    const std::vector<std::string> calls = unnumbered(paced);
    const auto [differsExpected, differs] = std::mismatch(expected.begin(), expected.end(), calls.begin(), calls.end());
    EXPECT_TRUE(differsExpected == expected.end() && differs == calls.end())
        << "first difference at line " << (differs - calls.begin()) << ": '" << (differs != calls.end() ? *differs : "")
        << "' where '" << (differsExpected != expected.end() ? *differsExpected : "") << "' was expected";
}

// On a screen of the picture's size --desktop draws the same frames: its calls are the plain
// show's, with the picture's viewport and scissor set once after the context is made.
TEST(Desktop, MakesTheSameGlCallsBesidesTheViewportAndScissor)
{
    auto numbered = [&](const std::string& stream, bool dropPictureFit) {
        std::vector<std::string> calls;
        for (const std::string& line : unnumbered(stream)) {
            // apitrace's own record of the state at the first make-current, alike in both.
            if (line.ends_with("// fake")) continue;
            if (dropPictureFit && (line.starts_with("glViewport(") || line.starts_with("glScissor(") ||
                                   line == "glEnable(cap = GL_SCISSOR_TEST)"))
                continue;
            calls.push_back(line);
        }
        return calls;
    };
    const std::string plain = glCallStream({}, "plain");
    const std::string desktop = glCallStream({"--desktop"}, "desktop");
    ASSERT_NE(plain.find("glXSwapBuffers"), std::string::npos);
    const std::vector<std::string> a = numbered(plain, false), b = numbered(desktop, true);
    const std::vector<std::string> desktopCalls = numbered(desktop, false);
    auto has = [](const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    const std::string wholePicture =
        "width = " + std::to_string(showWidth) + ", height = " + std::to_string(showHeight) + ")";
    EXPECT_TRUE(has(desktopCalls, "glViewport(x = 0, y = 0, " + wholePicture));
    EXPECT_TRUE(has(desktopCalls, "glScissor(x = 0, y = 0, " + wholePicture));
    EXPECT_TRUE(has(desktopCalls, "glEnable(cap = GL_SCISSOR_TEST)"));
    EXPECT_FALSE(has(a, "glEnable(cap = GL_SCISSOR_TEST)"));
    const auto [differsA, differsB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    EXPECT_TRUE(differsA == a.end() && differsB == b.end())
        << "first difference at line " << (differsA - a.begin()) << ": '" << (differsA != a.end() ? *differsA : "")
        << "' against '" << (differsB != b.end() ? *differsB : "") << "'";
}

}  // namespace
