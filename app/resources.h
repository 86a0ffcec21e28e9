// Every GPU object of the show: made once before the first frame, six of them deleted after the last.
#pragma once

#include "render/shader_program.h"

#include <glad/gl.h>

#include <optional>

struct DemoResources {
    ShaderProgram pictureShader;  // built, never drawn with
    GLuint quadVao = 0;           // built, never drawn
    GLuint quadVbo = 0;
    GLuint quadEbo = 0;
    GLuint backgroundTexture = 0;  // built, never drawn
    ShaderProgram litCubeShader;
    ShaderProgram lampShader;
    ShaderProgram lampSceneShader;
    ShaderProgram textShader;
    GLuint cubeVbo = 0;
    GLuint cubeVao = 0;
    GLuint lampVao = 0;
    GLuint cubeTexture = 0;
    GLuint amigaTexture = 0;
    GLuint blackTexture = 0;
};

// Empty when the font cannot be used; its message is already printed.
std::optional<DemoResources> buildResources();

void releaseResources(const DemoResources& resources);
