// The page's glyph file: any bytes are either refused or read as glyphs whose pixels match their
// sizes, and a file that is read is written back to the same bytes.
#include "web/glyph_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto glyphs = decodeGlyphs(bytes);
    if (!glyphs) return 0;
    for (const GlyphBitmap& glyph : *glyphs) {
        if (glyph.code > 127 || glyph.size.x < 0 || glyph.size.y < 0) std::abort();
        if (glyph.pixels.size() != static_cast<std::size_t>(glyph.size.x) * static_cast<std::size_t>(glyph.size.y))
            std::abort();
    }
    if (encodeGlyphs(*glyphs) != bytes) std::abort();
    return 0;
}
