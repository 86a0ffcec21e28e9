// One frame's steps for runFrame: the top-of-frame block, the clock read and the four scenes, with
// the scenes' motion state. Shared by the native frame loop and the browser page's.
#pragma once

#include "scenes/credits.h"
#include "scenes/cube_show.h"
#include "scenes/escape_key.h"
#include "scenes/greetings.h"
#include "scenes/lamp_scene.h"
#include "scenes/show_clock.h"
#include "scenes/show_resources.h"

#include <glad/gl.h>

struct ShowSteps {
    GLFWwindow* window;
    DemoResources resources;
    TextSceneState textState;
    CubeShowState cubeState;

    void topOfFrame()
    {
        checkEscapeKey(window);
        glClearColor(0.35f, 0.25f, 0.55f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    int readClock() { return static_cast<int>(showClock()); }
    void credits(int second) { runCreditsScene(window, resources.textShader, textState, second); }
    void greetings(int second) { runGreetingsScene(window, resources.textShader, textState, second); }
    void cubeShow(int second) { runCubeShow(window, resources, cubeState, second); }
    void lamp() { runLampScene(window, resources); }
};
