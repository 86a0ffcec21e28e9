// The Esc check that the frame loop and every scene make before they draw.
#pragma once

struct GLFWwindow;

// Asks the window to close while Esc is held; never clears the request. No window: nothing to check.
void checkEscapeKey(GLFWwindow* window);
