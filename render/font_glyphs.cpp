// The show's font through FreeType, and the native glyph cache filled from it.
#include "render/font_glyphs.h"
#include "render/show_facts.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iostream>

// Renders the font's characters as 8-bit coverage bitmaps and feeds them to the glyph cache.
// prepareTextRendering sets the projection, has renderShowGlyphs load codes 0 to 127, then passes
// the list to cacheGlyphs before making the buffers. For each loaded slot glyphOf builds a
// GlyphBitmap that owns its pixels: where isTightGrey finds 256 grey levels and a pitch equal to
// the width, the bytes are copied as they lie. Otherwise tightGreyBitmap rebuilds them pixel by
// pixel through coverageAt.
bool isTightGrey(const FT_Bitmap& bitmap)
{
    return bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256 &&
           bitmap.pitch == static_cast<int>(bitmap.width);
}

namespace {

unsigned char coverageAt(const FT_Bitmap& bitmap, const unsigned char* row, unsigned int x)
{
    // Packed pixels keep the leftmost one in the highest bits, and the factor stretches the
    // largest value to 255. In a GRAY4 row, x = 3 reads the low half of byte 1, and 15 becomes 15
    // * 17 = 255.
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

GlyphBitmap glyphOf(FT_GlyphSlot slot, unsigned char code)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap glyph{code,
                      {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)},
                      {slot->bitmap_left, slot->bitmap_top},
                      static_cast<unsigned int>(slot->advance.x),
                      {}};
    if (isTightGrey(bitmap)) {
        // The pixels have to be copied, because the slot belongs to the face and the next
        // FT_Load_Char overwrites it.
        const std::size_t bytes = static_cast<std::size_t>(bitmap.width) * bitmap.rows;
        glyph.pixels.assign(bitmap.buffer, bitmap.buffer + bytes);
    } else {
        glyph.pixels = tightGreyBitmap(bitmap);
    }
    return glyph;
}

}  // namespace

std::optional<std::vector<GlyphBitmap>> renderShowGlyphs(const char* fontPath)
{
    FT_Library library;
    if (FT_Init_FreeType(&library)) {
        std::cout << "ERROR::FREETYPE: Could not init FreeType Library" << std::endl;
        return std::nullopt;
    }
    FT_Face face;
    if (FT_New_Face(library, fontPath, 0, &face)) {
        std::cout << "ERROR::FREETYPE: Failed to load font" << std::endl;
        FT_Done_FreeType(library);
        return std::nullopt;
    }
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, 48);

    std::vector<GlyphBitmap> glyphs;
    for (unsigned int code = 0; code < 128; ++code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER)) {
            std::cout << "ERROR::FREETYTPE: Failed to load Glyph" << std::endl;
            // A skipped code shortens the list, so a glyph is known by its code field, not by its
            // index.
            continue;
        }
        glyphs.push_back(glyphOf(face->glyph, static_cast<unsigned char>(code)));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return glyphs;
}

bool prepareTextRendering(const ShaderProgram& textShader)
{
    setTextProjection(textShader);
    const std::optional<std::vector<GlyphBitmap>> glyphs =
        renderShowGlyphs(fontFileName);
    // Leaves before glyphTable or the buffers are touched; only the projection has been set by
    // then.
    if (!glyphs) return false;
    cacheGlyphs(*glyphs);
    makeTextBuffers();
    return true;
}
