// The browser page's entry point: the WebGL2 canvas as the show's window, and the show's frames on
// the browser's display callback, paced at 60 a second. The scenes, schedule and start-up are the
// native ones; the page (web/shell.html) starts the show on the first click or key and shows its end.
#include "app/show_context.h"
#include "app/show_host.h"
#include "tools/capture/frame_clock.h"
#include "web/frame_gate.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>
#include <emscripten.h>

#include <optional>

namespace {

// A test run steps the clock by exactly 1/fps per frame, as the native capture does, and can hold
// still after the frame on screen at a chosen second.
struct SteppedClock {
    int fps = 0;  // 0: the real clock, paced
    long frame = 0;
    long pauseFrame = -1;
};

struct Show {
    GLFWwindow* window = nullptr;
    std::optional<RunningShow> running;
    FramePacer pacer;
    SteppedClock stepped;
    int framesDrawn = 0;
};

Show show;

void tellPage(const char* state)
{
    EM_ASM({ demoPage.showState(UTF8ToString($0)); }, state);
}

void endShow()
{
    emscripten_cancel_main_loop();
    cleanupShowForReplay(*show.running);
    show.running.reset();
    tellPage("ended");
}

void showFrame()
{
    SteppedClock& stepped = show.stepped;
    if (stepped.fps > 0) {
        if (stepped.pauseFrame >= 0 && stepped.frame > stepped.pauseFrame) return;
    } else if (!frameDue(show.pacer, emscripten_get_now() / 1000.0)) {
        return;  // nothing drawn: the browser keeps showing the last frame
    }
    if (glfwWindowShouldClose(show.window)) return endShow();
    if (stepped.fps > 0) glfwSetTime(frameSecond(stepped.frame, stepped.fps));
    ++show.framesDrawn;
    if (frameShow(*show.running) == FrameEnd::release) return endShow();
    if (stepped.fps == 0) show.pacer = pacerAfterPresent(show.pacer, emscripten_get_now() / 1000.0);
    if (stepped.fps > 0 && stepped.frame++ == stepped.pauseFrame) tellPage("paused");
}

}  // namespace

// Called by the page on the visitor's first click or key, and on "play again": the show's clock
// starts here, so start-up counts on it as in the native show. A test may start the clock at
// another second, step it per frame and pause at a second.
extern "C" EMSCRIPTEN_KEEPALIVE void startShow(double fromSecond, int steppedFps, double pauseSecond)
{
    glfwSetWindowShouldClose(show.window, GLFW_FALSE);
    glfwSetTime(fromSecond);
    show.stepped = {steppedFps, 0, -1};
    if (steppedFps > 0) {
        show.stepped.frame = frameOnScreenAt(fromSecond, steppedFps);
        if (pauseSecond >= 0) show.stepped.pauseFrame = frameOnScreenAt(pauseSecond, steppedFps);
    }
    show.running = initShow(show.window);
    if (!show.running) return tellPage("no-data");
    show.pacer = makePagePacer();
    tellPage("playing");
    emscripten_set_main_loop(showFrame, 0, false);
}

// Frames drawn since the page opened, for the benchmark.
extern "C" EMSCRIPTEN_KEEPALIVE int framesDrawn() { return show.framesDrawn; }

int main()
{
    glfwInit();
    hintShowContext();
    // An opaque canvas: blended text leaves alpha below 1, which must not show the page through.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    show.window = glfwCreateWindow(1600, 900, "", nullptr, nullptr);
    if (!show.window) {
        tellPage("no-webgl2");
        return 0;
    }
    glfwMakeContextCurrent(show.window);
    tellPage("ready");
    return 0;
}
