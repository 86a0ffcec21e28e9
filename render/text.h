// Glyph cache of the show's font and string drawing in the fixed 1600x900 text pixel space.
#pragma once

#include "render/shader_program.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <glad/gl.h>
#include <glm/glm.hpp>

#include <array>
#include <map>
#include <string_view>
#include <vector>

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

// Orthographic 0..1600 by 0..900, y up, near -1, far 1.
glm::mat4 textProjection();

// Six vertices (x, y, u, v): two counter-clockwise triangles covering the glyph's bitmap.
using GlyphQuad = std::array<float, 24>;
GlyphQuad glyphQuad(const GlyphInfo& glyph, float penX, float penY, float scale);

// How far the pen moves after the glyph: whole pixels of the advance, then scaled.
float penAdvance(const GlyphInfo& glyph, float scale);

// The table's record for c; a byte without one gets the zero record, kept for later lookups.
const GlyphInfo& glyphFor(std::map<char, GlyphInfo>& table, char c);

// True when the bitmap's bytes are already what a GL_RED upload of width x rows reads.
bool isTightGrey(const FT_Bitmap& bitmap);

// Any bitmap FreeType renders, as 8-bit coverage rows of exactly width bytes, top row first.
std::vector<unsigned char> tightGreyBitmap(const FT_Bitmap& bitmap);
