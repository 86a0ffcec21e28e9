// The benchmark's subjects and reports.
#include "bench/bench_report.h"

#include "scenes/phases.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// A sample window of this many seconds gives a few hundred frames even to the slowest part.
constexpr double windowSeconds = 4;

// The bare loops clear the show's full-screen window and swap: the limits of the machine.
const Subject bareColour{"bare_colour", "colour", false, 0, 1, 1 + windowSeconds};
// The `true` is clearsDepth, by which figuresOf tells the two bare loops apart. Both are measured
// from second 1 to second 5 of their run.
const Subject bareColourDepth{"bare_colour_depth", "colour-depth", true, 0, 1, 1 + windowSeconds};

// Every figure of one subject, from all of its runs.
struct Summary {
    // Counts only the runs that had frames inside the subject's window, so it can be lower than
    // the number of rounds.
    int runs = 0;
    int frames = 0;
    // The rates and times from here on are taken across runs: each run gives one figure, and the
    // median of those is kept.
    double medianFps = 0.0;
    double lowFps = 0.0;
    // The lowest of the runs' medians, not the rate of the slowest frame; together with the next
    // field it shows how far the runs disagree.
    double slowestRunFps = 0.0;
    double fastestRunFps = 0.0;
    // A fraction of the frame time; the table multiplies it by 100.
    double swapShare = 0.0;
    double cpuMs = 0.0;
    double mainThreadMs = 0.0;
    // One entry per counted run in this and the next two lists. They stay raw so that startupOf
    // can pool the runs of several subjects before it takes a median.
    std::vector<double> firstFrames;
    std::vector<double> peakRss;
    std::vector<StartupBreakdown> startups;
};

// Reduces each run to its own figures first and then takes the median over the runs, so one
// disturbed run hardly moves the result. Three runs with medians of 100, 120 and 60 fps give 100,
// with a spread of 60 to 120.
Summary summarise(const Subject& subject, const std::vector<MeasuredRun>& runs)
{
    Summary summary;
    std::vector<double> medians, lows, shares, cpu, mainThread;
    for (const MeasuredRun& run : runs) {
        const RateFigures rates = frameRates(run.record.frames, subject.from, subject.until);
        // A run without a frame in the window is left out altogether, its start-up and memory
        // figures included. Its zeros would otherwise pull the medians down, and the lists would
        // no longer describe the same set of runs.
        if (rates.frames == 0) continue;
        ++summary.runs;
        summary.frames += rates.frames;
        medians.push_back(rates.medianFps);
        lows.push_back(rates.lowFps);
        shares.push_back(rates.swapShare);
        cpu.push_back(rates.cpuMs);
        mainThread.push_back(rates.mainThreadMs);
        summary.firstFrames.push_back(firstFrameSeconds(run.record));
        summary.peakRss.push_back(run.peakRssMiB);
        summary.startups.push_back(startupBreakdown(run.record));
    }
    // With no counted run the summary stays all zero. The return must come before the minimum and
    // maximum below, because on an empty list those yield the end iterator, which must not be
    // dereferenced.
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
    // In seconds from glfwInit, while peakRss is in MiB.
    double firstFrame = 0.0;
    double peakRss = 0.0;
    // Each part has its own median, so the parts need not add up to firstFrame. Take runs with
    // window times 0.1, 0.2, 0.3 and remainders 0.3, 0.1, 0.1: the totals' median is 0.4, but the
    // parts' medians are 0.2 and 0.1.
    StartupBreakdown parts;
};

// Ties a member of StartupBreakdown to its two names through a pointer to member, so one loop can
// work out, print or export the parts without naming them.
struct NamedPart {
    // The name in the JSON report; the `_s` ending marks seconds, whereas the text table prints
    // milliseconds.
    const char* key;
    // The row title in the text table, which pads it to 44 characters; a longer one would push its
    // row out of line.
    const char* label;
    double StartupBreakdown::*part;
};

// The order here is the order of the table's rows and of the JSON keys. A member of
// StartupBreakdown that is not listed is neither worked out by startupOf nor reported.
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

// Pools the runs of all the given summaries and takes medians over the pool, so each run weighs
// the same whichever subject it belongs to. This is not a median of the subjects' medians.
Startup startupOf(const std::vector<const Summary*>& summaries)
{
    std::vector<double> firstFrames, peakRss;
    std::vector<StartupBreakdown> breakdowns;
    for (const Summary* summary : summaries) {
        firstFrames.insert(firstFrames.end(), summary->firstFrames.begin(), summary->firstFrames.end());
        peakRss.insert(peakRss.end(), summary->peakRss.begin(), summary->peakRss.end());
        breakdowns.insert(breakdowns.end(), summary->startups.begin(), summary->startups.end());
    }
    Startup startup;
    startup.firstFrame = median(firstFrames);
    startup.peakRss = median(peakRss);
    // One pass per part: the pointer to member reads the part from each breakdown and then names
    // the field of the result that receives the median.
    for (const NamedPart& named : startupParts) {
        std::vector<double> values;
        for (const StartupBreakdown& breakdown : breakdowns) values.push_back(breakdown.*named.part);
        startup.parts.*named.part = median(values);
    }
    return startup;
}

// What the tables and the JSON share, worked out once from the results.
struct Figures {
    // The pointers below point into this vector, so it must not grow once they are set. Moving a
    // Figures keeps them good, since a moved vector keeps its elements; a copy would still point
    // into the original.
    std::vector<Summary> summaries;  // per subject
    // figuresOf leaves neither of these two null: without a matching subject they point to an
    // all-zero summary.
    const Summary* bareColour = nullptr;
    const Summary* bareColourDepth = nullptr;
    std::vector<const Summary*> showSummaries;
    Startup show;
    Startup bare;
    // Opening the window is the same work for both and the noisiest part on a busy machine, so the
    // time after it is the fairer measure of what the show itself adds.
    double showAfterWindow = 0.0;
    double bareAfterWindow = 0.0;
    double unpacedCpuMs = 0.0;  // the mean over the show's parts
    ShowPace paced;
    std::vector<PaceFigures> pacedParts;  // per part of the show
};

// A null bareMode is what marks a part of the show; the bare loops carry the name of their mode
// there.
bool isShow(const Subject& subject) { return subject.bareMode == nullptr; }

// Works out the shared numbers for both reports. It needs one entry in results.runs for each
// subject, at the same index.
Figures figuresOf(const BenchResults& results)
{
    Figures figures;
    // Static because the returned Figures may still point to it after the call. Its zeros turn
    // ratios against a missing bare loop into 0, and it adds no runs to the pooled start-up
    // figures.
    static const Summary none;
    figures.bareColour = figures.bareColourDepth = &none;
    for (std::size_t i = 0; i < results.subjects.size(); ++i)
        figures.summaries.push_back(summarise(results.subjects[i], results.runs[i]));
    // A second pass, because push_back may move the summaries to new storage: addresses taken
    // while the first loop was still filling the vector could be left dangling.
    for (std::size_t i = 0; i < results.subjects.size(); ++i) {
        const Subject& subject = results.subjects[i];
        // For a bare loop, the conditional in the other branch selects which of the two pointers
        // is assigned, by clearsDepth. If two subjects cleared the same buffers, the later one
        // would win.
        if (isShow(subject))
            figures.showSummaries.push_back(&figures.summaries[i]);
        else
            (subject.clearsDepth ? figures.bareColourDepth : figures.bareColour) = &figures.summaries[i];
    }
    figures.show = startupOf(figures.showSummaries);
    // Both bare loops are pooled, so the bare start-up figures rest on the runs of the two
    // together.
    figures.bare = startupOf({figures.bareColour, figures.bareColourDepth});
    // A difference of two medians, not the median of each run's own difference.
    figures.showAfterWindow = figures.show.firstFrame - figures.show.parts.window;
    figures.bareAfterWindow = figures.bare.firstFrame - figures.bare.parts.window;
    // Dividing inside the loop leaves the sum at 0 when there are no show parts, where a division
    // afterwards would be 0 / 0.
    for (const Summary* summary : figures.showSummaries)
        figures.unpacedCpuMs += summary->cpuMs / static_cast<double>(figures.showSummaries.size());
    // The paced figures come straight from the frames of the single paced run and do not pass
    // through summarise.
    figures.paced = showPace(results.paced.frames, pacedFramesPerSecond);
    // Filled in the order of showParts, because both reports read the two lists with one index.
    for (const ShowPart& part : showParts)
        figures.pacedParts.push_back(
            paceFigures(results.paced.frames, part.firstSecond, part.endSecond, pacedFramesPerSecond));
    return figures;
}

// Gives 0 when the limit is missing or zero, so a table shows 0.00 instead of infinity. A median
// of 90 fps against a limit of 120 gives 0.75.
double ratio(double value, double limit) { return limit > 0.0 ? value / limit : 0.0; }

// Rounds halves away from zero. With two decimals, 59.947 becomes 5994.7, then 5995, then 59.95.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The attribute lets the compiler check the arguments from the third on against the format in the
// second, as it does for printf.
__attribute__((format(printf, 2, 3))) void appendf(std::string& text, const char* format, ...)
{
    // One call adds at most 511 characters, and vsnprintf cuts off the rest without notice. The
    // long legends are therefore appended with += instead.
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    text += line;
}

// "+4% vs baseline 1.23" against the baseline's figure at `path`, or nothing without one.
std::string againstBaseline(const std::map<std::string, double>& baseline, const std::string& path, double value)
{
    // The callers' paths are jsonReport's nested keys joined by dots, such as
    // startup.show_first_frame_s. A key renamed on one side only would make the comparison vanish
    // without a message.
    const auto found = baseline.find(path);
    // A baseline of zero counts as none, since the change is worked out by dividing by it.
    if (found == baseline.end() || found->second == 0.0) return "";
    std::string text;
    // A value of 110 against 100 gives "+10% vs baseline 100". The sign shows direction only: a
    // plus is good for a frame rate but bad for a start-up time or memory.
    appendf(text, "%+.0f%% vs baseline %.4g", (value / found->second - 1.0) * 100.0, found->second);
    return text;
}

void appendRates(std::string& text, const BenchResults& results, const Figures& figures,
                 const std::map<std::string, double>& baseline)
{
    appendf(text, "\nFrame rates at 1600x900 on %s, median of %d runs per row (load average %.1f before, %.1f after)\n",
            results.renderer.c_str(), results.rounds, results.loadBefore, results.loadAfter);
    // The two heading lines and the rows below share their column widths, so a changed width has
    // to be changed in all three. The spread's heading is 9 wide because its cell is 4 digits, a
    // dash and 4 digits.
    appendf(text, "%-25s %-7s %7s %7s %7s %7s %9s %6s %6s %6s\n", "", "show", "median", "1% low", "vs", "vs",
            "spread", "swap", "CPU", "main");
    appendf(text, "%-25s %-7s %7s %7s %7s %7s %9s %6s %6s %6s\n", "", "seconds", "fps", "fps", "colour", "col+dep",
            "fps", "share", "ms", "ms");
    for (std::size_t i = 0; i < results.subjects.size(); ++i) {
        const Subject& subject = results.subjects[i];
        const Summary& s = figures.summaries[i];
        const std::string label = isShow(subject) ? subject.key : std::string("bare loop, ") + subject.bareMode;
        const std::string seconds = std::to_string(static_cast<int>(subject.from)) + "-" +
                                    std::to_string(static_cast<int>(subject.until));
        // Every row is compared with both bare loops, so each bare loop reads 1.00 against itself,
        // and its other ratio shows what clearing depth costs on this machine.
        appendf(text, "%-25s %-7s %7.1f %7.1f %7.2f %7.2f %4.0f-%-4.0f %5.0f%% %6.2f %6.2f  %s\n", label.c_str(),
                seconds.c_str(), s.medianFps, s.lowFps, ratio(s.medianFps, figures.bareColour->medianFps),
                ratio(s.medianFps, figures.bareColourDepth->medianFps), s.slowestRunFps, s.fastestRunFps,
                s.swapShare * 100.0, s.cpuMs, s.mainThreadMs,
                againstBaseline(baseline, subject.key + ".median_fps", s.medianFps).c_str());
    }
    text += "1% low: the rate of the slowest 1% of frames (1 / the 99th-percentile frame time).\n"
            "vs: ratio of the median rates. spread: the slowest and the fastest run's median.\n"
            "swap share: time inside the buffer swap, where the rasteriser finishes the frame.\n"
            "CPU, main: CPU time per frame of all threads and of the main thread alone.\n";
}

void appendStartup(std::string& text, const Figures& figures, const std::map<std::string, double>& baseline)
{
    // Counts the runs that entered the medians, over all parts of the show; runs skipped by
    // summarise are not among them.
    std::size_t showRuns = 0;
    for (const Summary* summary : figures.showSummaries) showRuns += summary->firstFrames.size();
    const Startup& show = figures.show;
    const Startup& bare = figures.bare;
    appendf(text, "\nStart-up, glfwInit to the first presented frame (median of %zu show runs, %zu bare runs)\n",
            showRuns, figures.bareColour->firstFrames.size() + figures.bareColourDepth->firstFrames.size());
    appendf(text, "  %-12s %8s %14s\n", "", "total", "after window");
    appendf(text, "  %-12s %6.3f s %12.3f s  %s\n", "show", show.firstFrame, figures.showAfterWindow,
            againstBaseline(baseline, "startup.show_first_frame_s", show.firstFrame).c_str());
    appendf(text, "  %-12s %6.3f s %12.3f s\n", "bare loop", bare.firstFrame, figures.bareAfterWindow);
    // The ratio in brackets compares the whole times to the first frame, window included, although
    // it stands after the figure without the window.
    appendf(text, "  %-12s %6.3f s %12.3f s  (%.2f x the bare loop's first frame)\n", "show adds",
            show.firstFrame - bare.firstFrame, figures.showAfterWindow - figures.bareAfterWindow,
            ratio(show.firstFrame, bare.firstFrame));
    appendf(text, "  %-44s %8s %8s\n", "where it went (medians of each part)", "show", "bare");
    for (const NamedPart& part : startupParts)
        appendf(text, "  %-44s %7.1f ms %5.1f ms\n", part.label, show.parts.*part.part * 1000.0,
                bare.parts.*part.part * 1000.0);
    appendf(text, "\nPeak resident memory: show %.1f MiB, bare loop %.1f MiB (%.2f x)  %s\n", show.peakRss,
            bare.peakRss, ratio(show.peakRss, bare.peakRss),
            againstBaseline(baseline, "memory.show_peak_rss_mib", show.peakRss).c_str());
}

void appendPaced(std::string& text, const BenchResults& results, const Figures& figures)
{
    // The length of one frame at the paced rate, against which the medians below are judged; 60
    // frames a second would make it 16.667 ms.
    const double frameMs = 1000.0 / pacedFramesPerSecond;
    appendf(text,
            "\nPaced playback, demo --fps %d, the whole show once (one frame: %.3f ms; load average %.1f before,"
            " %.1f after)\n",
            pacedFramesPerSecond, frameMs, results.loadBefore, results.loadAfter);
    appendf(text, "  %-13s %-7s %6s %8s %7s %6s %6s %6s %8s %7s %6s %6s %5s %7s %6s %6s\n", "", "show", "frames",
            "median", "vs", "99th", "max", "missed", "missed", "release", "swap", "swap", "late", "of them", "draw",
            "draw");
    appendf(text, "  %-13s %-7s %6s %8s %7s %6s %6s %6s %8s %7s %6s %6s %5s %7s %6s %6s\n", "", "seconds", "", "ms",
            "frame", "pct ms", "ms", "", "after 1s", "99th ms", "med ms", "99th", "rel.", "drawing", "med ms",
            "99th");
    for (std::size_t i = 0; i < showParts.size(); ++i) {
        const ShowPart& part = showParts[i];
        const PaceFigures& p = figures.pacedParts[i];
        const std::string seconds = std::to_string(part.firstSecond) + "-" + std::to_string(part.endSecond);
        // The "vs frame" column is the median's deviation from the ideal frame: at 60 frames a
        // second, a median of 16.8 ms reads +0.80%.
        appendf(text, "  %-13s %-7s %6d %8.3f %+6.2f%% %6.2f %6.2f %6d %8d %7.2f %6.2f %6.2f %5d %7d %6.2f %6.2f\n",
                part.name, seconds.c_str(), p.intervals, p.medianMs, (p.medianMs / frameMs - 1.0) * 100.0, p.p99Ms,
                p.maxMs, p.missed, p.missedAfterFirstSecond, p.releaseP99Ms, p.swapMedianMs, p.swapP99Ms,
                p.lateReleases, p.lateReleasesStillDrawing, p.drawMedianMs, p.drawP99Ms);
    }
    const ShowPace& paced = figures.paced;
    // The percentage is the surplus or shortfall of frames: 2985 frames where 3000 were expected
    // reads -0.50%.
    appendf(text, "  whole show: %d frames in %.3f s from the first to the last, %.1f expected at %d a second (%+.2f%%)\n",
            paced.frames, paced.seconds, paced.expectedFrames, pacedFramesPerSecond,
            ratio(paced.frames, paced.expectedFrames) * 100.0 - 100.0);
    // The line is left without its end, which the branch below supplies: a bare line break in a
    // paced-only report, otherwise the comparison with unpaced drawing. Milliseconds per frame
    // times frames per second, over 1000, gives CPU seconds per second, so 2.5 ms at 60 frames is
    // 0.150 s.
    appendf(text, "  CPU: %.3f s per show second (main thread %.3f s)", paced.cpuPerSecond,
            paced.mainThreadCpuPerSecond);
    if (results.pacedOnly)
        text += "\n";
    else
        appendf(text,
                "; unpaced, a frame of the show takes %.2f ms\n"
                "  (the parts' mean), %.3f s per second at %d frames a second\n",
                figures.unpacedCpuMs, figures.unpacedCpuMs * pacedFramesPerSecond / 1000.0, pacedFramesPerSecond);
    text += "interval: from the end of one buffer swap to the end of the next. missed: an interval over\n"
            "1.5 frames; after 1s: of those, the ones after the part's first second. release: from the start\n"
            "of one swap to the start of the next. swap: the swap's own duration. late rel.: releases over\n"
            "half a millisecond later than a frame after the one before; of them drawing: the frame was still\n"
            "being drawn when its release was due (the rest woke late from the wait). draw: from the end of\n"
            "the swap before to the frame's glFinish.\n";
}

void appendWaits(std::string& text, const BenchResults& results)
{
    // Must come first, because the title below reads the first entry. That entry's duration stands
    // in the title for all rows.
    if (results.waits.empty()) return;
    appendf(text, "\nThe paced wait alone (app/present_wait.h), %.0f s at each rate, nothing drawn in between\n",
            results.waits.front().seconds);
    appendf(text, "  %-6s %6s %9s %8s %8s %8s %8s %9s %7s\n", "fps", "waits", "interval", "vs", "late", "late", "late",
            "late", "CPU");
    appendf(text, "  %-6s %6s %9s %8s %8s %8s %8s %9s %7s\n", "", "", "median ms", "frame", "med ms", "99th ms",
            "max ms", "> 0.5 ms", "of core");
    for (const MeasuredWait& wait : results.waits) {
        const WaitFigures& w = wait.figures;
        // The interval is set against the ideal one for the row's own rate: 16.7 ms at 60 a second
        // is 16.7 * 60 / 1000 = 1.002 frames, printed as +0.200%.
        appendf(text, "  %-6d %6d %9.4f %+7.3f%% %8.3f %8.3f %8.3f %9d %6.2f%%\n", wait.framesPerSecond, w.waits,
                w.medianIntervalMs, (w.medianIntervalMs * wait.framesPerSecond / 1000.0 - 1.0) * 100.0,
                w.medianLateMs, w.p99LateMs, w.maxLateMs, w.lateOverHalfMs, w.cpuShare * 100.0);
    }
}

}  // namespace

// The order of this list becomes the order of the table's rows and of the JSON entries, with the
// bare loops ahead of the show's parts.
std::vector<Subject> benchSubjects()
{
    std::vector<Subject> subjects{bareColour, bareColourDepth};
    for (const ShowPart& part : showParts) {
        // The clock starts a second before the part, so that the part begins as it does in the
        // show (the cube show sets the GL state that the lamp scene draws with), and the window
        // opens a second into the part, once the driver has compiled the part's shader code at
        // its first draws. The text parts clear colour only, the 3D parts depth too.
        const double from = part.firstSecond + 1;
        // A part from second 10 to 20 starts its clock at 9 and is measured from 11 to 15; if it
        // ended at 13, the window would end there too. A part that starts at 0 would put the clock
        // at -1, which the maximum raises to 0.
        subjects.push_back({part.name, nullptr, part.firstSecond >= cubeShowFirstSecond,
                            std::max(0.0, from - 2), from, std::min<double>(from + windowSeconds, part.endSecond)});
    }
    return subjects;
}

// Covers the show from its start to a second past showEndSecond and, unlike the subjects above,
// sets a frame rate.
Subject pacedShowSubject()
{
    return {"paced", nullptr, true, 0, 0, showEndSecond + 1, pacedFramesPerSecond};
}

// A paced-only result has no tables of unpaced rates and start-up. An empty baseline is fine: the
// comparisons are then simply left blank.
std::string textReport(const BenchResults& results, const std::map<std::string, double>& baseline)
{
    const Figures figures = figuresOf(results);
    std::string text;
    if (!results.pacedOnly) {
        appendRates(text, results, figures, baseline);
        appendStartup(text, figures, baseline);
    }
    appendPaced(text, results, figures);
    appendWaits(text, results);
    return text;
}

// Exports the same figures as the text, rounded but without the baseline comparison. The ordered
// JSON type keeps the keys in the order in which they are added here.
nlohmann::ordered_json jsonReport(const BenchResults& results)
{
    const Figures figures = figuresOf(results);
    nlohmann::ordered_json json;
    json["renderer"] = results.renderer;
    json["cores"] = results.cores;
    // The number of rounds; the `runs` inside each subject counts just those that gave frames, so
    // the two can differ.
    json["runs"] = results.rounds;
    json["load_before"] = rounded(results.loadBefore, 2);
    json["load_after"] = rounded(results.loadAfter, 2);
    for (std::size_t i = 0; i < results.subjects.size() && !results.pacedOnly; ++i) {
        const Subject& subject = results.subjects[i];
        const Summary& s = figures.summaries[i];
        // The bare loop that clears the same buffers as this subject. It serves the comparison of
        // the low rates, while the medians are compared with both loops.
        const Summary& limit = subject.clearsDepth ? *figures.bareColourDepth : *figures.bareColour;
        // The key sits at the top level beside renderer, startup, memory, paced and wait, so a
        // subject must not bear one of those names, or one entry would overwrite the other.
        json[subject.key] = {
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
            {"vs_bare_colour", rounded(ratio(s.medianFps, figures.bareColour->medianFps), 3)},
            {"vs_bare_colour_depth", rounded(ratio(s.medianFps, figures.bareColourDepth->medianFps), 3)},
            {"low_vs_its_bare_loop", rounded(ratio(s.lowFps, limit.lowFps), 3)},
        };
    }
    if (!results.pacedOnly) {
        const Startup& show = figures.show;
        const Startup& bare = figures.bare;
        nlohmann::ordered_json parts;
        // Only the show's parts are exported; those of the bare loop appear in the text table
        // alone. Four decimals of a second keep a tenth of a millisecond.
        for (const NamedPart& part : startupParts) parts[part.key] = rounded(show.parts.*part.part, 4);
        json["startup"] = {
            {"show_first_frame_s", rounded(show.firstFrame, 4)},
            {"bare_first_frame_s", rounded(bare.firstFrame, 4)},
            {"show_adds_s", rounded(show.firstFrame - bare.firstFrame, 4)},
            {"vs_bare", rounded(ratio(show.firstFrame, bare.firstFrame), 3)},
            {"show_after_window_s", rounded(figures.showAfterWindow, 4)},
            {"bare_after_window_s", rounded(figures.bareAfterWindow, 4)},
            {"show_adds_after_window_s", rounded(figures.showAfterWindow - figures.bareAfterWindow, 4)},
            {"show_parts", parts},
        };
        json["memory"] = {
            {"show_peak_rss_mib", rounded(show.peakRss, 1)},
            {"bare_peak_rss_mib", rounded(bare.peakRss, 1)},
            {"vs_bare", rounded(ratio(show.peakRss, bare.peakRss), 3)},
        };
    }
    nlohmann::ordered_json phases;
    for (std::size_t i = 0; i < showParts.size(); ++i) {
        const PaceFigures& p = figures.pacedParts[i];
        phases[showParts[i].name] = {
            {"from", showParts[i].firstSecond},
            {"until", showParts[i].endSecond},
            {"intervals", p.intervals},
            {"median_ms", rounded(p.medianMs, 3)},
            {"p99_ms", rounded(p.p99Ms, 3)},
            {"max_ms", rounded(p.maxMs, 3)},
            {"missed", p.missed},
            {"missed_after_first_second", p.missedAfterFirstSecond},
            {"release_p99_ms", rounded(p.releaseP99Ms, 3)},
            {"swap_median_ms", rounded(p.swapMedianMs, 3)},
            {"swap_p99_ms", rounded(p.swapP99Ms, 3)},
            {"late_releases", p.lateReleases},
            {"late_releases_still_drawing", p.lateReleasesStillDrawing},
            {"draw_median_ms", rounded(p.drawMedianMs, 3)},
            {"draw_p99_ms", rounded(p.drawP99Ms, 3)},
        };
    }
    const ShowPace& paced = figures.paced;
    // frames_vs_expected is a plain ratio, so 0.995 here is the -0.50% of the text report.
    json["paced"] = {
        {"fps", pacedFramesPerSecond},
        {"frames", paced.frames},
        {"seconds", rounded(paced.seconds, 3)},
        {"expected_frames", rounded(paced.expectedFrames, 1)},
        {"frames_vs_expected", rounded(ratio(paced.frames, paced.expectedFrames), 4)},
        {"cpu_s_per_s", rounded(paced.cpuPerSecond, 4)},
        {"main_thread_cpu_s_per_s", rounded(paced.mainThreadCpuPerSecond, 4)},
        {"phases", phases},
    };
    // Has to follow the assignment above, which replaces the whole object and would drop a key
    // added earlier.
    if (!results.pacedOnly) json["paced"]["unpaced_cpu_ms_per_frame"] = rounded(figures.unpacedCpuMs, 3);
    nlohmann::ordered_json waits;
    for (const MeasuredWait& wait : results.waits) {
        const WaitFigures& w = wait.figures;
        // Keyed by rate, as in "60_fps", so a second measurement at the same rate would replace
        // the first. cpu_share is a fraction here and a percentage in the text.
        waits[std::to_string(wait.framesPerSecond) + "_fps"] = {
            {"waits", w.waits},
            {"median_interval_ms", rounded(w.medianIntervalMs, 4)},
            {"median_late_ms", rounded(w.medianLateMs, 4)},
            {"p99_late_ms", rounded(w.p99LateMs, 4)},
            {"max_late_ms", rounded(w.maxLateMs, 4)},
            {"late_over_half_ms", w.lateOverHalfMs},
            {"cpu_share", rounded(w.cpuShare, 5)},
        };
    }
    // Without any measured waits this value is null, not an empty object, because a JSON value
    // that was never filled is null.
    json["wait"] = waits;
    return json;
}
