// Start-up and release of every GPU object of the show: made once before the first frame, six of
// them deleted after the last (all of them where the show plays again).
#pragma once

#include "scenes/show_resources.h"

#include <optional>

// Empty when the font cannot be used; its message is already printed.
std::optional<DemoResources> buildResources();

void releaseResources(const DemoResources& resources);

// Every object buildResources made, the glyph textures among them, for a host that plays again.
void releaseEveryResource(const DemoResources& resources);
