// Watches the frames a paced show puts on the X screen, from outside the show: runs a command (the
// native show, or the Windows build under Wine) and notes when each picture reaches the screen,
// through the X server's damage reports, so that any build is measured alike without anything
// loaded into it, until the show's window goes (Wine takes its window down seconds after the show's
// last frame). When the command ends, prints the intervals by part of the show as the
// benchmark's paced table does (bench/README.md).
//
//   frame_watch FPS -- COMMAND [ARGUMENT...]   (on $DISPLAY; exits with the command's status)
#include "bench/frame_stats.h"
#include "scenes/phases.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

volatile sig_atomic_t stopSignal = 0;

void noteStop(int signal) { stopSignal = signal; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::strcmp(argv[2], "--") != 0 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: frame_watch FPS -- COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const int framesPerSecond = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "frame_watch: no X display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "frame_watch: the X server reports no damage\n");
        return 1;
    }
    // The root window's damage includes every window's drawing on it.
    const Window root = DefaultRootWindow(display);
    XDamageCreate(display, root, XDamageReportRawRectangles);
    // The windows on the root, to know when the show's window has gone: the screen's background
    // painted where it was is damage too, but no picture.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const long screenPixels = static_cast<long>(DisplayWidth(display, DefaultScreen(display))) *
                              DisplayHeight(display, DefaultScreen(display));

    struct sigaction stop {};
    stop.sa_handler = noteStop;
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("frame_watch: fork");
        return 1;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[3], argv + 3);
        std::fprintf(stderr, "frame_watch: cannot run %s: %s\n", argv[3], std::strerror(errno));
        _exit(127);
    }

    std::vector<ScreenDamage> damages;
    damages.reserve(1 << 16);
    RootWindows windows;
    int status = 0;
    bool forwarded = false;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (stopSignal && !forwarded) {
            kill(child, stopSignal);
            forwarded = true;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 50);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const double now = monotonicNow();
            switch (event.type) {
            case CreateNotify:
                noteWindowSize(windows, event.xcreatewindow.window,
                               static_cast<long>(event.xcreatewindow.width) * event.xcreatewindow.height);
                break;
            case ConfigureNotify:
                noteWindowSize(windows, event.xconfigure.window,
                               static_cast<long>(event.xconfigure.width) * event.xconfigure.height);
                break;
            case MapNotify: noteWindowMapped(windows, event.xmap.window, screenPixels); break;
            case UnmapNotify: noteWindowGone(windows, event.xunmap.window, false); break;
            case DestroyNotify: noteWindowGone(windows, event.xdestroywindow.window, true); break;
            default:
                if (windows.showing && event.type == damageEvent + XDamageNotify) {
                    const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    damages.push_back({now, static_cast<long>(notify.area.width) * notify.area.height});
                }
            }
        }
    }
    XCloseDisplay(display);
    if (stopSignal) return 128 + stopSignal;

    // The show's clock starts shortly before its window opens, and the window's first picture is
    // the cleared window: the clock at a frame is taken as the time since that picture.
    const std::vector<double> pictures = picturesOnScreen(damages, screenPixels);
    std::vector<FrameRecord> frames;
    for (std::size_t i = 1; i < pictures.size(); ++i)
        frames.push_back({pictures[i], pictures[i], pictures[i] - pictures.front(), 0.0, 0.0});
    for (const ShowPart& part : showParts) {
        const PaceFigures p = paceFigures(frames, part.firstSecond, part.endSecond, framesPerSecond);
        std::printf("%s %d %.3f %.2f %.2f %d %d\n", part.name, p.intervals, p.medianMs, p.p99Ms, p.maxMs, p.missed,
                    p.missedAfterFirstSecond);
    }
    const ShowPace pace = showPace(frames, framesPerSecond);
    std::printf("whole %d %.3f %.1f\n", pace.frames, pace.seconds, pace.expectedFrames);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
