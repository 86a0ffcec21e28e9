// Glyph cache and text drawing: FreeType bitmaps as small GL textures, one quad per byte.
#include "render/text.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iostream>

std::map<char, GlyphInfo> glyphTable;
GLuint textVao = 0;
GLuint textVbo = 0;

// The four-bound form: its depth terms are the plain -1 and +0 of near -1, far 1, where the
// six-bound form would compute a -0.
glm::mat4 textProjection() { return glm::ortho(0.0f, 1600.0f, 0.0f, 900.0f); }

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
    return static_cast<float>(glyph.advance >> 6) * scale;
}

const GlyphInfo& glyphFor(std::map<char, GlyphInfo>& table, char c)
{
    auto found = table.find(c);
    if (found == table.end()) found = table.emplace(c, GlyphInfo{}).first;
    return found->second;
}

bool isTightGrey(const FT_Bitmap& bitmap)
{
    return bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256 &&
           bitmap.pitch == static_cast<int>(bitmap.width);
}

namespace {

unsigned char coverageAt(const FT_Bitmap& bitmap, const unsigned char* row, unsigned int x)
{
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return ((row[x / 8] >> (7 - x % 8)) & 1) * 255;
    case FT_PIXEL_MODE_GRAY2: return ((row[x / 4] >> (6 - 2 * (x % 4))) & 3) * 85;
    case FT_PIXEL_MODE_GRAY4: return ((row[x / 2] >> (4 - 4 * (x % 2))) & 15) * 17;
    case FT_PIXEL_MODE_GRAY:
        return static_cast<unsigned char>(row[x] * 255 / std::max(bitmap.num_grays - 1, 1));
    case FT_PIXEL_MODE_BGRA: return row[4 * x + 3];  // colour glyphs: their alpha is the coverage
    default: return 0;  // sub-pixel layouts, which FT_LOAD_RENDER's normal mode never gives
    }
}

}  // namespace

std::vector<unsigned char> tightGreyBitmap(const FT_Bitmap& bitmap)
{
    std::vector<unsigned char> grey(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
    // A negative pitch stores the rows bottom up.
    const std::size_t rowBytes = static_cast<std::size_t>(std::abs(bitmap.pitch));
    for (unsigned int y = 0; y < bitmap.rows; ++y) {
        const unsigned int storedRow = bitmap.pitch < 0 ? bitmap.rows - 1 - y : y;
        const unsigned char* row = bitmap.buffer + storedRow * rowBytes;
        for (unsigned int x = 0; x < bitmap.width; ++x)
            grey[static_cast<std::size_t>(y) * bitmap.width + x] = coverageAt(bitmap, row, x);
    }
    return grey;
}

namespace {

void cacheGlyph(FT_Face face, unsigned char code)
{
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const unsigned char* pixels = bitmap.buffer;
    std::vector<unsigned char> converted;
    if (!isTightGrey(bitmap)) {
        converted = tightGreyBitmap(bitmap);
        pixels = converted.data();
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(bitmap.width),
                 static_cast<GLsizei>(bitmap.rows), 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    GlyphInfo glyph{texture,
                    {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)},
                    {slot->bitmap_left, slot->bitmap_top},
                    static_cast<unsigned int>(slot->advance.x)};
    glyphTable.try_emplace(static_cast<char>(code), glyph);
}

}  // namespace

bool prepareTextRendering(const ShaderProgram& textShader)
{
    textShader.activate();
    glUniformMatrix4fv(glGetUniformLocation(textShader.programId, "projection"), 1, GL_FALSE,
                       glm::value_ptr(textProjection()));

    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        std::cout << "ERROR::FREETYPE: Could not init FreeType Library" << std::endl;
        return false;
    }
    const char* fontPath = "ShadowsIntoLightTwo-Regular.ttf";
    FT_Face face;
    if (FT_New_Face(library, fontPath, 0, &face)) {
        std::cout << "ERROR::FREETYPE: Failed to load font" << std::endl;
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, 48);

    // Glyph rows are as wide as the glyph; every later upload of the show relies on this too.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (unsigned int code = 0; code < 128; ++code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER)) {
            std::cout << "ERROR::FREETYTPE: Failed to load Glyph" << std::endl;
            continue;
        }
        cacheGlyph(face, static_cast<unsigned char>(code));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    glGenVertexArrays(1, &textVao);
    glGenBuffers(1, &textVbo);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(GlyphQuad), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    return true;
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
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        x += penAdvance(glyph, scale);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}
