// The benchmark's arithmetic.
#include "bench/frame_stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

// Reads the text line by line, with the first word choosing the record type. One bad line rejects
// the whole run, so no figures are drawn from half a recording. Empty text is not malformed: it
// gives a record without frames, which is why runOnce also checks for empty frames.
std::optional<RunRecord> parseTimingFile(const std::string& text)
{
    RunRecord run;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "frame") {
            FrameRecord frame;
            if (!(fields >> frame.swapBegin >> frame.swapEnd >> frame.clock >> frame.processCpu >>
                  frame.mainThreadCpu >> frame.drawn))
                return std::nullopt;
            run.frames.push_back(frame);
        } else if (kind == "call") {
            // The pixel count must be present for every call, including those that upload nothing;
            // a line without it fails the parse.
            CallRecord call;
            if (!(fields >> call.name >> call.begin >> call.end >> call.pixels)) return std::nullopt;
            // Blank lines fall through and are skipped; an unknown first word is treated as
            // malformed.
            run.calls.push_back(call);
        } else if (!kind.empty()) {
            return std::nullopt;
        }
    }
    return run;
}

// Works on differences between neighbouring frames, since the swap times and CPU readings are
// running totals. Only the later frame of a pair has to lie in the window; the one before it may
// fall just outside and still serves as the starting point.
RateFigures frameRates(const std::vector<FrameRecord>& frames, double from, double until)
{
    std::vector<double> times;
    double total = 0.0;
    double inSwap = 0.0;
    double cpu = 0.0;
    double mainThread = 0.0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].clock < from || frames[i].clock >= until) continue;
        const double time = frames[i].swapEnd - frames[i - 1].swapEnd;
        times.push_back(time);
        total += time;
        inSwap += frames[i].swapEnd - frames[i].swapBegin;
        cpu += frames[i].processCpu - frames[i - 1].processCpu;
        mainThread += frames[i].mainThreadCpu - frames[i - 1].mainThreadCpu;
    }
    RateFigures figures;
    if (times.empty()) return figures;
    figures.frames = static_cast<int>(times.size());
    figures.medianFps = 1.0 / median(times);
    figures.lowFps = 1.0 / percentile(times, 0.99);
    // A ratio of sums, not a mean of per-frame shares, so long frames weigh more. The empty case
    // has returned by now, which keeps the divisions by the frame count defined.
    figures.swapShare = inSwap / total;
    figures.cpuMs = cpu / static_cast<double>(times.size()) * 1000.0;
    figures.mainThreadMs = mainThread / static_cast<double>(times.size()) * 1000.0;
    return figures;
}

// Splits each interval between swap ends into its causes: when the swap was released, how long it
// took and how long the drawing took. At 60 frames per second a frame is 16.67 ms, an interval
// counts as missed above 25 ms, and a release counts as late above about 17.17 ms after the
// previous one.
PaceFigures paceFigures(const std::vector<FrameRecord>& frames, double from, double until, int framesPerSecond)
{
    const double missedOver = 1.5 / framesPerSecond;
    const double frame = 1.0 / framesPerSecond;
    const double lateBy = 0.0005;
    std::vector<double> intervals, releases, swaps, draws;
    PaceFigures figures;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].clock < from || frames[i].clock >= until) continue;
        const double interval = frames[i].swapEnd - frames[i - 1].swapEnd;
        intervals.push_back(interval);
        releases.push_back(frames[i].swapBegin - frames[i - 1].swapBegin);
        // The release was due about a frame after the one before (the swap's lead moves by
        // microseconds a frame).
        const double due = frames[i - 1].swapBegin + frame;
        if (frames[i].swapBegin > due + lateBy) {
            ++figures.lateReleases;
            // A frame with no noted finish has drawn at -1, which cannot exceed due, so it counts
            // as late but not as still drawing.
            if (frames[i].drawn > due) ++figures.lateReleasesStillDrawing;
        }
        swaps.push_back(frames[i].swapEnd - frames[i].swapBegin);
        // Frames without a noted finish are left out, so -1 does not distort the drawing times. If
        // none has one, draws stays empty and both figures come out as 0.
        if (frames[i].drawn >= 0.0) draws.push_back(frames[i].drawn - frames[i - 1].swapEnd);
        if (interval > missedOver) {
            ++figures.missed;
            // Clock time is compared here, not the frame's index, so misses in the first second of
            // the window can be told apart from later ones.
            if (frames[i].clock >= from + 1.0) ++figures.missedAfterFirstSecond;
        }
    }
    if (intervals.empty()) return figures;
    figures.intervals = static_cast<int>(intervals.size());
    figures.medianMs = median(intervals) * 1000.0;
    figures.p99Ms = percentile(intervals, 0.99) * 1000.0;
    figures.maxMs = *std::max_element(intervals.begin(), intervals.end()) * 1000.0;
    figures.releaseP99Ms = percentile(releases, 0.99) * 1000.0;
    figures.swapMedianMs = median(swaps) * 1000.0;
    figures.swapP99Ms = percentile(swaps, 0.99) * 1000.0;
    figures.drawMedianMs = median(draws) * 1000.0;
    figures.drawP99Ms = percentile(draws, 0.99) * 1000.0;
    return figures;
}

ShowPace showPace(const std::vector<FrameRecord>& frames, int framesPerSecond)
{
    ShowPace pace;
    if (frames.empty()) return pace;
    pace.frames = static_cast<int>(frames.size());
    pace.seconds = frames.back().swapEnd - frames.front().swapEnd;
    // The span runs from the first swap's end to the last one's, so n frames enclose n - 1
    // intervals: one second at 60 per second expects 61 frames.
    pace.expectedFrames = pace.seconds * framesPerSecond + 1.0;
    if (pace.seconds > 0.0) {
        // Subtracting the first frame's reading leaves out the CPU time spent on start-up.
        pace.cpuPerSecond = (frames.back().processCpu - frames.front().processCpu) / pace.seconds;
        pace.mainThreadCpuPerSecond = (frames.back().mainThreadCpu - frames.front().mainThreadCpu) / pace.seconds;
    }
    return pace;
}

WaitFigures waitFigures(const std::vector<double>& ended, double start, int framesPerSecond, double cpuSeconds)
{
    WaitFigures figures;
    if (ended.empty()) return figures;
    figures.waits = static_cast<int>(ended.size());
    std::vector<double> intervals, late;
    for (std::size_t k = 0; k < ended.size(); ++k) {
        // Index k holds the wait for deadline k + 1, matching measureWait, which counts from 1. At
        // 60 per second ended[0] is due 16.67 ms after start. Each deadline is computed from
        // start, so one late wait does not shift the later ones. A wait that returns early gives a
        // negative value.
        const double lateMs = (ended[k] - (start + static_cast<double>(k + 1) / framesPerSecond)) * 1000.0;
        late.push_back(lateMs);
        if (lateMs > 0.5) ++figures.lateOverHalfMs;
        if (k > 0) intervals.push_back((ended[k] - ended[k - 1]) * 1000.0);
    }
    figures.medianIntervalMs = median(intervals);
    figures.medianLateMs = median(late);
    figures.p99LateMs = percentile(late, 0.99);
    figures.maxLateMs = *std::max_element(late.begin(), late.end());
    const double wall = ended.back() - start;
    figures.cpuShare = wall > 0.0 ? cpuSeconds / wall : 0.0;
    return figures;
}

// Adds up reports until a run ends, then keeps or drops the run. On a screen of 1000 pixels,
// reports of 300, 300 and 400 in quick succession make one picture timed at the third, while a
// lone report of 200 is dropped.
std::vector<double> picturesOnScreen(const std::vector<ScreenDamage>& damages, long screenPixels)
{
    std::vector<double> pictures;
    long covered = 0;
    for (std::size_t i = 0; i < damages.size(); ++i) {
        covered += damages[i].pixels;
        // The end-of-list test comes before the look at damages[i + 1], which keeps that access in
        // range.
        const bool runEnds = covered >= screenPixels || i + 1 == damages.size() ||
                             damages[i + 1].time - damages[i].time > sameSwapSeconds;
        if (!runEnds) continue;
        if (covered * 2 >= screenPixels) pictures.push_back(damages[i].time);
        covered = 0;
    }
    return pictures;
}

void noteWindowSize(RootWindows& windows, unsigned long window, long pixels) { windows.pixels[window] = pixels; }

// A window whose size was never noted, or that covers less than half the screen, is ignored. The
// size must therefore be noted before the mapping is.
void noteWindowMapped(RootWindows& windows, unsigned long window, long screenPixels)
{
    const auto size = windows.pixels.find(window);
    if (size == windows.pixels.end() || size->second * 2 < screenPixels) return;
    windows.coveringMapped.insert(window);
    windows.showing = true;
}

void noteWindowGone(RootWindows& windows, unsigned long window, bool destroyed)
{
    // erase returns 0 for a window that was not in the set, so closing a small one leaves showing
    // as it is, even while no covering window is mapped.
    if (windows.coveringMapped.erase(window) && windows.coveringMapped.empty()) windows.showing = false;
    // An unmapped window keeps its size, so it can be judged again when it is mapped once more.
    if (destroyed) windows.pixels.erase(window);
}

double firstFrameSeconds(const RunRecord& run)
{
    return run.frames.empty() ? 0.0 : run.frames.front().swapEnd;
}

// Sorts the timed calls into buckets by name, with three flags separating the first link, mipmap
// and draw from later ones. Draws after the first get no bucket and end up in rest.
StartupBreakdown startupBreakdown(const RunRecord& run)
{
    // A picture is anything a glyph bitmap of the 48-pixel face cannot be.
    constexpr long smallestPicture = 64 * 64;
    StartupBreakdown parts;
    bool linked = false;
    bool mipmapped = false;
    bool drawn = false;
    for (const CallRecord& call : run.calls) {
        const double time = call.end - call.begin;
        if (call.name == "glfwCreateWindow") {
            parts.window += time;
        } else if (call.name == "glLinkProgram") {
            (linked ? parts.otherLinks : parts.firstLink) += time;
            linked = true;
        } else if (call.name == "glCompileShader") {
            parts.compiles += time;
        } else if (call.name == "glTexImage2D") {
            (call.pixels >= smallestPicture ? parts.pictureUploads : parts.glyphUploads) += time;
        } else if (call.name == "glGenerateMipmap") {
            (mipmapped ? parts.otherMipmaps : parts.firstMipmap) += time;
            mipmapped = true;
        } else if (call.name == "glDrawArrays" && !drawn) {
            parts.firstDraw = time;
            drawn = true;
        }
    }
    if (!run.frames.empty()) parts.firstSwap = run.frames.front().swapEnd - run.frames.front().swapBegin;
    // Found by subtraction, so every new bucket must be subtracted here too, or its time is
    // counted twice.
    parts.rest = firstFrameSeconds(run) - parts.window - parts.firstLink - parts.otherLinks - parts.compiles -
                 parts.pictureUploads - parts.glyphUploads - parts.firstMipmap - parts.otherMipmaps -
                 parts.firstDraw - parts.firstSwap;
    return parts;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    const std::size_t middle = values.size() / 2;
    // Partial sorting is enough: nth_element puts the middle value in place with nothing larger
    // before it. For 4, 1, 3, 2 upper is 3, the largest value before it is 2, and the median is
    // 2.5. The vector is a copy, so the caller's order is kept.
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + middle);
    return (lower + upper) / 2.0;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0.0;
    // For 150 values and 0.99 the rank is 148.5 rounded up to 149, so index 148, the second
    // largest. The clamp keeps a tiny fraction from giving rank 0, which would wrap below zero.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    const std::size_t index = std::clamp<std::size_t>(rank, 1, values.size()) - 1;
    std::nth_element(values.begin(), values.begin() + index, values.end());
    return values[index];
}

namespace {

// Walks down through nested objects, joining keys with dots; strings, booleans and nulls are
// passed over. The empty path marks the root, so top-level keys get no leading dot.
void collectNumbers(const nlohmann::json& value, const std::string& path,
                    std::vector<std::pair<std::string, double>>& numbers)
{
    if (value.is_number()) numbers.emplace_back(path, value.get<double>());
    if (!value.is_object()) return;
    for (const auto& [key, member] : value.items()) collectNumbers(member, path.empty() ? key : path + "." + key, numbers);
}

}  // namespace

std::vector<std::pair<std::string, double>> jsonNumbers(const std::string& text)
{
    std::vector<std::pair<std::string, double>> numbers;
    // The false argument turns off exceptions: text that cannot be parsed yields a discarded
    // value, and the caller gets an empty list.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_discarded()) collectNumbers(document, "", numbers);
    return numbers;
}
