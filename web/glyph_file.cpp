// The page's glyph cache source: the glyph file rendered at build time by the native FreeType code.
#include "render/text.h"
#include "web/glyph_data.h"

#include <fstream>
#include <iostream>
#include <iterator>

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
    makeTextBuffers();
    return true;
}
