// The window callback the show registers: the viewport follows the framebuffer size.
#pragma once

struct GLFWwindow;

// The viewport follows the framebuffer; nothing else is recomputed.
void framebufferSizeCallback(GLFWwindow* window, int width, int height);
