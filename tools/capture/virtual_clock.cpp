// Preloaded into the show: answers the windowing library's timer from a clock of our own and, for
// a capture, reads back the frames the show presents. The show itself is not changed.
//
//   CLOCK_SHIM_START   show second the clock reads when GLFW starts (default 0)
//   CLOCK_SHIM_RATE    show seconds per real second until the first frame, and throughout without
//                      CLOCK_SHIM_FPS; 0 holds the clock still (default 1)
//   CLOCK_SHIM_FPS     frames per second: from the first buffer swap on, the clock holds still
//                      between swaps and advances by exactly 1/fps at each one; frames are counted
//                      from CLOCK_SHIM_START, rounded down to a whole frame
// With CLOCK_SHIM_FPS only:
//   CAPTURE_FRAMES     a pipe that receives every frame as raw 1600x900 BGRA, bottom row first,
//                      black frames standing for the start-up before the first one
//   CAPTURE_END        show second at which the capture stops: after the last frame before it the
//                      show is asked to close (default and latest: the show's own end)
//   CAPTURE_SNAPSHOT_DIR, CAPTURE_SNAPSHOT_AT
//                      the frames on screen at these show seconds (separated by spaces) are written
//                      to DIR/1.ppm, DIR/2.ppm, ... in the order given
//   CAPTURE_REPORT     written at exit: frames delivered, frames expected, start-up frames, the
//                      show second of the last frame and the video second at which the tune started
#include "app/frame_clock.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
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

struct Snapshot {
    long frame;
    std::string path;
};

struct ClockState {
    double origin = -1;  // real time at which GLFW started
    double start = 0;
    double rate = 1;
    int fps = 0;
    long startFrame = 0;
    long endFrame = 0;
    bool presented = false;  // a frame has been swapped: the clock now steps by frames
    long nextFrame = 0;      // the frame the show draws now, once `presented`
    long leadIn = 0;
    bool haveFirstReading = false;
    double firstReading = 0;
    bool closeRequested = false;

    int framesFd = -1;
    int writeError = 0;
    long framesDelivered = 0;
    std::vector<Snapshot> snapshots;
    std::string reportPath;
    std::vector<std::uint8_t> pixels;  // one frame, allocated once
    std::vector<std::uint8_t> rgb;     // one snapshot, top row first

    double progressStartReal = 0;
    double lastProgressReal = 0;
    bool progressShown = false;
};

ClockState* clockState = nullptr;

bool capturing(const ClockState& s) { return s.fps > 0; }

void openFrameSink(ClockState& s, const std::string& path)
{
    s.framesFd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (s.framesFd < 0) {
        s.writeError = errno;
        return;
    }
    // A bigger pipe lets the encoder work on one frame while the show draws the next.
    fcntl(s.framesFd, F_SETPIPE_SZ, 4 << 20);
}

std::vector<Snapshot> snapshotList(int fps, const std::string& dir, const std::string& seconds)
{
    std::vector<Snapshot> list;
    std::istringstream words(seconds);
    double second;
    while (words >> second) {
        list.push_back({frameOnScreenAt(second, fps), dir + "/" + std::to_string(list.size() + 1) + ".ppm"});
    }
    return list;
}

ClockState& state()
{
    if (clockState) return *clockState;
    clockState = new ClockState;  // lives until exit: the report is written from an exit handler
    ClockState& s = *clockState;
    s.start = envSeconds("CLOCK_SHIM_START", 0);
    s.rate = envSeconds("CLOCK_SHIM_RATE", 1);
    s.fps = static_cast<int>(envSeconds("CLOCK_SHIM_FPS", 0));
    if (!capturing(s)) return s;

    CaptureSpan span = captureSpan(s.start, envSeconds("CAPTURE_END", -1), s.fps);
    s.startFrame = span.firstFrame;
    s.endFrame = span.endFrame;
    s.start = frameSecond(s.startFrame, s.fps);
    s.reportPath = envText("CAPTURE_REPORT");
    s.snapshots = snapshotList(s.fps, envText("CAPTURE_SNAPSHOT_DIR"), envText("CAPTURE_SNAPSHOT_AT"));
    std::string frames = envText("CAPTURE_FRAMES");
    if (!frames.empty()) openFrameSink(s, frames);
    if (!frames.empty() || !s.snapshots.empty())
        s.pixels.resize(static_cast<std::size_t>(captureWidth) * captureHeight * 4);
    if (!s.snapshots.empty()) s.rgb.resize(static_cast<std::size_t>(captureWidth) * captureHeight * 3);
    return s;
}

double clockReading(ClockState& s)
{
    if (s.presented) return frameSecond(s.nextFrame, s.fps);
    if (s.origin < 0) s.origin = realSeconds();
    return s.start + (realSeconds() - s.origin) * s.rate;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void deliverFrame(ClockState& s)
{
    if (s.framesFd < 0) return;
    if (!writeAll(s.framesFd, s.pixels.data(), s.pixels.size())) {
        s.writeError = errno;
        close(s.framesFd);
        s.framesFd = -1;
        return;
    }
    ++s.framesDelivered;
}

void writeSnapshots(ClockState& s, long frame)
{
    for (const Snapshot& snapshot : s.snapshots) {
        if (snapshot.frame != frame) continue;
        for (int y = 0; y < captureHeight; ++y) {
            const std::uint8_t* from = &s.pixels[static_cast<std::size_t>(captureHeight - 1 - y) * captureWidth * 4];
            std::uint8_t* to = &s.rgb[static_cast<std::size_t>(y) * captureWidth * 3];
            for (int x = 0; x < captureWidth; ++x, from += 4, to += 3) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
        if (FILE* file = std::fopen(snapshot.path.c_str(), "wb")) {
            std::fprintf(file, "P6\n%d %d\n255\n", captureWidth, captureHeight);
            std::fwrite(s.rgb.data(), 1, s.rgb.size(), file);
            std::fclose(file);
        }
    }
}

bool snapshotWanted(const ClockState& s, long frame)
{
    for (const Snapshot& snapshot : s.snapshots)
        if (snapshot.frame == frame) return true;
    return false;
}

void showProgress(ClockState& s, bool force)
{
    if (s.framesFd < 0) return;
    // On a terminal the line is rewritten in place; in a log a line every ten seconds is enough.
    static const bool terminal = isatty(STDERR_FILENO);
    double now = realSeconds();
    if (!force && now - s.lastProgressReal < (terminal ? 0.5 : 10)) return;
    s.lastProgressReal = now;
    std::string line = progressLine(frameSecond(s.framesDelivered, s.fps),
                                     frameSecond(s.endFrame - s.startFrame, s.fps), now - s.progressStartReal);
    std::fprintf(stderr, terminal ? "\r%s   " : "%s\n", line.c_str());
    s.progressShown = terminal;
}

// The frames of the start-up: the window shows nothing yet.
void deliverStartUpFrames(ClockState& s, long firstFrame)
{
    s.leadIn = std::min(firstFrame, s.endFrame) - s.startFrame;
    if (s.pixels.empty()) return;
    std::memset(s.pixels.data(), 0, s.pixels.size());
    for (long frame = s.startFrame; frame < s.startFrame + s.leadIn; ++frame) {
        deliverFrame(s);
        writeSnapshots(s, frame);
    }
}

void readBackFrame(ClockState& s)
{
    using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    using GetProcAddress = void* (*)(const char*);
    static ReadPixels readPixels = nullptr;
    if (!readPixels)
        readPixels = reinterpret_cast<ReadPixels>(realFunction<GetProcAddress>("glfwGetProcAddress")("glReadPixels"));
    // The show draws to the default framebuffer only and never changes the pack state, so the
    // back buffer reads as it is. BGRA matches the window's own layout and copies fastest.
    readPixels(0, 0, captureWidth, captureHeight, GL_BGRA, GL_UNSIGNED_BYTE, s.pixels.data());
}

void writeReport()
{
    ClockState& s = *clockState;
    if (s.progressShown) {
        showProgress(s, true);
        std::fputc('\n', stderr);
    }
    if (s.reportPath.empty()) return;
    FILE* file = std::fopen(s.reportPath.c_str(), "w");
    if (!file) return;
    long last = s.presented ? s.nextFrame - 1 : s.startFrame;
    std::fprintf(file, "frames %ld\nexpected %ld\nlead_in %ld\nlast_second %.6f\n", s.framesDelivered,
                 s.endFrame - s.startFrame, s.leadIn, frameSecond(last, s.fps));
    // The show starts its tune as the last step of start-up, right before the first frame reads
    // the clock, so that first reading is when the tune starts.
    if (s.haveFirstReading)
        std::fprintf(file, "tune_start %.6f\n", s.firstReading - frameSecond(s.startFrame, s.fps));
    if (s.writeError) std::fprintf(file, "write_error %s\n", std::strerror(s.writeError));
    std::fclose(file);
}

}  // namespace

extern "C" {

int glfwInit(void)
{
    int result = realFunction<int (*)()>("glfwInit")();
    ClockState& s = state();
    s.origin = realSeconds();
    s.progressStartReal = s.origin;
    if (capturing(s)) std::atexit(writeReport);
    return result;
}

double glfwGetTime(void)
{
    ClockState& s = state();
    double reading = clockReading(s);
    if (!s.haveFirstReading) {
        s.haveFirstReading = true;
        s.firstReading = reading;
    }
    return reading;
}

void glfwSwapBuffers(GLFWwindow* window)
{
    static auto realSwap = realFunction<void (*)(GLFWwindow*)>("glfwSwapBuffers");
    ClockState& s = state();
    if (!capturing(s)) {
        realSwap(window);
        return;
    }
    long frame = s.nextFrame;
    if (!s.presented) {
        frame = firstPresentedFrame(clockReading(s), s.startFrame, s.fps);
        deliverStartUpFrames(s, frame);
    }
    bool inSpan = frame < s.endFrame;
    if (inSpan && (s.framesFd >= 0 || snapshotWanted(s, frame))) {
        readBackFrame(s);
        deliverFrame(s);
        writeSnapshots(s, frame);
    }
    realSwap(window);
    s.presented = true;
    s.nextFrame = frame + 1;
    if (s.nextFrame >= s.endFrame || s.writeError) s.closeRequested = true;
    showProgress(s, false);
}

int glfwWindowShouldClose(GLFWwindow* window)
{
    static auto realShouldClose = realFunction<int (*)(GLFWwindow*)>("glfwWindowShouldClose");
    return realShouldClose(window) || state().closeRequested;
}

}  // extern "C"
