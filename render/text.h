// Glyph cache of the show's font and string drawing in the fixed 1600x900 text pixel space.
#pragma once

#include "render/shader_program.h"

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <map>
#include <string_view>

struct GlyphInfo {
    GLuint textureId = 0;
    glm::ivec2 bitmapSize{0, 0};
    glm::ivec2 bearing{0, 0};
    unsigned int advance = 0;  // in 1/64 pixel
};

extern std::map<char, GlyphInfo> glyphTable;
extern GLuint textVao;
extern GLuint textVbo;

// Sets the text projection, caches glyphs 0..127 and makes the text buffers.
// False when FreeType or the font cannot be opened (the message is already printed).
bool prepareTextRendering(const ShaderProgram& textShader);

void drawText(const ShaderProgram& program, std::string_view text, float x, float y, float scale,
              const glm::vec3& colour);
