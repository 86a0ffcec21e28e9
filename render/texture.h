// Picture files into GL textures: the fixed background upload and the general mipmapped loader.
#pragma once

#include <glad/gl.h>

// Makes the never-drawn background texture from its picture (show_facts.h); returns its name.
GLuint loadBackgroundTexture();

// Decodes the picture at path into a mipmapped texture; returns its name, also when loading failed.
GLuint loadTextureFile(const char* path);

// The format a decoded picture of 1 to 4 channels is uploaded with (internal format alike).
// Two channels go up as GL_RG and are swizzled to grey with alpha.
GLenum textureFormat(int channels);

// The unpack alignment under which rows of rowBytes bytes, tightly packed, are read as they lie.
GLint unpackAlignmentFor(int rowBytes);
