// Glyph bitmaps in every layout FreeType may render (pixel mode, grey levels, row padding, rows
// stored bottom up): the coverage rows made of them read only the bitmap's own bytes and come out
// exactly width x rows. The bitmap is made from the input as FreeType would lay it out.
#include "render/font_glyphs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The fewest bytes a row of `width` pixels takes in this mode.
unsigned int rowBytes(unsigned char mode, unsigned int width)
{
    switch (mode) {
    case FT_PIXEL_MODE_MONO: return (width + 7) / 8;
    case FT_PIXEL_MODE_GRAY2: return (width + 3) / 4;
    case FT_PIXEL_MODE_GRAY4: return (width + 1) / 2;
    case FT_PIXEL_MODE_BGRA: return width * 4;
    default: return width;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6) return 0;
    FT_Bitmap bitmap{};
    bitmap.pixel_mode = static_cast<unsigned char>(data[0] % FT_PIXEL_MODE_MAX);
    bitmap.width = data[1] % 64u;  // glyph-sized, which keeps the search fast
    bitmap.rows = data[2] % 64u;
    bitmap.num_grays = static_cast<unsigned short>(data[3] + 1);
    const unsigned int stride = rowBytes(bitmap.pixel_mode, bitmap.width) + data[4] % 4;
    bitmap.pitch = data[5] & 1 ? -static_cast<int>(stride) : static_cast<int>(stride);
    // Exactly the bitmap's bytes, so that reading one more is caught.
    std::vector<unsigned char> buffer(data + 6, data + size);
    buffer.resize(static_cast<std::size_t>(stride) * bitmap.rows);
    bitmap.buffer = buffer.empty() ? nullptr : buffer.data();

    const std::vector<unsigned char> grey = tightGreyBitmap(bitmap);
    if (grey.size() != static_cast<std::size_t>(bitmap.width) * bitmap.rows) std::abort();
    if (isTightGrey(bitmap) && bitmap.pitch > 0 && std::vector<unsigned char>(buffer) != grey) std::abort();
    return 0;
}
