// Init, frame and cleanup of the show for its hosts.
#include "app/show_host.h"

#include "app/resources.h"
#include "app/show_context.h"

std::optional<RunningShow> initShow(GLFWwindow* window)
{
    setStartGlState();
    std::optional<DemoResources> resources = buildResources();
    if (!resources) return std::nullopt;
    return RunningShow{ShowSteps{window, *resources, {}, {}}};
}

FrameEnd frameShow(RunningShow& show) { return runFrame(show.phaseSecond, show.steps); }

void cleanupShow(const RunningShow& show) { releaseResources(show.steps.resources); }

void cleanupShowForReplay(const RunningShow& show)
{
    // GL only marks a program for deletion while it is still in use. resetGlState then puts
    // program 0 in use, which lets a marked one go, so the reset comes second.
    releaseEveryResource(show.steps.resources);
    resetGlState();
}
