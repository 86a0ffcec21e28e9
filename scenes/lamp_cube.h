// The small lamp cube that both 3D scenes draw at the light with the lamp program.
#pragma once

#include "scenes/show_resources.h"

#include <glm/glm.hpp>

// Leaves the lamp program current and the lamp vertex array bound.
void drawLampCube(const DemoResources& resources, const glm::vec3& colour, const glm::mat4& projection,
                  const glm::mat4& view, const glm::mat4& model);
