// The limit the show is measured against: the show's own window (same hints, full screen at the
// show's size on the primary monitor) in a loop that only clears and swaps, as fast as swapping allows.
//
//   bare_loop colour         clears the colour buffer
//   bare_loop colour-depth   clears colour and depth, as every frame of the 3D scenes does
//
// Prints the GL renderer's name; runs until the window is asked to close.
#include "render/show_facts.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    const std::string_view what = argc == 2 ? argv[1] : "";
    if (what != "colour" && what != "colour-depth") {
        std::cerr << "usage: bare_loop colour|colour-depth" << std::endl;
        return 2;
    }
    const GLbitfield buffers =
        what == "colour" ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;

#ifdef GLFW_PLATFORM
    // As the show does: GLFW 3.4 tries Wayland first, and without a Wayland session the Wayland
    // library complains on standard error. No Wayland display named: X11 straight away.
    if (!std::getenv("WAYLAND_DISPLAY")) glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_X11);
#endif
    glfwInit();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    GLFWwindow* window = glfwCreateWindow(showWidth, showHeight, "", glfwGetPrimaryMonitor(), nullptr);
    if (!window) {
        std::cerr << "bare_loop: no window" << std::endl;
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    if (!gladLoadGL(glfwGetProcAddress)) {
        std::cerr << "bare_loop: no GL 3.3 entry points" << std::endl;
        glfwTerminate();
        return 1;
    }
    std::cout << reinterpret_cast<const char*>(glGetString(GL_RENDERER)) << std::endl;

    while (!glfwWindowShouldClose(window)) {
        glClearColor(0.0f, 0.1f, 0.25f, 1.0f);
        glClear(buffers);
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glfwTerminate();
    return 0;
}
