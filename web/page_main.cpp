// The browser page's host: the WebGL2 canvas as the show's window, one frameShow per frame on the
// browser's display callback, paced at 60 a second by the callbacks' own timestamps, and the show's
// clock taken from the page's, which follows the tune (web/shell.html). The page starts the show on
// the first click or key, ends it, and plays it again.
#include "app/frame_clock.h"
#include "app/show_context.h"
#include "app/show_host.h"
#include "render/show_facts.h"
#include "scenes/show_clock.h"
#include "web/frame_gate.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <optional>

namespace {

// A test run holds the clock at each frame's second, exactly 1/fps apart, as the native capture does,
// and can hold still after the frame on screen at a chosen second.
struct SteppedClock {
    int fps = 0;  // 0: the page's clock, paced
    long frame = 0;
    long pauseFrame = -1;
};

struct Page {
    GLFWwindow* window = nullptr;
    std::optional<RunningShow> show;
    FramePacer pacer;
    SteppedClock stepped;
    int framesDrawn = 0;
    long loop = 0;  // which start the display callback belongs to: a replay's start ends the last one's
};

Page page;

void tellPage(const char* state)
{
    EM_ASM({ demoPage.showState(UTF8ToString($0)); }, state);
}

// The clock a visitor's show runs on: the tune's position while it plays, the wall clock otherwise.
double pageClock()
{
    return EM_ASM_DOUBLE({ return demoPage.clock(); });
}

// Cleanup before the next init: every GL object and the start state, so a replay starts afresh.
void endShow()
{
    cleanupShowForReplay(*page.show);
    page.show.reset();
    tellPage("ended");
}

bool paused(const SteppedClock& stepped)
{
    return stepped.fps > 0 && stepped.pauseFrame >= 0 && stepped.frame > stepped.pauseFrame;
}

// The browser's display callback; `now` is the time of the refresh it draws for, in milliseconds.
// Returns whether to be called again.
EM_BOOL onDisplay(double now, void* loop)
{
    if (!page.show || reinterpret_cast<long>(loop) != page.loop) return EM_FALSE;
    SteppedClock& stepped = page.stepped;
    const bool stepping = stepped.fps > 0;
    if (paused(stepped)) return EM_TRUE;
    if (!stepping && !frameDue(page.pacer, now / 1000.0)) return EM_TRUE;  // the last frame stays up
    if (glfwWindowShouldClose(page.window)) {
        endShow();
        return EM_FALSE;
    }
    if (stepping) holdShowClock(frameSecond(stepped.frame, stepped.fps));
    else glfwSetTime(pageClock());
    ++page.framesDrawn;
    if (frameShow(*page.show) == FrameEnd::release) {
        endShow();
        return EM_FALSE;
    }
    if (!stepping) page.pacer = pacerAfterPresent(page.pacer, now / 1000.0);
    if (stepping && stepped.frame++ == stepped.pauseFrame) tellPage("paused");
    return EM_TRUE;
}

}  // namespace

// Called by the page on the visitor's first click or key, and on "play again", once the page's clock
// runs from fromSecond: start-up counts on the show's clock as in the native show. A test may step
// the clock per frame and pause at a second.
extern "C" EMSCRIPTEN_KEEPALIVE void startShow(double fromSecond, int steppedFps, double pauseSecond)
{
    if (page.show) return;
    glfwSetWindowShouldClose(page.window, GLFW_FALSE);
    releaseShowClock();
    glfwSetTime(fromSecond);
    page.stepped = {steppedFps, 0, -1};
    if (steppedFps > 0) {
        page.stepped.frame = frameOnScreenAt(fromSecond, steppedFps);
        if (pauseSecond >= 0) page.stepped.pauseFrame = frameOnScreenAt(pauseSecond, steppedFps);
    }
    page.show = initShow(page.window);
    if (!page.show) return tellPage("no-data");
    page.pacer = makePagePacer();
    tellPage("playing");
    emscripten_request_animation_frame_loop(onDisplay, reinterpret_cast<void*>(++page.loop));
}

// Ends a show that plays or holds still, as Esc does.
extern "C" EMSCRIPTEN_KEEPALIVE void stopShow()
{
    if (page.show) endShow();
}

// The show's clock in seconds; NaN while no show runs.
extern "C" EMSCRIPTEN_KEEPALIVE double showTime() { return page.show ? showClock() : std::nan(""); }

// Frames drawn since the page opened, for the benchmark.
extern "C" EMSCRIPTEN_KEEPALIVE int framesDrawn() { return page.framesDrawn; }

int main()
{
    glfwInit();
    hintShowContext();
    // An opaque canvas: blended text leaves alpha below 1, which must not show the page through.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
    page.window = glfwCreateWindow(showWidth, showHeight, "", nullptr, nullptr);
    if (!page.window) {
        tellPage("no-webgl2");
        return 0;
    }
    glfwMakeContextCurrent(page.window);
    tellPage("ready");
    return 0;
}
