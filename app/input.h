// The little input the show reads: the Esc key and the framebuffer size.
#pragma once

struct GLFWwindow;

// Asks the window to close while Esc is held; never clears the request.
void checkEscapeKey(GLFWwindow* window);

// The viewport follows the framebuffer; nothing else is recomputed.
void framebufferSizeCallback(GLFWwindow* window, int width, int height);
