// The tests' and the benchmark's clock for the bare show, preloaded into it: answers the windowing
// library's timer from a clock of our own and reads back the frames the show presents at given
// show seconds. The show itself is not changed. (A recording needs none of this: the capture's
// host of the show holds the show's clock itself, tools/capture/capture_host.cpp.)
//
//   CLOCK_SHIM_START   show second the clock reads when GLFW starts (default 0)
//   CLOCK_SHIM_RATE    show seconds per real second until the first frame, and throughout without
//                      CLOCK_SHIM_FPS; 0 holds the clock still (default 1)
//   CLOCK_SHIM_FPS     frames per second: from the first buffer swap on, the clock holds still
//                      between swaps and advances by exactly 1/fps at each one; frames are counted
//                      from CLOCK_SHIM_START, rounded down to a whole frame
// With CLOCK_SHIM_FPS only:
//   CAPTURE_END        show second at which the run stops: after the last frame before it the
//                      show is asked to close (default and latest: the show's own end)
//   CAPTURE_SNAPSHOT_DIR, CAPTURE_SNAPSHOT_AT
//                      the frames on screen at these show seconds (separated by spaces) are written
//                      to DIR/1.ppm, DIR/2.ppm, ... in the order given, as the capture writes its
//                      contact sheet's (app/frame_clock.h)
#include "app/frame_clock.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

struct GLFWwindow;

namespace {

double realSeconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double envSeconds(const char* name, double fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtod(text, nullptr) : fallback;
}

std::string envText(const char* name)
{
    const char* text = std::getenv(name);
    return text ? text : "";
}

template <class Function>
Function realFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

struct ClockState {
    double origin = -1;  // real time at which GLFW started
    double start = 0;
    double rate = 1;
    int fps = 0;
    long startFrame = 0;
    long endFrame = 0;
    bool presented = false;  // a frame has been swapped: the clock now steps by frames
    long nextFrame = 0;      // the frame the show draws now, once `presented`
    bool closeRequested = false;

    std::vector<Snapshot> snapshots;
    std::vector<std::uint8_t> pixels;  // one frame, RGBA with the top row first, allocated once
};

ClockState* clockState = nullptr;

bool stepping(const ClockState& s) { return s.fps > 0; }

ClockState& state()
{
    if (clockState) return *clockState;
    clockState = new ClockState;  // made at the first GLFW call it answers, kept to the end of the process
    ClockState& s = *clockState;
    s.start = envSeconds("CLOCK_SHIM_START", 0);
    s.rate = envSeconds("CLOCK_SHIM_RATE", 1);
    s.fps = static_cast<int>(envSeconds("CLOCK_SHIM_FPS", 0));
    if (!stepping(s)) return s;

    CaptureSpan span = captureSpan(s.start, envSeconds("CAPTURE_END", -1), s.fps);
    s.startFrame = span.firstFrame;
    s.endFrame = span.endFrame;
    s.start = frameSecond(s.startFrame, s.fps);
    s.snapshots = snapshotList(s.fps, envText("CAPTURE_SNAPSHOT_DIR"), envText("CAPTURE_SNAPSHOT_AT"));
    if (!s.snapshots.empty()) s.pixels.resize(static_cast<std::size_t>(captureWidth) * captureHeight * 4);
    return s;
}

double clockReading(ClockState& s)
{
    if (s.presented) return frameSecond(s.nextFrame, s.fps);
    if (s.origin < 0) s.origin = realSeconds();
    return s.start + (realSeconds() - s.origin) * s.rate;
}

void writeSnapshots(const ClockState& s, long frame)
{
    for (const Snapshot& snapshot : s.snapshots)
        if (snapshot.frame == frame) writeSnapshot(snapshot.path, s.pixels.data(), captureWidth, captureHeight);
}

bool snapshotWanted(const ClockState& s, long frame)
{
    for (const Snapshot& snapshot : s.snapshots)
        if (snapshot.frame == frame) return true;
    return false;
}

// The frames of the start-up: the window shows nothing yet.
void writeStartUpSnapshots(ClockState& s, long firstFrame)
{
    if (s.pixels.empty()) return;
    std::memset(s.pixels.data(), 0, s.pixels.size());
    for (long frame = s.startFrame; frame < std::min(firstFrame, s.endFrame); ++frame) writeSnapshots(s, frame);
}

void readBackFrame(ClockState& s)
{
    using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    using GetProcAddress = void* (*)(const char*);
    static ReadPixels readPixels = nullptr;
    if (!readPixels)
        readPixels = reinterpret_cast<ReadPixels>(realFunction<GetProcAddress>("glfwGetProcAddress")("glReadPixels"));
    // The show draws to the default framebuffer only and never changes the pack state, so the
    // back buffer reads as it is.
    readPixels(0, 0, captureWidth, captureHeight, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels.data());
    // GL reads the bottom row first; pictures start at the top.
    const std::size_t rowBytes = static_cast<std::size_t>(captureWidth) * 4;
    for (int y = 0; y < captureHeight / 2; ++y) {
        auto top = s.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        auto bottom = s.pixels.begin() + static_cast<std::ptrdiff_t>((captureHeight - 1 - y) * rowBytes);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(rowBytes), bottom);
    }
}

}  // namespace

extern "C" {

int glfwInit(void)
{
    int result = realFunction<int (*)()>("glfwInit")();
    state().origin = realSeconds();
    return result;
}

double glfwGetTime(void) { return clockReading(state()); }

void glfwSwapBuffers(GLFWwindow* window)
{
    static auto realSwap = realFunction<void (*)(GLFWwindow*)>("glfwSwapBuffers");
    ClockState& s = state();
    if (!stepping(s)) {
        realSwap(window);
        return;
    }
    long frame = s.nextFrame;
    if (!s.presented) {
        frame = firstPresentedFrame(clockReading(s), s.startFrame, s.fps);
        writeStartUpSnapshots(s, frame);
    }
    if (frame < s.endFrame && snapshotWanted(s, frame)) {
        readBackFrame(s);
        writeSnapshots(s, frame);
    }
    realSwap(window);
    s.presented = true;
    s.nextFrame = frame + 1;
    if (s.nextFrame >= s.endFrame) s.closeRequested = true;
}

int glfwWindowShouldClose(GLFWwindow* window)
{
    static auto realShouldClose = realFunction<int (*)(GLFWwindow*)>("glfwWindowShouldClose");
    return realShouldClose(window) || state().closeRequested;
}

}  // extern "C"
