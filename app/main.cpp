// Entry point: the full-screen window and its GL 3.3 core context, start-up, the show, and shutdown.
#include "app/frame_loop.h"
#include "app/input.h"
#include "app/resources.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <malloc.h>

#include <iostream>

namespace {

// Every failure leaves through here, so the desktop gets its display mode back.
int failStartup(const char* message)
{
    std::cout << message << std::endl;
    glfwTerminate();
    return -1;
}

}  // namespace

int main()
{
    // The software rasteriser builds each frame in fresh heap blocks, a copy of the drawing state for
    // every texture change (one per glyph), and frees them once the frame is drawn. By default the
    // C library hands that memory back to the system after every frame and the next frame faults it
    // in again page by page, which costs more than drawing the text. Keep up to this much instead.
    constexpr int keptFreeHeap = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, keptFreeHeap);

    // Not checked on purpose: a failed init makes the window creation below fail and report it.
    glfwInit();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);

    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    GLFWwindow* window = glfwCreateWindow(1600, 900, "", monitor, nullptr);
    if (!window) return failStartup("Failed to create GLFW window");
    glfwMakeContextCurrent(window);
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);

    if (!gladLoadGL(glfwGetProcAddress)) return failStartup("Failed to initialize GLAD");

    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    std::optional<DemoResources> resources = buildResources();
    if (!resources) {
        glfwTerminate();
        return -1;
    }

    runFrameLoop(window, *resources);

    releaseResources(*resources);
    glfwTerminate();
    return 0;
}
