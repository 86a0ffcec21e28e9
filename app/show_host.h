// What a host calls to play the show: init, one frame, cleanup. The host owns the loop, the clock
// and the window (the native loop in app/frame_loop.cpp, the browser's display callback in
// web/page_main.cpp); everything the show draws happens in frameShow.
#pragma once

#include "app/schedule.h"
#include "app/show_steps.h"

#include <optional>

struct GLFWwindow;

// The show once started: its GPU objects, the scenes' motion state and the clock's last reading.
struct RunningShow {
    ShowSteps steps;
    int phaseSecond = 0;
};

// Sets the start GL state, makes every GPU object and starts the tune; the current context must
// be the window's. Empty when the font cannot be used (its message is already printed); nothing
// made so far is released then.
std::optional<RunningShow> initShow(GLFWwindow* window);

// Draws one frame; the host presents it. FrameEnd::release: the show is over, nothing was drawn
// to present.
FrameEnd frameShow(RunningShow& show);

// The end of the show before the process ends: only the vertex arrays and buffers go.
void cleanupShow(const RunningShow& show);

// The end of the show before it plays again in the same context: every GL object the show made
// and the GL state it changed, so that the next initShow starts as the first did.
void cleanupShowForReplay(const RunningShow& show);
