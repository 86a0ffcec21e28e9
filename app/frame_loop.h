// The native host's loop: one frameShow after another, each presented on the show's window.
#pragma once

#include "app/show_host.h"

// Returns when the show has reached its end or the window was asked to close. With
// framesPerSecond > 0 each frame's swap waits for its deadline (app/frame_pacer.h); 0 presents
// every frame as soon as it is drawn. vsync: the swap interval is 1 and the display's rate is
// framesPerSecond.
void runFrameLoop(RunningShow& show, int framesPerSecond, bool vsync);
