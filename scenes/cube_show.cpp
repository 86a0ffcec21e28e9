// Cube show.
#include "scenes/cube_show.h"

#include "app/input.h"

#include <glad/gl.h>

void runCubeShow(GLFWwindow* window, const DemoResources&, CubeShowState&, int)
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    checkEscapeKey(window);
    glClearColor(0.0f, 0.1f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
