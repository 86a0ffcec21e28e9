// Esc check and framebuffer-size callback.
#include "app/input.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

void checkEscapeKey(GLFWwindow* window)
{
    if (glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS) glfwSetWindowShouldClose(window, true);
}

void framebufferSizeCallback(GLFWwindow*, int width, int height)
{
    glViewport(0, 0, width, height);
}
