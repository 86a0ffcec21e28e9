// Greetings scene.
#include "scenes/greetings.h"

#include "app/input.h"

#include <glad/gl.h>

void runGreetingsScene(GLFWwindow* window, const ShaderProgram&, TextSceneState&, int)
{
    checkEscapeKey(window);
    glClearColor(0.35f, 0.25f, 0.55f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
