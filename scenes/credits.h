// Credits: four moving, colour-changing lines of text over purple, with a blending sequence.
#pragma once

#include "render/shader_program.h"

struct GLFWwindow;

// Motion state of both text scenes; the greetings carry it on.
struct TextSceneState {
    float ramp = 20.0f;
    float riseA = 20.0f;
    float sway = 175.0f;
    float riseB = 250.0f;
    float blendCounter = 0.0f;
    bool greetingsStarted = false;
};

void runCreditsScene(GLFWwindow* window, const ShaderProgram& textShader, TextSceneState& state,
                     int phaseSecond);
