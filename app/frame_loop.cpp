// The native frame loop: runs the frame step, presents the frame, polls the window.
#include "app/frame_loop.h"

#include "app/desktop.h"
#include "app/frame_pacer.h"
#include "app/present_wait.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

void runFrameLoop(RunningShow& show, int framesPerSecond, bool vsync)
{
    GLFWwindow* window = show.steps.window;
    const bool paced = framesPerSecond > 0;
    FramePacer pacer = paced ? makeFramePacer(framesPerSecond, vsync) : FramePacer{};
    while (!glfwWindowShouldClose(window)) {
        if (frameShow(show) == FrameEnd::release) return;
        clearBars();
        double released = 0.0;
        if (paced) {
            // A software renderer draws the frame's queued calls when they are flushed, which the
            // swap would do after the wait: the drawing time would land on the interval. Drawn
            // first, the swap only presents.
            glFinish();
            waitUntil(nextPresentTime(pacer));
            released = monotonicSeconds();
        }
        glfwSwapBuffers(window);
        if (paced) {
            const double presentedAt = monotonicSeconds();
            pacer = withSwapDuration(pacerAfterPresent(pacer, presentedAt), presentedAt - released);
        }
        glfwPollEvents();
    }
}
