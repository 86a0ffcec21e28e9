// The show's frame clock.
#include "app/frame_clock.h"

#include "scenes/phases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Show seconds are decimal numbers such as 24.9, whose product with the rate may land a hair
// below the whole frame it names.
constexpr double frameSlack = 1e-6;

}  // namespace

double frameSecond(long frame, int fps)
{
    // One division, so whole seconds come out exact and the schedule's boundaries fall on frames.
    return static_cast<double>(frame) / fps;
}

// The slack is added before rounding down, so a product of 1493.9999999 still gives frame 1494,
// while 24.75 s at 30 fps, 742.5, gives 742.
long frameOnScreenAt(double second, int fps)
{
    return static_cast<long>(std::floor(second * fps + frameSlack));
}

// Reading stops at the first word that is not a number; an empty list gives no frames.
std::vector<long> framesOnScreenAt(const std::string& seconds, int fps)
{
    std::vector<long> frames;
    std::istringstream words(seconds);
    double second;
    while (words >> second) frames.push_back(frameOnScreenAt(second, fps));
    return frames;
}

// Names count from 1: the size is read before the entry is added.
std::vector<Snapshot> snapshotList(int fps, const std::string& dir, const std::string& seconds)
{
    std::vector<Snapshot> list;
    for (long frame : framesOnScreenAt(seconds, fps))
        list.push_back({frame, dir + "/" + std::to_string(list.size() + 1) + ".ppm"});
    return list;
}

void writeSnapshot(const std::string& path, const std::uint8_t* rgba, int width, int height)
{
    // The cast makes the product std::size_t rather than int; `rgba` holds four bytes a pixel, of
    // which alpha is dropped.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t from = 0, to = 0; to < rgb.size(); from += 4, to += 3) {
        rgb[to] = rgba[from];
        rgb[to + 1] = rgba[from + 1];
        rgb[to + 2] = rgba[from + 2];
    }
    // Binary mode keeps Windows from expanding newline bytes among the pixels.
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fprintf(file, "P6\n%d %d\n255\n", width, height);
        std::fwrite(rgb.data(), 1, rgb.size(), file);
        std::fclose(file);
    }
}

long firstPresentedFrame(double clockAtFirstSwap, long startFrame, int fps)
{
    // Rounds up, so 30.6 gives 31; subtracting the slack keeps 30.0000001 at 30.
    long frame = static_cast<long>(std::ceil(clockAtFirstSwap * fps - frameSlack));
    return std::max(frame, startFrame);
}

CaptureSpan captureSpan(double from, double to, int fps)
{
    long showEnd = static_cast<long>(showEndSecond) * fps;
    // Rounding up leaves out a frame drawn exactly at `to`: 1 to 2 s at 60 fps is [60, 120).
    long end = to < 0 ? showEnd : static_cast<long>(std::ceil(to * fps - frameSlack));
    return {frameOnScreenAt(from, fps), std::min(end, showEnd)};
}

std::string progressLine(double capturedSeconds, double totalSeconds, double realSeconds)
{
    char line[160];
    int n = std::snprintf(line, sizeof line, "capture: %.1f of %.1f s of the show", capturedSeconds,
                          totalSeconds);
    // Both end up as divisors, so neither may be zero: 30 s captured in 60 gives speed 0.5, and 60
    // s left take 120.
    if (capturedSeconds > 0 && realSeconds > 0) {
        double speed = capturedSeconds / realSeconds;
        long left = std::lround((totalSeconds - capturedSeconds) / speed);
        std::snprintf(line + n, sizeof line - n, ", %.2fx real time, about %ld min %ld s left", speed,
                      left / 60, left % 60);
    }
    return line;
}
