// Lamp scene, the last part of the show: one big cube with diffuse and specular maps, lit by a
// lamp on a closed path.
#pragma once

#include "scenes/show_resources.h"

struct GLFWwindow;

void runLampScene(GLFWwindow* window, const DemoResources& resources);
