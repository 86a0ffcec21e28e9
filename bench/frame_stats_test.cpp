// The benchmark's arithmetic: which frames count, the rates and shares drawn from them, the
// start-up parts, and the reading of the timing file and of a baseline; and its reports: the
// subjects taken from the show's parts, the tables and the JSON that a baseline is compared with.
#include "bench/bench_report.h"
#include "bench/frame_stats.h"
#include "scenes/phases.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <map>
#include <ostream>
#include <sstream>

namespace {

// Frames 10 ms apart, the swap taking the last 4 ms of each; the clock reads the frame's index.
std::vector<FrameRecord> evenFrames(int count)
{
    std::vector<FrameRecord> frames;
    for (int i = 0; i < count; ++i) {
        const double end = 0.5 + 0.010 * i;
        frames.push_back({end - 0.004, end, static_cast<double>(i), 0.002 * i, 0.001 * i});
    }
    return frames;
}

TEST(FrameRates, CountsTheFramesWhoseClockLiesInTheSample)
{
    const RateFigures figures = frameRates(evenFrames(20), 5.0, 15.0);
    EXPECT_EQ(figures.frames, 10);  // clocks 5 to 14: each has a frame before it
    EXPECT_NEAR(figures.medianFps, 100.0, 1e-6);
    EXPECT_NEAR(figures.lowFps, 100.0, 1e-6);
    EXPECT_NEAR(figures.swapShare, 0.4, 1e-9);
    EXPECT_NEAR(figures.cpuMs, 2.0, 1e-9);
    EXPECT_NEAR(figures.mainThreadMs, 1.0, 1e-9);
}

TEST(FrameRates, TheFirstFrameOfARunHasNoTime)
{
    EXPECT_EQ(frameRates(evenFrames(5), 0.0, 100.0).frames, 4);
    EXPECT_EQ(frameRates(evenFrames(1), 0.0, 100.0).frames, 0);
    EXPECT_EQ(frameRates(evenFrames(5), 50.0, 60.0).medianFps, 0.0);
}

// A 99th percentile: one slow frame in a hundred is the 1% it leaves out, a second one is not.
TEST(FrameRates, TheLowRateFollowsMoreThanOnePercentOfSlowFrames)
{
    auto withSlowFrames = [](std::initializer_list<std::size_t> slow) {
        std::vector<FrameRecord> frames = evenFrames(101);
        for (std::size_t frame : slow)  // each of these takes 50 ms instead of 10
            for (std::size_t i = frame; i < frames.size(); ++i) {
                frames[i].swapBegin += 0.040;
                frames[i].swapEnd += 0.040;
            }
        return frameRates(frames, 0.0, 1000.0);
    };
    EXPECT_NEAR(withSlowFrames({60}).lowFps, 100.0, 1e-6);
    EXPECT_NEAR(withSlowFrames({30, 60}).lowFps, 20.0, 1e-6);
    EXPECT_NEAR(withSlowFrames({30, 60}).medianFps, 100.0, 1e-6);
}

struct StatCase {
    const char* name;
    std::vector<double> values;
    double median;
    double percentile99;
};

void PrintTo(const StatCase& c, std::ostream* out) { *out << c.name; }

class Statistics : public testing::TestWithParam<StatCase> {};

TEST_P(Statistics, MedianAndNearestRankPercentile)
{
    EXPECT_DOUBLE_EQ(median(GetParam().values), GetParam().median);
    EXPECT_DOUBLE_EQ(percentile(GetParam().values, 0.99), GetParam().percentile99);
}

INSTANTIATE_TEST_SUITE_P(Values, Statistics,
                         testing::Values(StatCase{"none", {}, 0.0, 0.0}, StatCase{"one", {7.0}, 7.0, 7.0},
                                         StatCase{"odd", {3.0, 1.0, 2.0}, 2.0, 3.0},
                                         StatCase{"even", {4.0, 1.0, 3.0, 2.0}, 2.5, 4.0}),
                         [](const testing::TestParamInfo<StatCase>& info) { return info.param.name; });

TEST(StartupBreakdown, SplitsTheFirstOfEachDriverCostFromTheOthers)
{
    RunRecord run;
    run.calls = {{"glfwCreateWindow", 0.00, 0.20, 0},     {"glCompileShader", 0.20, 0.21, 0},
                 {"glLinkProgram", 0.21, 0.24, 0},        {"glLinkProgram", 0.24, 0.25, 0},
                 {"glTexImage2D", 0.25, 0.26, 16 * 16},   {"glGenerateMipmap", 0.26, 0.36, 0},
                 {"glTexImage2D", 0.36, 0.38, 256 * 256}, {"glGenerateMipmap", 0.38, 0.39, 0},
                 {"glDrawArrays", 0.39, 0.40, 0},         {"glDrawArrays", 0.40, 0.45, 0}};
    run.frames = {{0.46, 0.50, 0.0, 0.0, 0.0}};
    const StartupBreakdown parts = startupBreakdown(run);
    EXPECT_NEAR(parts.window, 0.20, 1e-9);
    EXPECT_NEAR(parts.compiles, 0.01, 1e-9);
    EXPECT_NEAR(parts.firstLink, 0.03, 1e-9);
    EXPECT_NEAR(parts.otherLinks, 0.01, 1e-9);
    EXPECT_NEAR(parts.glyphUploads, 0.01, 1e-9);
    EXPECT_NEAR(parts.pictureUploads, 0.02, 1e-9);
    EXPECT_NEAR(parts.firstMipmap, 0.10, 1e-9);
    EXPECT_NEAR(parts.otherMipmaps, 0.01, 1e-9);
    EXPECT_NEAR(parts.firstDraw, 0.01, 1e-9);
    EXPECT_NEAR(parts.firstSwap, 0.04, 1e-9);
    EXPECT_NEAR(parts.rest, 0.50 - 0.44, 1e-9);
    EXPECT_DOUBLE_EQ(firstFrameSeconds(run), 0.50);
}

// A paced run at 50 frames a second (20 ms): the clock reads the frame's index / 10. Each swap
// takes 1 ms unless swapsMs says otherwise for it.
std::vector<FrameRecord> pacedFrames(const std::vector<double>& intervalsMs, const std::vector<double>& swapsMs = {})
{
    std::vector<FrameRecord> frames{{0.0, 1.0, 0.0, 0.0, 0.0}};
    for (std::size_t i = 0; i < intervalsMs.size(); ++i) {
        const double end = frames.back().swapEnd + intervalsMs[i] / 1000.0;
        const double swap = (i < swapsMs.size() ? swapsMs[i] : 1.0) / 1000.0;
        frames.push_back({end - swap, end, static_cast<double>(frames.size()) / 10.0, 0.0, 0.0});
    }
    return frames;
}

TEST(PacedRun, IntervalsAndMissedDeadlinesPerPhase)
{
    // Clocks 0.1 .. 3.0; the phase [0.5, 2.5) holds the intervals of frames 5 to 24.
    std::vector<double> intervals(30, 20.0);
    intervals[6] = 45.0;   // frame 7, clock 0.7: missed in the phase's first second
    intervals[16] = 31.0;  // frame 17, clock 1.7: over 1.5 frames, missed
    intervals[17] = 29.0;  // under 1.5 frames, not missed
    intervals[26] = 90.0;  // frame 27, outside the phase
    const PaceFigures figures = paceFigures(pacedFrames(intervals), 0.5, 2.5, 50);
    EXPECT_EQ(figures.intervals, 20);
    EXPECT_NEAR(figures.medianMs, 20.0, 1e-6);
    EXPECT_NEAR(figures.p99Ms, 45.0, 1e-6);
    EXPECT_NEAR(figures.maxMs, 45.0, 1e-6);
    EXPECT_EQ(figures.missed, 2);
    EXPECT_EQ(figures.missedAfterFirstSecond, 1);

    EXPECT_EQ(paceFigures(pacedFrames(intervals), 5.0, 6.0, 50).intervals, 0);
}

// An interval is the release's interval plus the change in the swap's duration: a swap 3 ms longer
// than the one before lengthens the interval, not the release's.
TEST(PacedRun, SplitsTheIntervalsIntoReleasesAndSwaps)
{
    std::vector<double> intervals(30, 20.0), swaps(30, 1.0);
    intervals[9] = 23.0;  // frame 10, clock 1.0: its swap 3 ms longer, released on time
    swaps[9] = 4.0;
    intervals[10] = 17.0;
    intervals[19] = 26.0;  // frame 20, clock 2.0: released 6 ms late
    intervals[20] = 14.0;
    const PaceFigures figures = paceFigures(pacedFrames(intervals, swaps), 0.5, 2.5, 50);
    EXPECT_NEAR(figures.p99Ms, 26.0, 1e-6);
    EXPECT_NEAR(figures.releaseP99Ms, 26.0, 1e-6);
    EXPECT_NEAR(figures.swapMedianMs, 1.0, 1e-6);
    EXPECT_NEAR(figures.swapP99Ms, 4.0, 1e-6);

    swaps[19] = 7.0;  // the same late interval, now from a long swap released on time
    const PaceFigures fromTheSwap = paceFigures(pacedFrames(intervals, swaps), 0.5, 2.5, 50);
    EXPECT_NEAR(fromTheSwap.p99Ms, 26.0, 1e-6);
    EXPECT_NEAR(fromTheSwap.releaseP99Ms, 20.0, 1e-6);
    EXPECT_NEAR(fromTheSwap.swapP99Ms, 7.0, 1e-6);
}

// A late release either waited for its frame's drawing or woke late from the wait: the frame's
// drawing ended after the release was due, or before it.
TEST(PacedRun, TellsLateReleasesThatWaitedForTheDrawingFromLateWakeUps)
{
    std::vector<double> intervals(30, 20.0);
    intervals[9] = 23.0;  // frame 10: released 3 ms late, its drawing done 2 ms after it was due
    intervals[10] = 17.0;
    intervals[14] = 22.0;  // frame 15: released 2 ms late, drawn 5 ms before it was due
    intervals[15] = 18.0;
    intervals[19] = 20.4;  // frame 20: 0.4 ms late, within the half millisecond
    intervals[20] = 19.6;
    std::vector<FrameRecord> frames = pacedFrames(intervals);
    for (std::size_t i = 1; i < frames.size(); ++i) frames[i].drawn = frames[i - 1].swapBegin + 0.015;
    frames[10].drawn = frames[9].swapBegin + 0.022;
    const PaceFigures figures = paceFigures(frames, 0.5, 2.5, 50);
    EXPECT_EQ(figures.lateReleases, 2);
    EXPECT_EQ(figures.lateReleasesStillDrawing, 1);
    // Drawn from the end of the swap before (1 ms after its start): 14 ms, frame 10's 21 ms once.
    EXPECT_NEAR(figures.drawMedianMs, 14.0, 1e-6);
    EXPECT_NEAR(figures.drawP99Ms, 21.0, 1e-6);

    const PaceFigures unnoted = paceFigures(pacedFrames(intervals), 0.5, 2.5, 50);  // no glFinish noted
    EXPECT_EQ(unnoted.lateReleasesStillDrawing, 0);
    EXPECT_EQ(unnoted.drawP99Ms, 0.0);
}

TEST(PacedRun, WholeShowFramesAgainstWallTime)
{
    const ShowPace pace = showPace(pacedFrames(std::vector<double>(100, 20.0)), 50);
    EXPECT_EQ(pace.frames, 101);
    EXPECT_NEAR(pace.seconds, 2.0, 1e-9);
    EXPECT_NEAR(pace.expectedFrames, 101.0, 1e-9);
    EXPECT_EQ(showPace({}, 50).frames, 0);

    std::vector<FrameRecord> frames = pacedFrames(std::vector<double>(100, 20.0));
    frames.front().processCpu = 1.0;
    frames.front().mainThreadCpu = 0.5;
    frames.back().processCpu = 1.6;  // 0.6 s over the 2 s between the first and the last frame
    frames.back().mainThreadCpu = 0.7;
    const ShowPace withCpu = showPace(frames, 50);
    EXPECT_NEAR(withCpu.cpuPerSecond, 0.3, 1e-9);
    EXPECT_NEAR(withCpu.mainThreadCpuPerSecond, 0.1, 1e-9);
}

// A 100 x 10 screen: a picture in one report, in strips, a pointer's few pixels, and a half.
TEST(ScreenWatch, PicturesFromTheServersDamageReports)
{
    const std::vector<ScreenDamage> damages{
        {1.000, 1000},                                // a whole picture
        {1.0166, 400}, {1.0168, 400}, {1.0172, 200},  // one picture in three strips
        {1.0200, 16},                                 // the pointer moved: no picture
        {1.0333, 400}, {1.0350, 400},                 // two strips too far apart: neither a picture
        {1.0500, 500},                                // half the screen: a picture
        {1.0600, 1000}, {1.0603, 1000},               // two whole pictures in quick succession
    };
    const std::vector<double> pictures = picturesOnScreen(damages, 1000);
    EXPECT_EQ(pictures, (std::vector<double>{1.000, 1.0172, 1.0500, 1.0600, 1.0603}));
    EXPECT_TRUE(picturesOnScreen({}, 1000).empty());
}

// The show's window and the small ones beside it on a 100 x 10 screen: only the covering window's
// going ends the pictures, and a covering window mapped again brings them back.
TEST(ScreenWatch, PicturesEndWhenTheCoveringWindowGoes)
{
    RootWindows windows;
    noteWindowSize(windows, 1, 1000);  // the show's window, full screen
    noteWindowSize(windows, 2, 40);    // a small window
    noteWindowMapped(windows, 1, 1000);
    noteWindowMapped(windows, 2, 1000);
    noteWindowGone(windows, 2, true);
    EXPECT_TRUE(windows.showing) << "a small window went";
    noteWindowSize(windows, 3, 500);  // half the screen: covering too
    noteWindowMapped(windows, 3, 1000);
    noteWindowGone(windows, 1, false);
    EXPECT_TRUE(windows.showing) << "a covering window is still mapped";
    noteWindowGone(windows, 3, true);
    EXPECT_FALSE(windows.showing) << "the last covering window went";
    noteWindowGone(windows, 1, true);
    EXPECT_FALSE(windows.showing);
    noteWindowMapped(windows, 2, 1000);
    EXPECT_FALSE(windows.showing) << "a window gone is not known any more";
    noteWindowSize(windows, 4, 1000);
    noteWindowMapped(windows, 4, 1000);
    EXPECT_TRUE(windows.showing) << "a covering window came";
}

TEST(PacedWait, LatenessIntervalsAndCpuShare)
{
    // Deadlines 10 + k / 100: the third wait ends 2 ms late, the others 0.1 ms.
    std::vector<double> ended;
    for (int k = 1; k <= 5; ++k) ended.push_back(10.0 + k / 100.0 + (k == 3 ? 0.002 : 0.0001));
    const WaitFigures figures = waitFigures(ended, 10.0, 100, 0.0005);
    EXPECT_EQ(figures.waits, 5);
    EXPECT_NEAR(figures.medianLateMs, 0.1, 1e-6);
    EXPECT_NEAR(figures.maxLateMs, 2.0, 1e-6);
    EXPECT_EQ(figures.lateOverHalfMs, 1);
    EXPECT_NEAR(figures.medianIntervalMs, 10.0, 1e-6);  // 11.9, 8.1, 10, 10: the middle two's mean
    EXPECT_NEAR(figures.cpuShare, 0.0005 / 0.0501, 1e-9);
    EXPECT_EQ(waitFigures({}, 0.0, 60, 0.0).waits, 0);
}

TEST(TimingFile, ReadsCallsAndFramesAndRefusesAnythingElse)
{
    const std::optional<RunRecord> run =
        parseTimingFile("call glLinkProgram 0.1 0.2 0\nframe 0.3 0.4 17.5 0.05 0.01 0.29\n\n");
    ASSERT_TRUE(run);
    ASSERT_EQ(run->calls.size(), 1u);
    EXPECT_EQ(run->calls[0].name, "glLinkProgram");
    ASSERT_EQ(run->frames.size(), 1u);
    EXPECT_DOUBLE_EQ(run->frames[0].clock, 17.5);
    EXPECT_DOUBLE_EQ(run->frames[0].mainThreadCpu, 0.01);
    EXPECT_DOUBLE_EQ(run->frames[0].drawn, 0.29);

    EXPECT_FALSE(parseTimingFile("frame 0.3 0.4 17.5\n"));  // cut short
    EXPECT_FALSE(parseTimingFile("swap 0.3 0.4\n"));
}

TEST(Baseline, NumbersUnderTheirDottedPaths)
{
    const auto numbers = jsonNumbers(R"({"renderer": "llvmpipe", "runs": 5,
        "credits": {"median_fps": 363.5, "low_fps": 1.2e2},
        "startup": {"show_parts": {"rest_s": -0.01}}})");
    const std::map<std::string, double> byPath(numbers.begin(), numbers.end());
    const std::map<std::string, double> expected = {{"runs", 5.0},
                                                    {"credits.median_fps", 363.5},
                                                    {"credits.low_fps", 120.0},
                                                    {"startup.show_parts.rest_s", -0.01}};
    EXPECT_EQ(byPath, expected);
    EXPECT_TRUE(jsonNumbers("not json").empty());
}

// A renderer string with quotes and backslashes in it must not end the reading.
TEST(Baseline, EscapedStringsAndArrays)
{
    const auto numbers = jsonNumbers(R"({"renderer": "a \"quoted\" \\ name", "list": [1, 2], "runs": 7})");
    const std::map<std::string, double> byPath(numbers.begin(), numbers.end());
    EXPECT_EQ(byPath, (std::map<std::string, double>{{"runs", 7.0}}));
}

// Each part of the show is measured under its own name, inside the part, once the part has begun
// as in the show and the driver's first compiles of its code are behind.
TEST(Subjects, OnePerPartOfTheShowWithinIt)
{
    const std::vector<Subject> subjects = benchSubjects();
    ASSERT_EQ(subjects.size(), 2 + showParts.size());
    EXPECT_STREQ(subjects[0].bareMode, "colour");
    EXPECT_STREQ(subjects[1].bareMode, "colour-depth");
    for (std::size_t i = 0; i < showParts.size(); ++i) {
        const ShowPart& part = showParts[i];
        const Subject& subject = subjects[2 + i];
        SCOPED_TRACE(part.name);
        EXPECT_EQ(subject.key, part.name);
        EXPECT_EQ(subject.bareMode, nullptr);
        EXPECT_EQ(subject.framesPerSecond, 0);
        EXPECT_GE(subject.from, part.firstSecond + 1);
        EXPECT_GE(subject.from, subject.clockStart + 1);
        EXPECT_LE(subject.until, part.endSecond);
        EXPECT_GE(subject.until - subject.from, 3);
        // The cube show sets the GL state that the lamp scene draws with: it must play first.
        if (part.firstSecond > 0) {
            EXPECT_LT(subject.clockStart, part.firstSecond);
        }
        EXPECT_EQ(subject.clearsDepth, part.firstSecond >= cubeShowFirstSecond);
    }
}

// Frames at `fps` with the show's clock running from `from` to `until`, the swap taking 1 ms and
// each frame drawn 2 ms after the swap before.
std::vector<FrameRecord> steadyFrames(double from, double until, double fps)
{
    std::vector<FrameRecord> frames;
    for (double clock = from; clock < until; clock += 1.0 / fps) {
        const double end = 0.5 + clock - from;
        frames.push_back({end - 0.001, end, clock, 0.003 * (clock - from) * fps, 0.001 * (clock - from) * fps,
                          end - 1.0 / fps + 0.002});
    }
    return frames;
}

// Two rounds of every subject at 100 frames a second, the lamp scene at 50, a paced show and the
// waits.
BenchResults sitting(bool pacedOnly)
{
    BenchResults results;
    results.pacedOnly = pacedOnly;
    results.renderer = "llvmpipe";
    results.rounds = 2;
    if (!pacedOnly) results.subjects = benchSubjects();
    for (const Subject& subject : results.subjects) {
        const double fps = subject.key == showParts.back().name ? 50.0 : 100.0;
        results.runs.push_back(std::vector<MeasuredRun>(2, {{steadyFrames(subject.clockStart, subject.until, fps), {}}, 90.0}));
    }
    results.paced.frames = steadyFrames(0, showEndSecond, 60);
    for (int rate : {60, 500}) results.waits.push_back({rate, 5, {}});  // the runner's rates
    return results;
}

std::map<std::string, double> numbersOf(const nlohmann::ordered_json& json)
{
    const auto numbers = jsonNumbers(json.dump());
    return {numbers.begin(), numbers.end()};
}

// A figure that the baseline holds and the report no longer writes (a part renamed, a key
// changed) would silently drop out of every comparison.
TEST(Report, WritesEveryFigureOfTheBaseline)
{
    std::ifstream file(BASELINE_FILE);
    std::stringstream baseline;
    baseline << file.rdbuf();
    const auto expected = jsonNumbers(baseline.str());
    ASSERT_FALSE(expected.empty());
    const std::map<std::string, double> written = numbersOf(jsonReport(sitting(false)));
    for (const auto& [path, value] : expected) EXPECT_EQ(written.count(path), 1u) << path;
}

TEST(Report, TablesPerPartAgainstTheBaseline)
{
    const std::string lampScene = showParts.back().name;
    const std::map<std::string, double> baseline{{lampScene + ".median_fps", 40.0},
                                                 {std::string(showParts.front().name) + ".median_fps", 0.0}};
    const std::string text = textReport(sitting(false), baseline);
    for (const ShowPart& part : showParts) EXPECT_NE(text.find(std::string("\n") + part.name + " "), std::string::npos);
    const std::size_t lampRow = text.find("\n" + lampScene + " ");
    ASSERT_NE(lampRow, std::string::npos);
    const std::string row = text.substr(lampRow + 1, text.find('\n', lampRow + 1) - lampRow - 1);
    EXPECT_NE(row.find(" 77-81 "), std::string::npos) << row;
    EXPECT_NE(row.find("+25% vs baseline 40"), std::string::npos) << row;
    EXPECT_EQ(text.find("vs baseline 0"), std::string::npos);  // a zero in the baseline compares nothing
    EXPECT_NE(text.find("Start-up"), std::string::npos);
}

// The paced run alone writes its own figures only, so that the last whole sitting's stay.
TEST(Report, PacedAloneReportsThePacedShowAndTheWait)
{
    const BenchResults results = sitting(true);
    const std::string text = textReport(results, {});
    EXPECT_EQ(text.find("Frame rates"), std::string::npos);
    EXPECT_EQ(text.find("Start-up"), std::string::npos);
    EXPECT_NE(text.find("Paced playback"), std::string::npos);
    EXPECT_NE(text.find("The paced wait alone"), std::string::npos);

    const std::map<std::string, double> numbers = numbersOf(jsonReport(results));
    EXPECT_EQ(numbers.count("startup.show_first_frame_s"), 0u);
    EXPECT_EQ(numbers.count("credits.median_fps"), 0u);
    for (const ShowPart& part : showParts) {
        SCOPED_TRACE(part.name);
        const std::string phase = std::string("paced.phases.") + part.name + ".";
        EXPECT_NEAR(numbers.at(phase + "median_ms"), 1000.0 / 60, 0.01);
        EXPECT_NEAR(numbers.at(phase + "draw_median_ms"), 2.0, 0.01);
    }
    EXPECT_EQ(numbers.at("wait.60_fps.waits"), 0.0);
}

}  // namespace
