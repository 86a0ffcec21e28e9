// The font file: any bytes given to FreeType as the show's font either fail to open or give
// glyphs whose coverage rows match their sizes. FreeType itself is Debian's, not instrumented;
// what is checked is our reading of the bitmaps it hands back.
#include "render/font_glyphs.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/font-fuzz-" + std::to_string(getpid()) + ".ttf";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    const auto glyphs = renderShowGlyphs(path.c_str());
    std::remove(path.c_str());
    if (!glyphs) return 0;
    for (const GlyphBitmap& glyph : *glyphs)
        if (glyph.pixels.size() != static_cast<std::size_t>(glyph.size.x) * static_cast<std::size_t>(glyph.size.y))
            std::abort();
    return 0;
}
