// The desktop-resolution window and the scaled picture in it.
#include "app/desktop.h"

#include "app/letterbox.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

namespace {

bool fitted = false;
int framebufferWidth = 0;
int framebufferHeight = 0;
ScreenRect picture;

void fitPicture(GLFWwindow*, int width, int height) { fitPictureToFramebuffer(width, height); }

}  // namespace

void fitPictureToFramebuffer(int width, int height)
{
    fitted = true;
    framebufferWidth = width;
    framebufferHeight = height;
    picture = pictureRect(width, height);
    // The scenes' clears then stay inside the picture too; only clearBars draws outside it.
    glViewport(picture.x, picture.y, picture.width, picture.height);
    glScissor(picture.x, picture.y, picture.width, picture.height);
    glEnable(GL_SCISSOR_TEST);
}

GLFWwindow* createDesktopWindow(GLFWmonitor* monitor)
{
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) return nullptr;
    // A full-screen window that matches the current mode in size, colour depth and refresh rate
    // leaves the mode as it is.
    glfwWindowHint(GLFW_RED_BITS, mode->redBits);
    glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
    glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
    return glfwCreateWindow(mode->width, mode->height, "", monitor, nullptr);
}

void fitPictureToWindow(GLFWwindow* window)
{
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    fitPicture(window, width, height);
    glfwSetFramebufferSizeCallback(window, fitPicture);
}

void clearBars()
{
    if (!fitted) return;
    const auto bars = barsAround(picture, framebufferWidth, framebufferHeight);
    if (bars[0].width * bars[0].height + bars[1].width * bars[1].height == 0) return;
    // Every scene sets its own clear colour before it clears, so black need not be undone.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (const ScreenRect& bar : bars) {
        if (bar.width == 0 || bar.height == 0) continue;
        glScissor(bar.x, bar.y, bar.width, bar.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glScissor(picture.x, picture.y, picture.width, picture.height);
}
