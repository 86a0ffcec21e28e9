// The benchmark's arithmetic: what one timed run recorded, the figures drawn from it, and medians
// across runs. No processes, no files, no GL here.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One presented frame, as the preloaded timing library saw it. Times are seconds since glfwInit
// was entered; `clock` is the show's clock at the swap; the CPU times are the process's (all its
// threads) and its main thread's, used by the end of the swap; `drawn` is when the frame's drawing
// was finished before the swap (paced), -1 when it was not.
struct FrameRecord {
    double swapBegin = 0.0;
    double swapEnd = 0.0;
    double clock = 0.0;
    double processCpu = 0.0;
    double mainThreadCpu = 0.0;
    double drawn = -1.0;
};

// One timed call made before the first frame was presented (start-up work).
struct CallRecord {
    std::string name;
    double begin = 0.0;
    double end = 0.0;
    long pixels = 0;  // glTexImage2D: width x height of the upload; 0 for other calls
};

struct RunRecord {
    std::vector<FrameRecord> frames;
    std::vector<CallRecord> calls;
};

// The timing library's file; empty on anything malformed.
std::optional<RunRecord> parseTimingFile(const std::string& text);

// Frame rates of the frames whose clock lies in [from, until). A frame's time runs from the end
// of the previous swap to the end of its own, so the first frame of a run has none.
struct RateFigures {
    int frames = 0;
    double medianFps = 0.0;
    double lowFps = 0.0;     // the 1st-percentile rate: 1 / the 99th-percentile frame time
    double swapShare = 0.0;  // the part of the frames' time spent inside the buffer swap
    // CPU time per frame, over all frames: a figure that other work on the machine disturbs far
    // less than the rates do.
    double cpuMs = 0.0;  // all threads of the process: the main thread and the rasteriser's
    double mainThreadMs = 0.0;
};
RateFigures frameRates(const std::vector<FrameRecord>& frames, double from, double until);

// How evenly a paced run presented the frames whose clock lies in [from, until): the time from
// the end of one swap to the end of the next, against the pace of framesPerSecond.
struct PaceFigures {
    int intervals = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
    int missed = 0;  // intervals over 1.5 frames: a deadline missed
    int missedAfterFirstSecond = 0;
    // What the intervals are made of: the swaps' releases (from the start of one swap to the start
    // of the next, set by the pacer's wait) and the swaps' own durations.
    double releaseP99Ms = 0.0;
    double swapMedianMs = 0.0;
    double swapP99Ms = 0.0;
    // Releases more than half a millisecond later than a frame after the one before, and of them
    // those whose frame was still being drawn at that time: the rest woke late from the wait.
    int lateReleases = 0;
    int lateReleasesStillDrawing = 0;
    // The frames' drawing, from the end of the swap before to the frame's glFinish: what a frame
    // has to fit into a frame less the swap. 0 when no glFinish was noted.
    double drawMedianMs = 0.0;
    double drawP99Ms = 0.0;
};
PaceFigures paceFigures(const std::vector<FrameRecord>& frames, double from, double until, int framesPerSecond);

// The frames a whole paced run presented, against framesPerSecond over the wall time from its
// first presented frame to its last.
struct ShowPace {
    int frames = 0;
    double seconds = 0.0;
    double expectedFrames = 0.0;  // framesPerSecond x seconds, + 1 for the first frame
    double cpuPerSecond = 0.0;    // CPU seconds of all threads per second of wall time, over the same span
    double mainThreadCpuPerSecond = 0.0;
};
ShowPace showPace(const std::vector<FrameRecord>& frames, int framesPerSecond);

// How closely waits on a steady grid of deadlines ended on them: what the benchmark measures of
// the paced wait alone. `ended` holds when each wait returned, for deadlines start + k / rate.
struct WaitFigures {
    int waits = 0;
    double medianIntervalMs = 0.0;  // between the returns of successive waits
    double medianLateMs = 0.0;      // how long after its deadline a wait returned
    double p99LateMs = 0.0;
    double maxLateMs = 0.0;
    int lateOverHalfMs = 0;
    double cpuShare = 0.0;  // the waiting thread's CPU time against the wall time
};
WaitFigures waitFigures(const std::vector<double>& ended, double start, int framesPerSecond, double cpuSeconds);

// What the X server reported drawn on the screen (bench/frame_watch.cpp): when each report arrived
// and how many pixels it covers.
struct ScreenDamage {
    double time = 0.0;
    long pixels = 0;
};

// A software renderer's swap puts the picture on the screen in one request, or in a few strips in
// quick succession: reports less than this far apart belong to one picture.
constexpr double sameSwapSeconds = 0.001;

// When each picture reached the screen: runs of reports that together cover at least half the
// screen, timed by their last report; a run ends where it has covered the whole screen, however soon
// the next report follows. What covers less (a pointer, a small window) is no picture.
std::vector<double> picturesOnScreen(const std::vector<ScreenDamage>& damages, long screenPixels);

// The windows on the root as the watcher follows them: the damage where the show's window was,
// once it has gone, is the screen's background painted, no picture. Pictures count from the start
// and until the last mapped window that covers at least half the screen is unmapped or destroyed,
// and again once such a window is mapped.
struct RootWindows {
    std::map<unsigned long, long> pixels;  // each window's size, from its creation and configures
    std::set<unsigned long> coveringMapped;
    bool showing = true;
};
void noteWindowSize(RootWindows& windows, unsigned long window, long pixels);
void noteWindowMapped(RootWindows& windows, unsigned long window, long screenPixels);
void noteWindowGone(RootWindows& windows, unsigned long window, bool destroyed);

// Seconds from glfwInit to the end of the first buffer swap; 0 when nothing was presented.
double firstFrameSeconds(const RunRecord& run);

// Where the time up to the first presented frame went, from the timed calls.
struct StartupBreakdown {
    double window = 0.0;     // glfwCreateWindow: display connection, context, full screen
    double firstLink = 0.0;  // the driver's first program link
    double otherLinks = 0.0;
    double compiles = 0.0;        // every glCompileShader
    double pictureUploads = 0.0;  // glTexImage2D of pictures (at least 64 x 64)
    double glyphUploads = 0.0;    // glTexImage2D of the small glyph bitmaps
    double firstMipmap = 0.0;     // the driver's first glGenerateMipmap
    double otherMipmaps = 0.0;
    double firstDraw = 0.0;  // the first glDrawArrays
    double firstSwap = 0.0;
    double rest = 0.0;  // everything else: our own work, file reading, other GL calls
};
StartupBreakdown startupBreakdown(const RunRecord& run);

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double median(std::vector<double> values);
// Nearest-rank percentile, fraction in (0, 1]; 0 for none.
double percentile(std::vector<double> values, double fraction);

// A JSON document's numbers by their dotted paths ("credits.median_fps"), through its objects;
// arrays are not entered. Empty for a document that is not JSON.
std::vector<std::pair<std::string, double>> jsonNumbers(const std::string& text);
