// Preloaded into the show or a bare loop, ahead of the clock library: timestamps the windowing
// library's start, the start-up calls that cost the most, and every buffer swap, and asks the
// window to close once the show's clock has passed a given second. The program is not changed.
//
//   BENCH_TIMING   the file written at exit, one line per record, times in seconds since glfwInit
//                  was entered:
//                    call NAME BEGIN END PIXELS   a timed call before the first presented frame
//                    frame BEGIN END CLOCK CPU MAIN DRAWN
//                                 a buffer swap, the show's clock at its start, the CPU time
//                                 the process (all its threads) and its main thread have used
//                                 by its end, and when the frame's last glFinish before the swap
//                                 returned (-1 without one: only the paced show finishes its
//                                 frames before the swap)
//   BENCH_UNTIL    the show second from which the window is asked to close (default: never)
//
// Timed calls: glfwCreateWindow, and the GL calls of the table below, which the program reaches
// through glfwGetProcAddress; glFinish is noted for the frame it finishes.
#include <GL/gl.h>
#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

struct GLFWwindow;
struct GLFWmonitor;
using GLFWglproc = void (*)();

namespace {

double seconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double realSeconds() { return seconds(CLOCK_MONOTONIC); }

template <class Function>
Function nextFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Whichever definition the program itself would reach: the clock library's, when it is preloaded.
template <class Function>
Function programFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct Call {
    const char* name;
    double begin;
    double end;
    long pixels;
};

struct Frame {
    double begin;
    double end;
    double clock;
    double processCpu;
    double mainThreadCpu;
    double drawn;
};

struct Timing {
    double origin = 0.0;
    double until = -1.0;
    const char* path = nullptr;
    bool presented = false;
    double lastFinish = -1.0;  // since the last swap
    // Reserved up front, so that recording a frame allocates nothing.
    std::vector<Call> calls;
    std::vector<Frame> frames;
};

Timing timing;

double sinceOrigin() { return realSeconds() - timing.origin; }

void recordCall(const char* name, double begin, long pixels = 0)
{
    if (timing.presented || timing.calls.size() == timing.calls.capacity()) return;
    timing.calls.push_back({name, begin, sinceOrigin(), pixels});
}

void writeTiming()
{
    FILE* file = std::fopen(timing.path, "w");
    if (!file) return;
    for (const Call& call : timing.calls)
        std::fprintf(file, "call %s %.6f %.6f %ld\n", call.name, call.begin, call.end, call.pixels);
    for (const Frame& frame : timing.frames)
        std::fprintf(file, "frame %.6f %.6f %.6f %.6f %.6f %.6f\n", frame.begin, frame.end, frame.clock,
                     frame.processCpu, frame.mainThreadCpu, frame.drawn);
    std::fclose(file);
}

// The timed GL calls: each wrapper stands in for the driver's function and times it.
enum Slot { compileShader, linkProgram, texImage2D, generateMipmap, drawArrays, finish, slotCount };
constexpr std::array<const char*, slotCount> glNames = {"glCompileShader", "glLinkProgram", "glTexImage2D",
                                                        "glGenerateMipmap", "glDrawArrays", "glFinish"};
std::array<GLFWglproc, slotCount> driverFunctions{};

template <class Function>
Function driver(Slot slot)
{
    return reinterpret_cast<Function>(driverFunctions[slot]);
}

void timedCompileShader(GLuint shader)
{
    const double begin = sinceOrigin();
    driver<void (*)(GLuint)>(compileShader)(shader);
    recordCall(glNames[compileShader], begin);
}

void timedLinkProgram(GLuint program)
{
    const double begin = sinceOrigin();
    driver<void (*)(GLuint)>(linkProgram)(program);
    recordCall(glNames[linkProgram], begin);
}

void timedTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                     GLint border, GLenum format, GLenum type, const void* pixels)
{
    const double begin = sinceOrigin();
    driver<void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)>(texImage2D)(
        target, level, internalFormat, width, height, border, format, type, pixels);
    recordCall(glNames[texImage2D], begin, static_cast<long>(width) * height);
}

void timedGenerateMipmap(GLenum target)
{
    const double begin = sinceOrigin();
    driver<void (*)(GLenum)>(generateMipmap)(target);
    recordCall(glNames[generateMipmap], begin);
}

void timedDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (timing.presented) {
        driver<void (*)(GLenum, GLint, GLsizei)>(drawArrays)(mode, first, count);
        return;
    }
    const double begin = sinceOrigin();
    driver<void (*)(GLenum, GLint, GLsizei)>(drawArrays)(mode, first, count);
    recordCall(glNames[drawArrays], begin);
}

void notedFinish()
{
    driver<void (*)()>(finish)();
    timing.lastFinish = sinceOrigin();
}

const std::array<GLFWglproc, slotCount> wrappers = {
    reinterpret_cast<GLFWglproc>(&timedCompileShader), reinterpret_cast<GLFWglproc>(&timedLinkProgram),
    reinterpret_cast<GLFWglproc>(&timedTexImage2D),    reinterpret_cast<GLFWglproc>(&timedGenerateMipmap),
    reinterpret_cast<GLFWglproc>(&timedDrawArrays),    reinterpret_cast<GLFWglproc>(&notedFinish)};

}  // namespace

extern "C" {

int glfwInit(void)
{
    timing.origin = realSeconds();
    timing.path = std::getenv("BENCH_TIMING");
    if (const char* until = std::getenv("BENCH_UNTIL")) timing.until = std::strtod(until, nullptr);
    timing.calls.reserve(4096);
    timing.frames.reserve(1 << 17);
    if (timing.path) std::atexit(writeTiming);
    return nextFunction<int (*)()>("glfwInit")();
}

GLFWwindow* glfwCreateWindow(int width, int height, const char* title, GLFWmonitor* monitor,
                             GLFWwindow* share)
{
    using Create = GLFWwindow* (*)(int, int, const char*, GLFWmonitor*, GLFWwindow*);
    const double begin = sinceOrigin();
    GLFWwindow* window = nextFunction<Create>("glfwCreateWindow")(width, height, title, monitor, share);
    recordCall("glfwCreateWindow", begin);
    return window;
}

GLFWglproc glfwGetProcAddress(const char* name)
{
    const GLFWglproc found = nextFunction<GLFWglproc (*)(const char*)>("glfwGetProcAddress")(name);
    for (int slot = 0; slot < slotCount; ++slot) {
        if (found && std::strcmp(name, glNames[slot]) == 0) {
            driverFunctions[slot] = found;
            return wrappers[slot];
        }
    }
    return found;
}

void glfwSwapBuffers(GLFWwindow* window)
{
    static const auto swap = nextFunction<void (*)(GLFWwindow*)>("glfwSwapBuffers");
    static const auto readClock = programFunction<double (*)()>("glfwGetTime");
    static const auto askToClose = programFunction<void (*)(GLFWwindow*, int)>("glfwSetWindowShouldClose");
    const double clock = readClock();
    const double begin = sinceOrigin();
    swap(window);
    timing.presented = true;
    if (timing.frames.size() < timing.frames.capacity())
        timing.frames.push_back({begin, sinceOrigin(), clock, seconds(CLOCK_PROCESS_CPUTIME_ID),
                                 seconds(CLOCK_THREAD_CPUTIME_ID), timing.lastFinish});
    timing.lastFinish = -1.0;
    if (timing.until >= 0.0 && clock >= timing.until) askToClose(window, 1);
}

}  // extern "C"
