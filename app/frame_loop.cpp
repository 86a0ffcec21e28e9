// The native frame loop: runs the frame step, presents the frame, polls the window.
#include "app/frame_loop.h"

#include "app/desktop.h"
#include "app/frame_pacer.h"
#include "app/present_wait.h"

#include <GLFW/glfw3.h>

void runFrameLoop(RunningShow& show, int framesPerSecond, bool vsync)
{
    GLFWwindow* window = show.steps.window;
    const bool paced = framesPerSecond > 0;
    FramePacer pacer = paced ? makeFramePacer(framesPerSecond, vsync) : FramePacer{};
    while (!glfwWindowShouldClose(window)) {
        if (frameShow(show) == FrameEnd::release) return;
        clearBars();
        if (paced) waitUntil(nextPresentTime(pacer));
        glfwSwapBuffers(window);
        if (paced) pacer = pacerAfterPresent(pacer, monotonicSeconds());
        glfwPollEvents();
    }
}
