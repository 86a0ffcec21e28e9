// Build-time tool: renders the show's font with the native glyph code and writes the page's glyph
// file. Usage: glyph_tool FONT.ttf OUT.bin
#include "render/font_glyphs.h"
#include "web/glyph_data.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cout << "usage: glyph_tool FONT.ttf OUT.bin" << std::endl;
        return 2;
    }
    const std::optional<std::vector<GlyphBitmap>> glyphs = renderShowGlyphs(argv[1]);
    if (!glyphs) return 1;

    // Written aside and renamed, so a failed run never leaves a half-written file under the name.
    const std::string partial = std::string(argv[2]) + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << encodeGlyphs(*glyphs);
        if (!out.flush()) {
            std::cout << "glyph_tool: cannot write " << partial << std::endl;
            std::remove(partial.c_str());
            return 1;
        }
    }
    if (std::rename(partial.c_str(), argv[2]) != 0) {
        std::cout << "glyph_tool: cannot write " << argv[2] << std::endl;
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
