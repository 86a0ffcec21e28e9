// Greetings: four lines to the scene over purple, carrying on the credits' motion.
#pragma once

#include "render/shader_program.h"
#include "scenes/credits.h"

struct GLFWwindow;

void runGreetingsScene(GLFWwindow* window, const ShaderProgram& textShader, TextSceneState& state,
                       int phaseSecond);
