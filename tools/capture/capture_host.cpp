// The capture's host of the show: the one frame step, drawn into a framebuffer that no display
// sees, on the show's clock as this host holds it: real time from its start to the first frame, so
// that start-up counts as in the live show, then each frame drawn at exactly its own second, 1/fps
// after the one before, however long it takes to draw. Frames are read back while the next ones are
// drawn, converted straight from their read-back buffers and written to the encoder's pipe by
// threads of their own. Started by the capture command (<build>/capture) and, built for Windows,
// by the Windows release's check under Wine, in the show folder:
//
//   capture_host --fps N [--size WIDTHxHEIGHT] --from SECONDS --to SECONDS --report FILE
//                [--frames PIPE] [--tune-start PIPE] [--sheet DIR --sheet-at "SECONDS..."] [--hold-start-up]
//
// The frames are WIDTHxHEIGHT (even numbers; 1600x900 unless given), the show's picture scaled into
// them as the native show's --desktop draws it. A size beyond what this machine's OpenGL can draw is
// one line on standard error and status 2, before anything is drawn. PIPE receives every frame as
// raw I420 (video_frame.h), black frames standing for the start-up before the first one. The frames
// on screen at the --sheet-at show seconds go to DIR/1.ppm, DIR/2.ppm, ... in the order given.
// --tune-start's PIPE gets one line as soon as the show has started its tune, before the first frame:
// the video second it started at and the frames the video will hold, so that the tune can be encoded
// while the frames are. --hold-start-up keeps the clock at --from until the first frame, which makes
// a capture repeatable frame for frame. The report says the frames delivered and expected, the
// start-up frames, the show second of the last frame, the video second at which the tune started,
// any error writing the frames, and where the main thread's time went.
#include "app/desktop.h"
#include "app/frame_clock.h"
#include "app/platform.h"
#include "app/present_wait.h"
#include "app/show_host.h"
#include "audio/sound_engine.h"
#include "scenes/show_clock.h"
#include "tools/capture/capture_platform.h"
#include "tools/capture/frame_sink.h"
#include "tools/capture/offscreen_frames.h"

#include <glad/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct CaptureSettings {
    int fps = 0;
    int width = captureWidth;
    int height = captureHeight;
    double from = 0;
    double to = -1;
    std::string framesPath;
    std::string reportPath;
    std::string tuneStartPath;
    std::string sheetDir;
    std::string sheetAt;
    bool holdStartUp = false;
};

// The capture command checks every value before it starts this host.
bool readSettings(int argc, char** argv, CaptureSettings& settings)
{
    std::map<std::string, std::string*> texts{{"--frames", &settings.framesPath},
                                              {"--report", &settings.reportPath},
                                              {"--tune-start", &settings.tuneStartPath},
                                              {"--sheet", &settings.sheetDir},
                                              {"--sheet-at", &settings.sheetAt}};
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--hold-start-up") {
            settings.holdStartUp = true;
            continue;
        }
        if (i + 1 == argc) return false;
        std::string value = argv[++i];
        if (option == "--fps") settings.fps = std::atoi(value.c_str());
        else if (option == "--size") {
            char end = 0;
            if (std::sscanf(value.c_str(), "%dx%d%c", &settings.width, &settings.height, &end) != 2) return false;
        }
        else if (option == "--from") settings.from = std::strtod(value.c_str(), nullptr);
        else if (option == "--to") settings.to = std::strtod(value.c_str(), nullptr);
        else if (texts.count(option)) *texts[option] = value;
        else return false;
    }
    return settings.fps > 0 && settings.width > 0 && settings.height > 0 && settings.width % 2 == 0 &&
           settings.height % 2 == 0 && !settings.reportPath.empty();
}

struct CaptureReport {
    long frames = 0;
    long expected = 0;
    long leadIn = 0;
    double lastSecond = 0;
    bool started = false;  // the show got past start-up: the tune started
    double tuneStart = 0;
    int writeError = 0;
    // Where the main thread's time went, for the benchmark: drawing the frames (the rasteriser
    // finishing them included), reading them back and waiting for the writer to give their
    // buffers back.
    double renderSeconds = 0;
    double readBackSeconds = 0;
    double encoderWaitSeconds = 0;
};

void writeReport(const std::string& path, const CaptureReport& report)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return;
    std::fprintf(file, "frames %ld\nexpected %ld\nlead_in %ld\nlast_second %.6f\n", report.frames, report.expected,
                 report.leadIn, report.lastSecond);
    // The show starts its tune as the last step of start-up, right before its first frame.
    if (report.started) std::fprintf(file, "tune_start %.6f\n", report.tuneStart);
    if (report.writeError) std::fprintf(file, "write_error %s\n", std::strerror(report.writeError));
    std::fprintf(file, "render_seconds %.3f\nread_back_seconds %.3f\nencoder_wait_seconds %.3f\n",
                 report.renderSeconds, report.readBackSeconds, report.encoderWaitSeconds);
    std::fclose(file);
}

void sayTuneStarted(const std::string& path, const CaptureReport& report)
{
    if (path.empty()) return;
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return;
    std::fprintf(file, "%.6f %ld\n", report.tuneStart, report.expected);
    std::fclose(file);
}

// Draws the frames [first, end), each at its own second, and hands them on; returns the frame
// after the last one drawn. Each frame is handed to the writer as soon as it is read back, and its
// buffer taken back only when the ring has no other free.
long drawFrames(RunningShow& show, OffscreenFrames& target, FrameSink& sink, long first, long end, int fps,
                CaptureReport& report)
{
    auto handOverOldest = [&] {
        const long frame = first + target.collected;
        sink.deliver(frame, collectFrame(target));
    };
    long frame = first;
    for (; frame < end && !sink.writeError(); ++frame) {
        double before = monotonicSeconds();
        holdShowClock(frameSecond(frame, fps));
        if (frameShow(show) == FrameEnd::release) break;
        clearBars();
        glFinish();  // so that the rasteriser's time counts as drawing, not as reading back
        double drawn = monotonicSeconds();
        report.renderSeconds += drawn - before;
        if (ringFull(target)) {
            if (target.collected == target.released) handOverOldest();
            sink.waitUntilRead(first + target.released);
            double taken = monotonicSeconds();
            report.encoderWaitSeconds += taken - drawn;
            drawn = taken;
            releaseFrame(target);
        }
        queueReadBack(target);
        while (framesPending(target) && oldestReadBackDone(target)) handOverOldest();
        report.readBackSeconds += monotonicSeconds() - drawn;
    }
    while (framesPending(target)) handOverOldest();
    return frame;
}

}  // namespace

// The sound engine opens before main: the capture plays silently, its tune is added afterwards.
void beforeStaticInitialisers(int, char**) { soundEngineWanted = false; }

int main(int argc, char** argv)
{
    CaptureSettings settings;
    if (!readSettings(argc, argv, settings)) {
        std::cerr << "capture_host: started by the capture command only; see tools/capture/capture_host.cpp\n";
        return 2;
    }
    ignoreBrokenPipes();
    keepFreedHeap();

    const CaptureSpan span = captureSpan(settings.from, settings.to, settings.fps);
    const double startSecond = frameSecond(span.firstFrame, settings.fps);
    CaptureReport report;
    report.expected = span.endFrame - span.firstFrame;
    report.lastSecond = startSecond;
    // The writer and its frames' memory are this host's own, ready before the show's clock starts.
    FrameSink sink({settings.framesPath, snapshotList(settings.fps, settings.sheetDir, settings.sheetAt),
                    settings.width, settings.height, settings.fps, span.firstFrame, span.endFrame});
    // Start-up shows as black frames, as on a screen that has nothing yet; the writer reads them
    // all from here.
    const std::vector<std::uint8_t> black(static_cast<std::size_t>(settings.width) * settings.height * 4, 0);

    // The show's clock starts here, as the live show's starts with the windowing library that
    // makes its window and context.
    const double startReal = monotonicSeconds();
    std::string failure;
    if (!openOffscreenContext(failure)) {
        std::cout << failure << std::endl;
        sink.finish();
        writeReport(settings.reportPath, report);
        return -1;
    }
    const FramebufferLimit limit = framebufferLimit();
    if (settings.width > limit.width || settings.height > limit.height) {
        std::cerr << "capture: this machine's OpenGL draws at most " << limit.width << "x" << limit.height
                  << " pixels, not " << settings.width << "x" << settings.height << std::endl;
        sink.finish();
        closeOffscreenContext();
        return 2;
    }
    OffscreenFrames target = makeOffscreenFrames(settings.width, settings.height);
    fitPictureToFramebuffer(settings.width, settings.height);

    std::optional<RunningShow> show = initShow(nullptr);
    if (show) {
        const double firstReading =
            settings.holdStartUp ? startSecond : startSecond + monotonicSeconds() - startReal;
        const long firstFrame = firstPresentedFrame(firstReading, span.firstFrame, settings.fps);
        report.started = true;
        report.tuneStart = firstReading - startSecond;
        report.leadIn = std::min(firstFrame, span.endFrame) - span.firstFrame;
        sayTuneStarted(settings.tuneStartPath, report);
        for (long frame = span.firstFrame; frame < span.firstFrame + report.leadIn; ++frame)
            sink.deliver(frame, black.data());
        const long next = drawFrames(*show, target, sink, firstFrame, span.endFrame, settings.fps, report);
        if (next > firstFrame) report.lastSecond = frameSecond(next - 1, settings.fps);
    }
    sink.finish();
    report.frames = sink.delivered();
    report.writeError = sink.writeError();
    writeReport(settings.reportPath, report);
    releaseOffscreenFrames(target);
    if (show) cleanupShow(*show);
    closeOffscreenContext();
    return show ? 0 : -1;
}
