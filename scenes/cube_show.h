// Cube show: lit textured cubes in three stages under a circling camera, and the lamp cube.
#pragma once

#include "scenes/show_resources.h"
#include "scenes/cube_motion.h"

struct GLFWwindow;

void runCubeShow(GLFWwindow* window, const DemoResources& resources, CubeShowState& state,
                 int phaseSecond);
