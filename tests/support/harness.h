// Runs the built show as a child process on the current X display and reads back what it did:
// its exit status and standard output, the screen's pixels, the exact frame at a show time, key presses.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // top row first

    struct Pixel { int r, g, b; };
    Pixel at(int x, int y) const;
};

// Whether every channel of a is within tolerance of b's.
bool near(Image::Pixel a, Image::Pixel b, int tolerance);

// The colour that covers most of a sparse 10x10 grid over the columns [left, left + width).
Image::Pixel dominantColour(const Image& image, int left, int width);

// The whole screen of $DISPLAY.
Image grabScreen();

struct DemoOptions {
    std::string workDir;            // default: the show folder
    std::vector<std::string> env;   // extra "NAME=value" entries
    bool display = true;            // false: DISPLAY and WAYLAND_DISPLAY removed
    double clockStart = -1;         // >= 0: the show's clock starts here when GLFW starts (the
                                    // tests' clock library is preloaded, virtual_clock.cpp)
    double clockRate = 1;           // with clockStart: show seconds per real second, 0 holds still
    int frameRate = 0;              // with clockStart, > 0: from the first frame on, the clock steps
                                    // by exactly 1/frameRate per presented frame, as in a capture
    std::vector<std::string> wrapper;  // e.g. {"faketime", "-f", "+0 x20"}
    std::vector<std::string> arguments;  // given to the show, e.g. {"--fps", "60"}
    std::string glTrace;                 // non-empty: apitrace records the GL call stream in this file
};

struct DemoResult {
    int exitStatus = -1000;  // as the shell sees it (0..255); -1 when killed after the time-out
    std::string output;
};

class DemoProcess {
public:
    explicit DemoProcess(const DemoOptions& options);
    ~DemoProcess();
    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    // Waits until the show's window is mapped and has drawn a few frames.
    bool waitForWindow(double timeoutSeconds);
    // Holds the key (an xdotool key name, e.g. "Escape") until the show ends, then waits as wait().
    DemoResult endWithKey(const char* keyName, double timeoutSeconds);
    void sendSignal(int signalNumber) const;
    DemoResult wait(double timeoutSeconds);     // kills the show after the time-out

private:
    DemoOptions options_;
    pid_t pid_ = -1;
    pid_t group_ = -1;  // the show's process group, with whatever its wrapper started
    int outputFd_ = -1;
    std::optional<int> endStatus_;  // waitpid status, once the show has ended
    std::string output_;
    void start();
    void drainOutput();
    void endGroup(int* status);
};

// The frames the show presents at these show seconds, read back from the show itself on the
// capture's clock: options.frameRate (default 60) frames per second, counted from options.clockStart
// (default 0). With clockRate 0 the clock holds still during start-up, so the same options always give
// the same frames. The show is asked to close after the last one. Empty when a frame is missing.
std::vector<Image> showFramesAt(const std::vector<double>& seconds, DemoOptions options,
                                double timeoutSeconds = 120);

// A binary PPM (P6, 8 bits) as an Image.
Image readPpm(const std::string& ppm);

std::string showDir();
std::string runCommand(const std::string& command);  // its standard output

// A signal a script must answer by stopping what it started, with a status of its own.
struct SignalCase {
    const char* name;
    int signalNumber;
    int exitStatus;
};
void PrintTo(const SignalCase& signalCase, std::ostream* out);

// Starts args[0] (a path) in a process group of its own (its id is the pid), as a terminal runs a
// command, with SIGINT and SIGTERM at their defaults, whatever the test runner ignores, its
// standard output and error going to `log`; `extraEnv` comes before, and so wins over, the
// inherited environment.
pid_t spawnWithDefaultSignals(const std::vector<std::string>& args, const std::string& log,
                              const std::vector<std::string>& extraEnv = {});

// Its exit status, minus the signal that killed it, or nothing while it still runs after `seconds`.
std::optional<int> exitStatusWithin(pid_t pid, double seconds);
