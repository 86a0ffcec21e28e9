// Credits scene.
#include "scenes/credits.h"

#include "app/input.h"

#include <glad/gl.h>

void runCreditsScene(GLFWwindow* window, const ShaderProgram& textShader, TextSceneState&, int)
{
    textShader.activate();
    checkEscapeKey(window);
    glClearColor(0.4f, 0.3f, 0.55f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
