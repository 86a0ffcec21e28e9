// Esc check.
#include "scenes/escape_key.h"

#include <GLFW/glfw3.h>

void checkEscapeKey(GLFWwindow* window)
{
    // A host that draws without a window (a recording) has no key to read.
    if (window && glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS) glfwSetWindowShouldClose(window, true);
}
