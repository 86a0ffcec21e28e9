// The page's glyph cache source: the glyph file rendered at build time by the native FreeType code.
#include "render/text.h"
#include "web/glyph_data.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace {

// WebGL takes a texture without pixels as incomplete and warns at every draw that samples it: the
// glyphs without pixels (the blank) get one transparent texel instead. Their quads stay empty (the
// table keeps their size), so they still draw nothing.
void completeEmptyGlyphTextures()
{
    const unsigned char transparent = 0;
    for (const auto& [code, glyph] : glyphTable) {
        if (glyph.bitmapSize.x > 0 && glyph.bitmapSize.y > 0) continue;
        glBindTexture(GL_TEXTURE_2D, glyph.textureId);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &transparent);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

bool prepareTextRendering(const ShaderProgram& textShader)
{
    setTextProjection(textShader);
    std::ifstream file(glyphFileName, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::optional<std::vector<GlyphBitmap>> glyphs = decodeGlyphs(bytes);
    if (!glyphs) {
        std::cout << "ERROR::GLYPHS: Failed to load " << glyphFileName << std::endl;
        return false;
    }
    cacheGlyphs(*glyphs);
    completeEmptyGlyphTextures();
    makeTextBuffers();
    return true;
}
