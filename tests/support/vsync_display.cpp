// Preloaded into the show in place of a display with vertical sync, which a virtual screen lacks
// (it reports a 0 Hz mode): the monitor's mode reads 60 Hz, and while the swap interval is 1 a
// buffer swap returns on the next tick of a 1/60 s grid on the monotonic clock, as a swap that
// waits for the vertical blank does. After VSYNC_BLOCKING_SWAPS swaps (when set) swaps stop
// waiting, as under a compositor that ignores the swap interval. VSYNC_LOG names a file that gets
// a line "interval N" for every swap interval set and "swap CALLED RETURNED" (monotonic seconds)
// for every swap.
#include <GLFW/glfw3.h>

#include <dlfcn.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double refreshRate = 60;

template <typename Function>
Function nextFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

double monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void sleepUntil(double time)
{
    double seconds = 0.0;
    const double fraction = std::modf(time, &seconds);
    const timespec wake{static_cast<time_t>(seconds), static_cast<long>(fraction * 1e9)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {}
}

FILE* logFile()
{
    static FILE* file = [] {
        const char* path = std::getenv("VSYNC_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

long blockingSwaps()
{
    const char* text = std::getenv("VSYNC_BLOCKING_SWAPS");
    return text ? std::atol(text) : -1;  // -1: for ever
}

int swapInterval = 0;
long swaps = 0;

}  // namespace

extern "C" {

const GLFWvidmode* glfwGetVideoMode(GLFWmonitor* monitor)
{
    static GLFWvidmode mode{};
    const GLFWvidmode* real = nextFunction<const GLFWvidmode* (*)(GLFWmonitor*)>("glfwGetVideoMode")(monitor);
    if (!real) return nullptr;
    mode = *real;
    mode.refreshRate = static_cast<int>(refreshRate);
    return &mode;
}

void glfwSwapInterval(int interval)
{
    nextFunction<void (*)(int)>("glfwSwapInterval")(interval);
    swapInterval = interval;
    if (logFile()) std::fprintf(logFile(), "interval %d\n", interval), std::fflush(logFile());
}

void glfwSwapBuffers(GLFWwindow* window)
{
    static auto realSwap = nextFunction<void (*)(GLFWwindow*)>("glfwSwapBuffers");
    static const long blocking = blockingSwaps();
    const double called = monotonicNow();
    realSwap(window);
    ++swaps;
    if (swapInterval >= 1 && (blocking < 0 || swaps <= blocking)) {
        // The next tick strictly after the call: a swap never returns on the tick it was called at.
        const double tick = (std::floor(called * refreshRate) + 1) / refreshRate;
        sleepUntil(tick);
    }
    if (logFile()) std::fprintf(logFile(), "swap %.6f %.6f\n", called, monotonicNow()), std::fflush(logFile());
}

}  // extern "C"
