// Framebuffer-size callback.
#include "app/input.h"

#include <glad/gl.h>

// Acts on the current GL context; fitPictureToWindow replaces this callback.
void framebufferSizeCallback(GLFWwindow*, int width, int height)
{
    glViewport(0, 0, width, height);
}
