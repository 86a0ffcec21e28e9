// Glyph cache of the show's font and string drawing in the fixed 1600x900 text pixel space. Where
// the glyphs come from is the platform's part: FreeType natively (render/font_glyphs.h), a file
// rendered by that same code at build time in the browser.
#pragma once

#include "render/shader_program.h"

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

// One glyph of the font as rendered: 8-bit coverage rows exactly size.x bytes wide, top row first.
struct GlyphBitmap {
    unsigned char code = 0;
    glm::ivec2 size{0, 0};
    glm::ivec2 bearing{0, 0};
    unsigned int advance = 0;  // in 1/64 pixel
    std::vector<unsigned char> pixels;
};

// Sets the text projection, caches glyphs 0..127 and makes the text buffers.
// False when the glyphs cannot be had (the message is already printed).
bool prepareTextRendering(const ShaderProgram& textShader);

// The steps of prepareTextRendering around its glyph source, in this order.
void setTextProjection(const ShaderProgram& textShader);
// One small texture per glyph, entered in glyphTable; leaves the unpack alignment at 1.
void cacheGlyphs(const std::vector<GlyphBitmap>& glyphs);
void makeTextBuffers();

// Deletes the glyph textures and the text buffers and empties glyphTable, so that the next
// prepareTextRendering fills it anew.
void releaseTextRendering();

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
