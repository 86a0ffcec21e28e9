// Credits: four moving, colour-changing lines of text over purple, with a blending sequence.
#pragma once

#include "render/shader_program.h"
#include "scenes/text_motion.h"

struct GLFWwindow;

void runCreditsScene(GLFWwindow* window, const ShaderProgram& textShader, TextSceneState& state,
                     int phaseSecond);
