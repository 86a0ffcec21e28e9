// Esc check.
#include "scenes/escape_key.h"

#include <GLFW/glfw3.h>

void checkEscapeKey(GLFWwindow* window)
{
    if (glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS) glfwSetWindowShouldClose(window, true);
}
