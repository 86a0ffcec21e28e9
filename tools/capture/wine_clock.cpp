// The capture's clock for the Windows build, where nothing can be preloaded: a DLL that the tests
// put beside demo.exe under the name of the game-controller library GLFW loads while it starts
// (xinput1_4.dll, chosen over Wine's own with WINEDLLOVERRIDES=xinput1_4=n). Once loaded it
// points the executable's imports of the performance counter and of the buffer swap at its own
// clock; demo.exe itself is not changed, and without this file nothing of it runs.
//
// The same variables as the Linux clock library (virtual_clock.cpp) and the same frame arithmetic:
//   CLOCK_SHIM_START   show second the clock reads when GLFW starts (default 0)
//   CLOCK_SHIM_RATE    show seconds per real second until the first frame, and throughout without
//                      CLOCK_SHIM_FPS; 0 holds the clock still (default 1)
//   CLOCK_SHIM_FPS     frames per second: from the show's first buffer swap on, the clock holds still
//                      between swaps and advances by exactly 1/fps at each one
// With CLOCK_SHIM_FPS only:
//   CAPTURE_END        show second at which the show is asked to close, after the last frame
//                      before it (default: the show's own end)
//   CAPTURE_SNAPSHOT_DIR, CAPTURE_SNAPSHOT_AT
//                      the frames on screen at these show seconds (separated by spaces) are written
//                      to DIR\1.ppm, DIR\2.ppm, ... in the order given (DIR as a Windows path)
// Only the main thread's readings are the show's clock: the sound library's threads keep real time.
#include "app/frame_clock.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using CounterFunction = BOOL(WINAPI*)(LARGE_INTEGER*);
using SwapFunction = BOOL(WINAPI*)(HDC);

struct Snapshot {
    long frame;
    std::string path;
};

struct ClockState {
    DWORD mainThread = 0;
    CounterFunction realCounter = nullptr;
    SwapFunction realSwap = nullptr;
    double frequency = 1;

    double start = 0;
    double rate = 1;
    int fps = 0;
    long startFrame = 0;
    long endFrame = 0;

    bool started = false;      // GLFW has taken its zero reading
    LONGLONG zeroCount = 0;    // that reading, on the real counter
    bool showRead = false;     // the show has read the clock since then
    bool presented = false;    // a frame has been swapped: the clock now steps by frames
    long nextFrame = 0;        // the frame the show draws now, once `presented`
    bool closeSent = false;

    std::vector<Snapshot> snapshots;
    std::vector<std::uint8_t> pixels;
};

ClockState clockState;

std::string envText(const char* name)
{
    char value[4096];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

double envSeconds(const char* name, double fallback)
{
    std::string text = envText(name);
    return text.empty() ? fallback : std::strtod(text.c_str(), nullptr);
}

LONGLONG realCount()
{
    LARGE_INTEGER now;
    clockState.realCounter(&now);
    return now.QuadPart;
}

double clockReading(ClockState& s)
{
    if (s.presented) return frameSecond(s.nextFrame, s.fps);
    return s.start + static_cast<double>(realCount() - s.zeroCount) / s.frequency * s.rate;
}

// GLFW takes the counter's first reading after it loaded this library as its zero and reports
// every later reading as seconds since then: those readings are the show's clock.
BOOL WINAPI showCounter(LARGE_INTEGER* count)
{
    ClockState& s = clockState;
    if (GetCurrentThreadId() != s.mainThread) return s.realCounter(count);
    if (!s.started) {
        s.started = true;
        s.zeroCount = realCount();
        count->QuadPart = s.zeroCount;
        return TRUE;
    }
    s.showRead = true;
    count->QuadPart = s.zeroCount + static_cast<LONGLONG>(clockReading(s) * s.frequency);
    return TRUE;
}

void writeSnapshots(ClockState& s, long frame)
{
    bool wanted = false;
    for (const Snapshot& snapshot : s.snapshots) wanted = wanted || snapshot.frame == frame;
    if (!wanted) return;
    s.pixels.resize(static_cast<std::size_t>(captureWidth) * captureHeight * 3);
    // The show draws to the default framebuffer only: its back buffer holds the frame, bottom row first.
    glReadPixels(0, 0, captureWidth, captureHeight, GL_RGB, GL_UNSIGNED_BYTE, s.pixels.data());
    for (const Snapshot& snapshot : s.snapshots) {
        if (snapshot.frame != frame) continue;
        FILE* file = std::fopen(snapshot.path.c_str(), "wb");
        if (!file) continue;
        std::fprintf(file, "P6\n%d %d\n255\n", captureWidth, captureHeight);
        for (int y = captureHeight - 1; y >= 0; --y)
            std::fwrite(&s.pixels[static_cast<std::size_t>(y) * captureWidth * 3], 1, captureWidth * 3, file);
        std::fclose(file);
    }
}

BOOL WINAPI showSwap(HDC dc)
{
    ClockState& s = clockState;
    if (s.fps <= 0 || GetCurrentThreadId() != s.mainThread) return s.realSwap(dc);
    // While it makes the window, GLFW clears it and swaps once, before the show has read the
    // clock: that is not one of the show's frames (on Linux it never reaches glfwSwapBuffers).
    if (!s.showRead) return s.realSwap(dc);
    long frame = s.presented ? s.nextFrame : firstPresentedFrame(clockReading(s), s.startFrame, s.fps);
    writeSnapshots(s, frame);
    BOOL result = s.realSwap(dc);
    s.presented = true;
    s.nextFrame = frame + 1;
    // The show ends on a close request, as when its window is closed.
    if (s.nextFrame >= s.endFrame && !s.closeSent) {
        s.closeSent = true;
        PostMessageA(WindowFromDC(dc), WM_CLOSE, 0, 0);
    }
    return result;
}

// Points the executable's import of `function` from `module` at `replacement`; returns the
// function it pointed at before, or null where the executable does not import it.
void* redirectImport(const char* module, const char* function, void* replacement)
{
    auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleA(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), module) != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            DWORD protection = 0;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return previous;
        }
    }
    return nullptr;
}

std::vector<Snapshot> snapshotList(int fps, const std::string& dir, const std::string& seconds)
{
    std::vector<Snapshot> list;
    std::istringstream words(seconds);
    double second;
    while (words >> second)
        list.push_back({frameOnScreenAt(second, fps), dir + "\\" + std::to_string(list.size() + 1) + ".ppm"});
    return list;
}

void takeOver()
{
    // GLFW frees the controller library when it terminates, but the executable's imports point
    // here until the process has ended: the library stays loaded.
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCSTR>(&showCounter), &self);
    ClockState& s = clockState;
    s.mainThread = GetCurrentThreadId();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    s.frequency = static_cast<double>(frequency.QuadPart);
    s.start = envSeconds("CLOCK_SHIM_START", 0);
    s.rate = envSeconds("CLOCK_SHIM_RATE", 1);
    s.fps = static_cast<int>(envSeconds("CLOCK_SHIM_FPS", 0));
    if (s.fps > 0) {
        CaptureSpan span = captureSpan(s.start, envSeconds("CAPTURE_END", -1), s.fps);
        s.startFrame = span.firstFrame;
        s.endFrame = span.endFrame;
        s.start = frameSecond(s.startFrame, s.fps);
        s.snapshots = snapshotList(s.fps, envText("CAPTURE_SNAPSHOT_DIR"), envText("CAPTURE_SNAPSHOT_AT"));
    }
    s.realCounter = reinterpret_cast<CounterFunction>(
        redirectImport("kernel32.dll", "QueryPerformanceCounter", reinterpret_cast<void*>(showCounter)));
    s.realSwap = reinterpret_cast<SwapFunction>(
        redirectImport("gdi32.dll", "SwapBuffers", reinterpret_cast<void*>(showSwap)));
    if (!s.realCounter || !s.realSwap) {
        std::fputs("wine_clock: demo.exe imports no performance counter or buffer swap to take over\n", stderr);
        std::exit(1);
    }
}

}  // namespace

extern "C" {

// What GLFW asks of the controller library: no controller is connected.
__declspec(dllexport) DWORD WINAPI XInputGetCapabilities(DWORD, DWORD, void*) { return ERROR_DEVICE_NOT_CONNECTED; }
__declspec(dllexport) DWORD WINAPI XInputGetState(DWORD, void*) { return ERROR_DEVICE_NOT_CONNECTED; }

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) takeOver();
    return TRUE;
}

}  // extern "C"
