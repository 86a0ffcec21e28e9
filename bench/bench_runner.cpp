// The benchmark: runs the built show in each phase and the two bare loops several times on the
// current X display, with the timing and clock libraries preloaded, then the whole show once at
// the pace of `demo --fps 60`, and the paced wait alone, and reports medians side by side and the
// pace of every phase as a text table and as JSON. bench/README.md tells what each figure means.
//
//   bench_runner [--runs N]   (default 5; bench/run.sh builds everything and starts it on Xvfb)
//   bench_runner --paced      only the paced show and the wait, about 2 minutes (paced.json)
#include "app/present_wait.h"
#include "bench/frame_stats.h"
#include "scenes/phases.h"
#include "tests/support/preload_path.h"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one kind of run measures: a phase of the show from a clock start shortly before it, or a
// bare loop. Frames whose clock lies in [from, until) count; the window closes at `until`.
struct Subject {
    const char* key;       // in the JSON
    const char* label;     // in the table
    const char* bareMode;  // null for the show
    bool clearsDepth;      // its limit is then the colour+depth loop, else the colour loop
    double clockStart;
    double from;
    double until;
    int framesPerSecond = 0;  // > 0: the show is paced, `demo --fps N`
};

// Each phase starts a little before its sample, so that the first, slower frames stay out of it.
// The closing scene needs a second of the cube show first: that sets the GL state it draws with.
// Its sample spans second 80, where the loop's own clear of the first seconds stops.
constexpr Subject subjects[] = {
    {"bare_colour", "bare loop, colour clear", "colour", false, 0, 1, 5},
    {"bare_colour_depth", "bare loop, colour+depth", "colour-depth", true, 0, 1, 5},
    {"credits", "credits", nullptr, false, 0, 1, 5},
    {"greetings", "greetings", nullptr, false, 17, 18, 22},
    {"cube_stage_1", "cube show stage 1", nullptr, true, 25, 26, 30},
    {"cube_stage_2", "cube show stage 2", nullptr, true, 41, 42, 46},
    {"cube_stage_3", "cube show stage 3", nullptr, true, 55, 56, 60},
    {"closing_scene", "closing scene", nullptr, true, 75, 78, 82},
};
// The whole show at the pace its motion is laid out for, on the real clock.
constexpr int pacedFramesPerSecond = 60;
constexpr Subject pacedShow{"paced", "paced whole show", nullptr, true, 0, 0, showEndSecond + 1,
                            pacedFramesPerSecond};

constexpr double runTimeoutSeconds = 150;

bool isShow(const Subject& subject) { return subject.bareMode == nullptr; }

struct RunOutcome {
    bool ok = false;
    std::string problem;
    RunRecord record;
    double peakRssMiB = 0.0;
    std::string output;
};

std::string readFile(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

double loadAverage()
{
    std::istringstream text(readFile("/proc/loadavg"));
    double load = 0.0;
    text >> load;
    return load;
}

RunOutcome runOnce(const Subject& subject, int repetition, const fs::path& runsDir)
{
    const std::string name = std::string(subject.key) + "-" + std::to_string(repetition);
    const fs::path timingPath = runsDir / (name + ".timing");
    const fs::path outputPath = runsDir / (name + ".out");
    fs::remove(timingPath);
    const std::string preload = preloadablePath(FRAME_TIMING_LIBRARY) + " " + preloadablePath(CLOCK_LIBRARY);

    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(isShow(subject) ? SHOW_DIR : BENCH_DIR) != 0) _exit(127);
        if (!std::freopen(outputPath.c_str(), "w", stdout)) _exit(127);
        dup2(STDOUT_FILENO, STDERR_FILENO);
        setenv("LD_PRELOAD", preload.c_str(), 1);
        setenv("CLOCK_SHIM_START", std::to_string(subject.clockStart).c_str(), 1);
        setenv("CLOCK_SHIM_RATE", "1", 1);
        setenv("BENCH_TIMING", timingPath.c_str(), 1);
        setenv("BENCH_UNTIL", std::to_string(subject.until).c_str(), 1);
        // As on a machine with a sound card, the tune is decoded while the show plays.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string rate = std::to_string(subject.framesPerSecond);
        if (isShow(subject) && subject.framesPerSecond > 0)
            execl(SHOW_DIR "/demo", "demo", "--fps", rate.c_str(), static_cast<char*>(nullptr));
        else if (isShow(subject))
            execl(SHOW_DIR "/demo", "demo", static_cast<char*>(nullptr));
        else
            execl(BARE_LOOP, "bare_loop", subject.bareMode, static_cast<char*>(nullptr));
        _exit(127);
    }

    RunOutcome outcome;
    if (pid < 0) {
        outcome.problem = "cannot start a process";
        return outcome;
    }
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(runTimeoutSeconds);
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            outcome.problem =
                "did not finish within " + std::to_string(static_cast<int>(runTimeoutSeconds)) + " s";
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.output = readFile(outputPath);
    outcome.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        outcome.problem = "ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return outcome;
    }
    const std::optional<RunRecord> record = parseTimingFile(readFile(timingPath));
    if (!record || record->frames.empty()) {
        outcome.problem = "left no timing";
        return outcome;
    }
    outcome.record = *record;
    outcome.ok = true;
    return outcome;
}

// Every figure of one subject, from all of its runs.
struct Summary {
    int runs = 0;
    int frames = 0;
    double medianFps = 0.0;
    double lowFps = 0.0;
    double slowestRunFps = 0.0;
    double fastestRunFps = 0.0;
    double swapShare = 0.0;
    double cpuMs = 0.0;
    double mainThreadMs = 0.0;
    std::vector<double> firstFrames;
    std::vector<double> peakRss;
    std::vector<StartupBreakdown> startups;
};

Summary summarise(const Subject& subject, const std::vector<RunOutcome>& outcomes)
{
    Summary summary;
    std::vector<double> medians;
    std::vector<double> lows;
    std::vector<double> shares;
    std::vector<double> cpu;
    std::vector<double> mainThread;
    for (const RunOutcome& outcome : outcomes) {
        const RateFigures rates = frameRates(outcome.record.frames, subject.from, subject.until);
        if (rates.frames == 0) continue;
        ++summary.runs;
        summary.frames += rates.frames;
        medians.push_back(rates.medianFps);
        lows.push_back(rates.lowFps);
        shares.push_back(rates.swapShare);
        cpu.push_back(rates.cpuMs);
        mainThread.push_back(rates.mainThreadMs);
        summary.firstFrames.push_back(firstFrameSeconds(outcome.record));
        summary.peakRss.push_back(outcome.peakRssMiB);
        summary.startups.push_back(startupBreakdown(outcome.record));
    }
    if (medians.empty()) return summary;
    summary.medianFps = median(medians);
    summary.lowFps = median(lows);
    summary.swapShare = median(shares);
    summary.cpuMs = median(cpu);
    summary.mainThreadMs = median(mainThread);
    summary.slowestRunFps = *std::min_element(medians.begin(), medians.end());
    summary.fastestRunFps = *std::max_element(medians.begin(), medians.end());
    return summary;
}

// Start-up figures of a set of runs: the median of each part.
struct Startup {
    double firstFrame = 0.0;
    double peakRss = 0.0;
    StartupBreakdown parts;
};

Startup startupOf(const std::vector<const Summary*>& summaries)
{
    std::vector<double> firstFrames;
    std::vector<double> peakRss;
    std::vector<StartupBreakdown> breakdowns;
    for (const Summary* summary : summaries) {
        firstFrames.insert(firstFrames.end(), summary->firstFrames.begin(), summary->firstFrames.end());
        peakRss.insert(peakRss.end(), summary->peakRss.begin(), summary->peakRss.end());
        breakdowns.insert(breakdowns.end(), summary->startups.begin(), summary->startups.end());
    }
    auto partMedian = [&](double StartupBreakdown::*part) {
        std::vector<double> values;
        for (const StartupBreakdown& breakdown : breakdowns) values.push_back(breakdown.*part);
        return median(values);
    };
    Startup startup;
    startup.firstFrame = median(firstFrames);
    startup.peakRss = median(peakRss);
    for (auto part :
         {&StartupBreakdown::window, &StartupBreakdown::firstLink, &StartupBreakdown::otherLinks,
          &StartupBreakdown::compiles, &StartupBreakdown::pictureUploads, &StartupBreakdown::glyphUploads,
          &StartupBreakdown::firstMipmap, &StartupBreakdown::otherMipmaps, &StartupBreakdown::firstDraw,
          &StartupBreakdown::firstSwap, &StartupBreakdown::rest})
        startup.parts.*part = partMedian(part);
    return startup;
}

struct NamedPart {
    const char* key;
    const char* label;
    double StartupBreakdown::*part;
};

constexpr NamedPart startupParts[] = {
    {"window_s", "window and context (glfwCreateWindow)", &StartupBreakdown::window},
    {"first_link_s", "first program link", &StartupBreakdown::firstLink},
    {"other_links_s", "other four program links", &StartupBreakdown::otherLinks},
    {"compiles_s", "all shader compiles", &StartupBreakdown::compiles},
    {"picture_uploads_s", "picture uploads (glTexImage2D)", &StartupBreakdown::pictureUploads},
    {"glyph_uploads_s", "glyph uploads (glTexImage2D)", &StartupBreakdown::glyphUploads},
    {"first_mipmap_s", "first mipmap generation", &StartupBreakdown::firstMipmap},
    {"other_mipmaps_s", "other mipmap generations", &StartupBreakdown::otherMipmaps},
    {"first_draw_s", "first draw", &StartupBreakdown::firstDraw},
    {"first_swap_s", "first buffer swap", &StartupBreakdown::firstSwap},
    {"rest_s", "the rest (decoding, glyph rendering, ...)", &StartupBreakdown::rest},
};

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// "1.23 (+4%)" against the baseline's figure at `path`, or nothing without one.
std::string againstBaseline(const std::map<std::string, double>& baseline, const std::string& path,
                            double value)
{
    const auto found = baseline.find(path);
    if (found == baseline.end() || found->second == 0.0) return "";
    const double change = (value / found->second - 1.0) * 100.0;
    char text[64];
    std::snprintf(text, sizeof text, "%+.0f%% vs baseline %.4g", change, found->second);
    return text;
}

double threadCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// The paced wait alone, on deadlines at `framesPerSecond` for `seconds`, nothing drawn in between:
// how closely it ends on them and how much of a core it takes while doing so.
WaitFigures measureWait(int framesPerSecond, double seconds)
{
    const int waits = static_cast<int>(seconds * framesPerSecond);
    std::vector<double> ended;
    ended.reserve(waits);
    const double cpuBefore = threadCpuSeconds();
    const double start = monotonicSeconds();
    for (int k = 1; k <= waits; ++k) {
        waitUntil(start + static_cast<double>(k) / framesPerSecond);
        ended.push_back(monotonicSeconds());
    }
    return waitFigures(ended, start, framesPerSecond, threadCpuSeconds() - cpuBefore);
}

constexpr int waitRates[] = {60, 500};
constexpr double waitSeconds = 5;

}  // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    bool pacedOnly = false;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::atoi(argv[2]);
    } else if (argc == 2 && std::strcmp(argv[1], "--paced") == 0) {
        pacedOnly = true;
    } else if (argc != 1) {
        std::cerr << "usage: bench_runner [--runs N | --paced]" << std::endl;
        return 2;
    }
    if (runs < 1) {
        std::cerr << "bench_runner: --runs takes a whole number of at least 1" << std::endl;
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::cerr << "bench_runner: no X display; bench/run.sh starts one (Xvfb 1600x900)" << std::endl;
        return 1;
    }
    const fs::path resultsDir = BENCH_DIR;
    const fs::path runsDir = resultsDir / "runs";
    fs::create_directories(runsDir);

    const double loadBefore = loadAverage();
    const int subjectCount = static_cast<int>(std::size(subjects));
    std::vector<std::vector<RunOutcome>> outcomes(subjectCount);
    std::string renderer;
    std::vector<std::string> problems;
    // Round after round of every subject, so that a noisy stretch of the machine spreads over all.
    for (int repetition = 1; repetition <= runs && !pacedOnly; ++repetition) {
        std::cerr << "round " << repetition << " of " << runs << ":";
        for (int i = 0; i < subjectCount; ++i) {
            const Subject& subject = subjects[i];
            std::cerr << " " << subject.key << std::flush;
            RunOutcome outcome = runOnce(subject, repetition, runsDir);
            if (!outcome.ok) {
                problems.push_back(std::string(subject.key) + " run " + std::to_string(repetition) + " " +
                                   outcome.problem +
                                   (outcome.output.empty() ? "" : ": " + outcome.output.substr(0, 300)));
                continue;
            }
            if (isShow(subject) && !outcome.output.empty())
                problems.push_back(std::string("the show printed in ") + subject.key + ": " +
                                   outcome.output.substr(0, 300));
            if (!isShow(subject) && renderer.empty())
                renderer = outcome.output.substr(0, outcome.output.find('\n'));
            outcomes[i].push_back(std::move(outcome));
        }
        std::cerr << std::endl;
    }
    std::cerr << "the whole show at --fps " << pacedFramesPerSecond << " (about 95 s)" << std::endl;
    RunOutcome paced = runOnce(pacedShow, 1, runsDir);
    if (!paced.ok)
        problems.push_back(std::string(pacedShow.key) + " run " + paced.problem +
                           (paced.output.empty() ? "" : ": " + paced.output.substr(0, 300)));
    else if (!paced.output.empty())
        problems.push_back("the show printed in the paced run: " + paced.output.substr(0, 300));
    std::cerr << "the paced wait alone (" << std::size(waitRates) * waitSeconds << " s)" << std::endl;
    std::vector<WaitFigures> waits;
    for (int rate : waitRates) waits.push_back(measureWait(rate, waitSeconds));
    const double loadAfter = loadAverage();

    std::vector<Summary> summaries;
    for (int i = 0; i < subjectCount; ++i) summaries.push_back(summarise(subjects[i], outcomes[i]));
    const Summary& bareColour = summaries[0];
    const Summary& bareDepth = summaries[1];
    std::vector<const Summary*> showSummaries;
    for (int i = 0; i < subjectCount; ++i)
        if (isShow(subjects[i])) showSummaries.push_back(&summaries[i]);
    const Startup show = startupOf(showSummaries);
    const Startup bare = startupOf({&bareColour, &bareDepth});
    // Opening the window is the same work for both and the noisiest part on a busy machine, so the
    // time after it is the fairer measure of what the show itself adds.
    const double showAfterWindow = show.firstFrame - show.parts.window;
    const double bareAfterWindow = bare.firstFrame - bare.parts.window;

    std::map<std::string, double> baseline;
    const fs::path baselinePath = BASELINE_FILE;
    if (fs::exists(baselinePath))
        for (auto& [path, value] : jsonNumbers(readFile(baselinePath))) baseline[path] = value;

    auto ratio = [](double value, double limit) { return limit > 0.0 ? value / limit : 0.0; };

    if (!pacedOnly) {
        // The table.
        std::printf(
            "\nFrame rates at 1600x900 on %s, median of %d runs per row (load average %.1f before, %.1f after)\n",
            renderer.c_str(), runs, loadBefore, loadAfter);
        std::printf("%-25s %-7s %7s %7s %7s %7s %9s %6s %6s %6s\n", "", "show", "median", "1% low", "vs", "vs",
                    "spread", "swap", "CPU", "main");
        std::printf("%-25s %-7s %7s %7s %7s %7s %9s %6s %6s %6s\n", "", "seconds", "fps", "fps", "colour",
                    "col+dep", "fps", "share", "ms", "ms");
        for (int i = 0; i < subjectCount; ++i) {
            const Subject& subject = subjects[i];
            const Summary& s = summaries[i];
            const std::string seconds = fixed(subject.from, 0) + "-" + fixed(subject.until, 0);
            std::printf("%-25s %-7s %7.1f %7.1f %7.2f %7.2f %4.0f-%-4.0f %5.0f%% %6.2f %6.2f  %s\n",
                        subject.label, seconds.c_str(), s.medianFps, s.lowFps,
                        ratio(s.medianFps, bareColour.medianFps), ratio(s.medianFps, bareDepth.medianFps),
                        s.slowestRunFps, s.fastestRunFps, s.swapShare * 100.0, s.cpuMs, s.mainThreadMs,
                        againstBaseline(baseline, std::string(subject.key) + ".median_fps", s.medianFps).c_str());
        }
        std::printf("1%% low: the rate of the slowest 1%% of frames (1 / the 99th-percentile frame time).\n"
                    "vs: ratio of the median rates. spread: the slowest and the fastest run's median.\n"
                    "swap share: time inside the buffer swap, where the rasteriser finishes the frame.\n"
                    "CPU, main: CPU time per frame of all threads and of the main thread alone.\n");
        std::size_t showRuns = 0;
        for (const Summary* summary : showSummaries) showRuns += summary->firstFrames.size();
        std::printf(
            "\nStart-up, glfwInit to the first presented frame (median of %zu show runs, %zu bare runs)\n",
            showRuns, bareColour.firstFrames.size() + bareDepth.firstFrames.size());
        std::printf("  %-12s %8s %14s\n", "", "total", "after window");
        std::printf("  %-12s %6.3f s %12.3f s  %s\n", "show", show.firstFrame, showAfterWindow,
                    againstBaseline(baseline, "startup.show_first_frame_s", show.firstFrame).c_str());
        std::printf("  %-12s %6.3f s %12.3f s\n", "bare loop", bare.firstFrame, bareAfterWindow);
        std::printf("  %-12s %6.3f s %12.3f s  (%.2f x the bare loop's first frame)\n", "show adds",
                    show.firstFrame - bare.firstFrame, showAfterWindow - bareAfterWindow,
                    ratio(show.firstFrame, bare.firstFrame));
        std::printf("  %-44s %8s %8s\n", "where it went (medians of each part)", "show", "bare");
        for (const NamedPart& part : startupParts)
            std::printf("  %-44s %7.1f ms %5.1f ms\n", part.label, show.parts.*part.part * 1000.0,
                        bare.parts.*part.part * 1000.0);

        std::printf("\nPeak resident memory: show %.1f MiB, bare loop %.1f MiB (%.2f x)  %s\n", show.peakRss,
                    bare.peakRss, ratio(show.peakRss, bare.peakRss),
                    againstBaseline(baseline, "memory.show_peak_rss_mib", show.peakRss).c_str());
    }

    const double frameMs = 1000.0 / pacedFramesPerSecond;
    const ShowPace showPaced = showPace(paced.record.frames, pacedFramesPerSecond);
    std::printf("\nPaced playback, demo --fps %d, the whole show once (one frame: %.3f ms; load average %.1f before,"
                " %.1f after)\n",
                pacedFramesPerSecond, frameMs, loadBefore, loadAfter);
    std::printf("  %-15s %-7s %7s %9s %8s %8s %8s %7s %10s %8s %8s %8s %6s %8s\n", "", "show", "frames", "median", "vs",
                "99th", "max", "missed", "missed", "release", "swap", "swap", "late", "of them");
    std::printf("  %-15s %-7s %7s %9s %8s %8s %8s %7s %10s %8s %8s %8s %6s %8s\n", "", "seconds", "", "ms", "frame",
                "pct ms", "ms", "", "after 1 s", "99th ms", "med ms", "99th ms", "rel.", "drawing");
    std::vector<PaceFigures> phasePace;
    for (const ShowPart& part : showParts) {
        phasePace.push_back(
            paceFigures(paced.record.frames, part.firstSecond, part.endSecond, pacedFramesPerSecond));
        const PaceFigures& p = phasePace.back();
        const std::string seconds = std::to_string(part.firstSecond) + "-" + std::to_string(part.endSecond);
        std::printf("  %-15s %-7s %7d %9.3f %+7.2f%% %8.2f %8.2f %7d %10d %8.2f %8.2f %8.2f %6d %8d\n", part.name,
                    seconds.c_str(), p.intervals, p.medianMs, (p.medianMs / frameMs - 1.0) * 100.0, p.p99Ms, p.maxMs,
                    p.missed, p.missedAfterFirstSecond, p.releaseP99Ms, p.swapMedianMs, p.swapP99Ms, p.lateReleases,
                    p.lateReleasesStillDrawing);
    }
    std::printf("  whole show: %d frames in %.3f s from the first to the last, %.1f expected at %d a second "
                "(%+.2f%%)\n",
                showPaced.frames, showPaced.seconds, showPaced.expectedFrames, pacedFramesPerSecond,
                ratio(showPaced.frames, showPaced.expectedFrames) * 100.0 - 100.0);
    double unpacedCpuMs = 0.0;
    for (const Summary* summary : showSummaries) unpacedCpuMs += summary->cpuMs / showSummaries.size();
    std::printf("  CPU: %.3f s per show second (main thread %.3f s)", showPaced.cpuPerSecond,
                showPaced.mainThreadCpuPerSecond);
    if (pacedOnly)
        std::printf("\n");
    else
        std::printf("; unpaced, a frame of the show takes %.2f ms\n"
                    "  (the phases' mean), %.3f s per second at %d frames a second\n",
                    unpacedCpuMs, unpacedCpuMs * pacedFramesPerSecond / 1000.0, pacedFramesPerSecond);
    std::printf("interval: from the end of one buffer swap to the end of the next. missed: an interval over\n"
                "1.5 frames; after 1 s: of those, the ones after the part's first second. release: from the start\n"
                "of one swap to the start of the next. swap: the swap's own duration. late rel.: releases over\n"
                "half a millisecond later than a frame after the one before; of them drawing: the frame was still\n"
                "being drawn when its release was due (the rest woke late from the wait).\n");

    std::printf("\nThe paced wait alone (app/present_wait.h), %.0f s at each rate, nothing drawn in between\n",
                waitSeconds);
    std::printf("  %-6s %6s %9s %8s %8s %8s %8s %9s %7s\n", "fps", "waits", "interval", "vs", "late", "late",
                "late", "late", "CPU");
    std::printf("  %-6s %6s %9s %8s %8s %8s %8s %9s %7s\n", "", "", "median ms", "frame", "med ms", "99th ms",
                "max ms", "> 0.5 ms", "of core");
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const WaitFigures& w = waits[i];
        std::printf("  %-6d %6d %9.4f %+7.3f%% %8.3f %8.3f %8.3f %9d %6.2f%%\n", waitRates[i], w.waits,
                    w.medianIntervalMs, (w.medianIntervalMs * waitRates[i] / 1000.0 - 1.0) * 100.0,
                    w.medianLateMs, w.p99LateMs, w.maxLateMs, w.lateOverHalfMs, w.cpuShare * 100.0);
    }

    // The JSON, in the baseline's layout.
    nlohmann::ordered_json results;
    results["renderer"] = renderer;
    results["cores"] = std::thread::hardware_concurrency();
    results["runs"] = runs;
    results["load_before"] = rounded(loadBefore, 2);
    results["load_after"] = rounded(loadAfter, 2);
    for (int i = 0; i < subjectCount && !pacedOnly; ++i) {
        const Subject& subject = subjects[i];
        const Summary& s = summaries[i];
        const Summary& limit = subject.clearsDepth ? bareDepth : bareColour;
        results[subject.key] = {
            {"from", subject.from},
            {"until", subject.until},
            {"runs", s.runs},
            {"frames", s.frames},
            {"median_fps", rounded(s.medianFps, 2)},
            {"low_fps", rounded(s.lowFps, 2)},
            {"slowest_run_fps", rounded(s.slowestRunFps, 2)},
            {"fastest_run_fps", rounded(s.fastestRunFps, 2)},
            {"swap_share", rounded(s.swapShare, 3)},
            {"cpu_ms", rounded(s.cpuMs, 3)},
            {"main_thread_ms", rounded(s.mainThreadMs, 3)},
            {"vs_bare_colour", rounded(ratio(s.medianFps, bareColour.medianFps), 3)},
            {"vs_bare_colour_depth", rounded(ratio(s.medianFps, bareDepth.medianFps), 3)},
            {"low_vs_its_bare_loop", rounded(ratio(s.lowFps, limit.lowFps), 3)},
        };
    }
    if (!pacedOnly) {
        nlohmann::ordered_json startupPartsJson;
        for (const NamedPart& part : startupParts) startupPartsJson[part.key] = rounded(show.parts.*part.part, 4);
        results["startup"] = {
            {"show_first_frame_s", rounded(show.firstFrame, 4)},
            {"bare_first_frame_s", rounded(bare.firstFrame, 4)},
            {"show_adds_s", rounded(show.firstFrame - bare.firstFrame, 4)},
            {"vs_bare", rounded(ratio(show.firstFrame, bare.firstFrame), 3)},
            {"show_after_window_s", rounded(showAfterWindow, 4)},
            {"bare_after_window_s", rounded(bareAfterWindow, 4)},
            {"show_adds_after_window_s", rounded(showAfterWindow - bareAfterWindow, 4)},
            {"show_parts", startupPartsJson},
        };
        results["memory"] = {
            {"show_peak_rss_mib", rounded(show.peakRss, 1)},
            {"bare_peak_rss_mib", rounded(bare.peakRss, 1)},
            {"vs_bare", rounded(ratio(show.peakRss, bare.peakRss), 3)},
        };
    }
    nlohmann::ordered_json pacedPhases;
    for (std::size_t i = 0; i < showParts.size(); ++i) {
        const PaceFigures& p = phasePace[i];
        pacedPhases[showParts[i].name] = {
            {"from", showParts[i].firstSecond},   {"until", showParts[i].endSecond},
            {"intervals", p.intervals},           {"median_ms", rounded(p.medianMs, 3)},
            {"p99_ms", rounded(p.p99Ms, 3)},      {"max_ms", rounded(p.maxMs, 3)},
            {"missed", p.missed},                 {"missed_after_first_second", p.missedAfterFirstSecond},
            {"release_p99_ms", rounded(p.releaseP99Ms, 3)}, {"swap_median_ms", rounded(p.swapMedianMs, 3)},
            {"swap_p99_ms", rounded(p.swapP99Ms, 3)},
            {"late_releases", p.lateReleases},    {"late_releases_still_drawing", p.lateReleasesStillDrawing},
        };
    }
    results["paced"] = {
        {"fps", pacedFramesPerSecond},
        {"frames", showPaced.frames},
        {"seconds", rounded(showPaced.seconds, 3)},
        {"expected_frames", rounded(showPaced.expectedFrames, 1)},
        {"frames_vs_expected", rounded(ratio(showPaced.frames, showPaced.expectedFrames), 4)},
        {"cpu_s_per_s", rounded(showPaced.cpuPerSecond, 4)},
        {"main_thread_cpu_s_per_s", rounded(showPaced.mainThreadCpuPerSecond, 4)},
        {"phases", pacedPhases},
    };
    if (!pacedOnly) results["paced"]["unpaced_cpu_ms_per_frame"] = rounded(unpacedCpuMs, 3);
    nlohmann::ordered_json waitJson;
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const WaitFigures& w = waits[i];
        waitJson[std::to_string(waitRates[i]) + "_fps"] = {
            {"waits", w.waits},
            {"median_interval_ms", rounded(w.medianIntervalMs, 4)},
            {"median_late_ms", rounded(w.medianLateMs, 4)},
            {"p99_late_ms", rounded(w.p99LateMs, 4)},
            {"max_late_ms", rounded(w.maxLateMs, 4)},
            {"late_over_half_ms", w.lateOverHalfMs},
            {"cpu_share", rounded(w.cpuShare, 5)},
        };
    }
    results["wait"] = waitJson;
    // The paced run alone leaves the full results of the last whole benchmark as they were.
    const fs::path resultsPath = resultsDir / (pacedOnly ? "paced.json" : "results.json");
    std::ofstream(resultsPath) << results.dump(2) << "\n";
    std::printf("\nWritten: %s (per-run records in %s)\n", resultsPath.c_str(), runsDir.c_str());

    for (const std::string& problem : problems) std::printf("PROBLEM: %s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}
