// The frame loop: reads the clock where the schedule says, runs the scenes, presents the frame.
#include "app/frame_loop.h"

#include "app/frame_pacer.h"
#include "app/present_wait.h"
#include "app/schedule.h"
#include "scenes/credits.h"
#include "scenes/cube_show.h"
#include "scenes/escape_key.h"
#include "scenes/greetings.h"
#include "scenes/lamp_scene.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

namespace {

struct ShowSteps {
    GLFWwindow* window;
    const DemoResources& resources;
    TextSceneState textState;
    CubeShowState cubeState;

    void topOfFrame()
    {
        checkEscapeKey(window);
        glClearColor(0.35f, 0.25f, 0.55f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    int readClock() { return static_cast<int>(glfwGetTime()); }
    void credits(int second) { runCreditsScene(window, resources.textShader, textState, second); }
    void greetings(int second) { runGreetingsScene(window, resources.textShader, textState, second); }
    void cubeShow(int second) { runCubeShow(window, resources, cubeState, second); }
    void lamp() { runLampScene(window, resources); }
};

}  // namespace

void runFrameLoop(GLFWwindow* window, const DemoResources& resources, int framesPerSecond, bool vsync)
{
    ShowSteps steps{window, resources, {}, {}};
    const bool paced = framesPerSecond > 0;
    FramePacer pacer = paced ? makeFramePacer(framesPerSecond, vsync) : FramePacer{};
    int phaseSecond = 0;
    while (!glfwWindowShouldClose(window)) {
        if (runFrame(phaseSecond, steps) == FrameEnd::release) return;
        if (paced) waitUntil(nextPresentTime(pacer));
        glfwSwapBuffers(window);
        if (paced) pacer = pacerAfterPresent(pacer, monotonicSeconds());
        glfwPollEvents();
    }
}
