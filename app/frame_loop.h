// The one main loop: the show's clock, the phase schedule and the presentation of each frame.
#pragma once

#include "app/resources.h"

struct GLFWwindow;

// Returns when the show has reached its end or the window was asked to close.
void runFrameLoop(GLFWwindow* window, const DemoResources& resources);
