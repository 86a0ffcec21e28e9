// Windows: the capture's context from a window that is never shown; the frames are drawn into the
// host's own framebuffer all the same.
#include "tools/capture/capture_platform.h"

#include "app/show_context.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

namespace {

GLFWwindow* window = nullptr;

}  // namespace

bool openOffscreenContext(std::string& failure)
{
    glfwInit();
    hintShowContext();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window = glfwCreateWindow(64, 64, "", nullptr, nullptr);
    if (!window) {
        failure = "Failed to create GLFW window";
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(glfwGetProcAddress)) {
        failure = "Failed to initialize GLAD";
        closeOffscreenContext();
        return false;
    }
    return true;
}

void closeOffscreenContext()
{
    if (window) glfwDestroyWindow(window);
    window = nullptr;
    glfwTerminate();
}

// Windows has no such signal: a write to a closed pipe fails with an error.
void ignoreBrokenPipes() {}

void widenPipe(std::FILE*) {}
