// The one main loop: the show's clock, the phase schedule and the presentation of each frame.
#pragma once

#include "app/resources.h"

struct GLFWwindow;

// Returns when the show has reached its end or the window was asked to close. With
// framesPerSecond > 0 each frame's swap waits for its deadline (app/frame_pacer.h); 0 presents
// every frame as soon as it is drawn. vsync: the swap interval is 1 and the display's rate is
// framesPerSecond.
void runFrameLoop(GLFWwindow* window, const DemoResources& resources, int framesPerSecond, bool vsync);
