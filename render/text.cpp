// Glyph cache and text drawing: the font's bitmaps as small GL textures, one quad per byte.
#include "render/text.h"

#include "render/show_facts.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

// Keeps the font's glyphs as textures and draws strings from them, one quad per byte. cacheGlyphs
// files each texture with its metrics in glyphTable, and makeTextBuffers reserves room for a
// single quad. For each byte drawText then takes the record from glyphFor, the corners from
// glyphQuad and the step from penAdvance. Caching and buffer making must therefore come before
// drawing, and again after releaseTextRendering.
std::map<char, GlyphInfo> glyphTable;
GLuint textVao = 0;
GLuint textVbo = 0;

// The four-bound form: its depth terms are the plain -1 and +0 of near -1, far 1, where the
// six-bound form would compute a -0.
glm::mat4 textProjection() { return glm::ortho(0.0f, float(showWidth), 0.0f, float(showHeight)); }

// The pen sits on the baseline, and bearing.y is how far the bitmap's top rises above it. With
// size 20 x 30, bearing (2, 22), pen (100, 50) and scale 0.5, the quad spans x 101 to 111 and y 46
// to 61.
GlyphQuad glyphQuad(const GlyphInfo& glyph, float penX, float penY, float scale)
{
    float xpos = penX + static_cast<float>(glyph.bearing.x) * scale;
    float ypos = penY - static_cast<float>(glyph.bitmapSize.y - glyph.bearing.y) * scale;
    float w = static_cast<float>(glyph.bitmapSize.x) * scale;
    float h = static_cast<float>(glyph.bitmapSize.y) * scale;
    // FreeType's top row is texture row 0, so the top edge samples v = 0.
    return {
        xpos,     ypos + h, 0.0f, 0.0f,
        xpos,     ypos,     0.0f, 1.0f,
        xpos + w, ypos,     1.0f, 1.0f,
        xpos,     ypos + h, 0.0f, 0.0f,
        xpos + w, ypos,     1.0f, 1.0f,
        xpos + w, ypos + h, 1.0f, 0.0f,
    };
}

float penAdvance(const GlyphInfo& glyph, float scale)
{
    // The shift drops the fraction before scaling: an advance of 1000 is 15 pixels, or 7.5 at
    // scale 0.5.
    return static_cast<float>(glyph.advance >> 6) * scale;
}

const GlyphInfo& glyphFor(std::map<char, GlyphInfo>& table, char c)
{
    auto found = table.find(c);
    // The zero record makes a quad without area and a step of 0, so such a byte draws nothing.
    // Inserting into a std::map leaves earlier references valid.
    if (found == table.end()) found = table.emplace(c, GlyphInfo{}).first;
    return found->second;
}

void setTextProjection(const ShaderProgram& textShader)
{
    textShader.activate();
    glUniformMatrix4fv(glGetUniformLocation(textShader.programId, "projection"), 1, GL_FALSE,
                       glm::value_ptr(textProjection()));
}

namespace {

#ifdef __EMSCRIPTEN__
// WebGL 2 takes one-channel textures only with a sized internal format.
constexpr GLint glyphInternalFormat = GL_R8;
#else
constexpr GLint glyphInternalFormat = GL_RED;
#endif

}  // namespace

void cacheGlyphs(const std::vector<GlyphBitmap>& glyphs)
{
    // Glyph rows are as wide as the glyph; every later upload of the show relies on this too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const GlyphBitmap& bitmap : glyphs) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, glyphInternalFormat, bitmap.size.x, bitmap.size.y, 0, GL_RED,
                     GL_UNSIGNED_BYTE, bitmap.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Only level 0 is uploaded, and GL's default minifying filter would need mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glyphTable.try_emplace(static_cast<char>(bitmap.code),
                               GlyphInfo{texture, bitmap.size, bitmap.bearing, bitmap.advance});
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void makeTextBuffers()
{
    glGenVertexArrays(1, &textVao);
    glGenBuffers(1, &textVbo);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    // Reserves 96 bytes without filling them; drawText writes each quad there.
    glBufferData(GL_ARRAY_BUFFER, sizeof(GlyphQuad), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void releaseTextRendering()
{
    // A zero record has texture 0, which GL ignores when deleting.
    for (const auto& [code, glyph] : glyphTable) glDeleteTextures(1, &glyph.textureId);
    glyphTable.clear();
    glDeleteVertexArrays(1, &textVao);
    glDeleteBuffers(1, &textVbo);
    textVao = 0;
    textVbo = 0;
}

void drawText(const ShaderProgram& program, std::string_view text, float x, float y, float scale,
              const glm::vec3& colour)
{
    program.activate();
    glUniform3f(glGetUniformLocation(program.programId, "textColor"), colour.x, colour.y, colour.z);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(textVao);
    for (char c : text) {
        const GlyphInfo& glyph = glyphFor(glyphTable, c);
        const GlyphQuad quad = glyphQuad(glyph, x, y, scale);
        glBindTexture(GL_TEXTURE_2D, glyph.textureId);
        glBindBuffer(GL_ARRAY_BUFFER, textVbo);
        // Each glyph overwrites the same quad, so its draw call must come before the next upload.
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        // x is a by-value copy that serves as the pen.
        x += penAdvance(glyph, scale);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}
