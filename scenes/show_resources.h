// The GPU objects the scenes draw with: every program, vertex array, buffer and texture of the show,
// made once at start-up and handed to the scenes every frame.
#pragma once

#include "render/shader_program.h"

#include <glad/gl.h>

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
