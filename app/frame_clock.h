// The show's frame clock: which frame the show presents when, what a capture covers, which of its
// frames are kept as pictures and how, and the capture's progress line. Shared by the capture's
// host of the show, the tests' clock library for the bare show, the browser page's stepped test
// clock and the tests.
#pragma once

#include "render/show_facts.h"

#include <cstdint>
#include <string>
#include <vector>

// What a capture records unless told another size: the show's whole window.
constexpr int captureWidth = showWidth;
constexpr int captureHeight = showHeight;

// Frames are numbered from show second 0: frame n is drawn while the clock reads n / fps.
double frameSecond(long frame, int fps);

// The frame on screen at `second`: the last one drawn at or before it.
long frameOnScreenAt(double second, int fps);

// The frames on screen at the show seconds of a list such as "24.75 25.25", in its order.
std::vector<long> framesOnScreenAt(const std::string& seconds, int fps);

// A frame kept as a picture: one of the capture's contact sheet, or one that a test compares.
struct Snapshot {
    long frame;
    std::string path;
};

// The frames on screen at the show seconds of such a list, kept as DIR/1.ppm, DIR/2.ppm, ... in
// its order.
std::vector<Snapshot> snapshotList(int fps, const std::string& dir, const std::string& seconds);

// Writes a frame of width x height pixels, RGBA with the top row first, as a PPM picture; writes
// nothing where the file cannot be made.
void writeSnapshot(const std::string& path, const std::uint8_t* rgba, int width, int height);

// The first frame the show presents, given the clock reading at its first swap: the first whole
// frame at or after that reading, as a display of that rate would show it, never before `startFrame`.
long firstPresentedFrame(double clockAtFirstSwap, long startFrame, int fps);

// The frames [firstFrame, endFrame) of a capture from `from` to `to` show seconds; the show's own
// end bounds it, and a negative `to` means up to that end.
struct CaptureSpan {
    long firstFrame;
    long endFrame;
};
CaptureSpan captureSpan(double from, double to, int fps);

// E.g. "capture: 30.0 of 90.0 s of the show, 0.50x real time, about 2 min 0 s left".
std::string progressLine(double capturedSeconds, double totalSeconds, double realSeconds);
