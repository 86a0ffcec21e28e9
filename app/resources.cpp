// Start-up resource sequence and release.
#include "app/resources.h"

std::optional<DemoResources> buildResources()
{
    return DemoResources{};
}

void releaseResources(const DemoResources&) {}
