// Picture files into GL textures: the fixed background upload and the general mipmapped loader.
#pragma once

#include <glad/gl.h>

// Makes the never-drawn background texture from "background3.png"; returns its name.
GLuint loadBackgroundTexture();

// Decodes the picture at path into a mipmapped texture; returns its name, also when loading failed.
GLuint loadTextureFile(const char* path);
