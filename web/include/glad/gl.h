// The browser's stand-in for the native GL loader: WebGL2 is OpenGL ES 3.0, whose entry points
// emscripten links directly.
#pragma once

#include <GLES3/gl3.h>

// WebGL 2 has no texture swizzle. Only a grey-and-alpha picture asks for one, and the show has
// none; were one added, the call would fail harmlessly and the picture would show red and green.
#ifndef GL_TEXTURE_SWIZZLE_RGBA
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46
#endif
