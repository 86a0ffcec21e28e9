// Closing lamp scene.
#include "scenes/lamp_scene.h"

#include "app/input.h"

#include <glad/gl.h>

void runLampScene(GLFWwindow* window, const DemoResources& resources)
{
    resources.lampSceneShader.activate();
    checkEscapeKey(window);
    glClearColor(0.0f, 0.1f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
