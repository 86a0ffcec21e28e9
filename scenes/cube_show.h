// Cube show: lit textured cubes in three stages under a circling camera, and the lamp cube.
#pragma once

#include "app/resources.h"

struct GLFWwindow;

struct CubeShowState {
    float pulse = 0.5f;
    bool pulseFalling = false;
    float growScale = 1.2f;
    bool growShrinking = false;
};

void runCubeShow(GLFWwindow* window, const DemoResources& resources, CubeShowState& state,
                 int phaseSecond);
