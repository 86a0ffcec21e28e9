// The frame loop: reads the clock where the schedule says, runs the scenes, presents the frame.
#include "app/frame_loop.h"

#include "app/desktop.h"
#include "app/frame_pacer.h"
#include "app/present_wait.h"
#include "app/schedule.h"
#include "app/show_steps.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

void runFrameLoop(GLFWwindow* window, const DemoResources& resources, int framesPerSecond, bool vsync)
{
    ShowSteps steps{window, resources, {}, {}};
    const bool paced = framesPerSecond > 0;
    FramePacer pacer = paced ? makeFramePacer(framesPerSecond, vsync) : FramePacer{};
    int phaseSecond = 0;
    while (!glfwWindowShouldClose(window)) {
        if (runFrame(phaseSecond, steps) == FrameEnd::release) return;
        clearBars();
        if (paced) waitUntil(nextPresentTime(pacer));
        glfwSwapBuffers(window);
        if (paced) pacer = pacerAfterPresent(pacer, monotonicSeconds());
        glfwPollEvents();
    }
}
