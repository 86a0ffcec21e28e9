// The glyph file: a tag, the glyph count, then per glyph its code, size, bearing, advance and
// coverage rows, every number as 4 little-endian bytes.
#include "web/glyph_data.h"

#include <cstddef>
#include <cstdint>

namespace {

// Written by encodeGlyphs and compared byte for byte by decodeGlyphs, so a file with another tag
// is refused before its numbers are read.
constexpr std::string_view fileTag = "demo glyphs 1\n";

void putNumber(std::string& out, std::int64_t value)
{
    // Keeps the value modulo 2^32, so a negative bearing survives: -2 is stored as FE FF FF FF and
    // Reader::number() casts it back to -2.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

// A cursor over the bytes that it refers to but does not own; `at` must never pass their end, or
// the subtraction in has() would wrap.
struct Reader {
    const std::string& bytes;
    std::size_t at = 0;

    bool has(std::size_t count) const { return bytes.size() - at >= count; }
    std::optional<std::int32_t> number()
    {
        if (!has(4)) return std::nullopt;
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8)
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at++])) << shift;
        return static_cast<std::int32_t>(bits);
    }
};

}  // namespace

std::string encodeGlyphs(const std::vector<GlyphBitmap>& glyphs)
{
    std::string out(fileTag);
    putNumber(out, static_cast<std::int64_t>(glyphs.size()));
    for (const GlyphBitmap& glyph : glyphs) {
        for (std::int64_t value : {std::int64_t{glyph.code}, std::int64_t{glyph.size.x},
                                   std::int64_t{glyph.size.y}, std::int64_t{glyph.bearing.x},
                                   std::int64_t{glyph.bearing.y}, std::int64_t{glyph.advance}})
            putNumber(out, value);
        // No length is stored: the decoder takes width times rows bytes, so a 3 by 2 glyph must
        // hold exactly 6 pixels or every later glyph is misread.
        out.append(glyph.pixels.begin(), glyph.pixels.end());
    }
    return out;
}

std::optional<std::vector<GlyphBitmap>> decodeGlyphs(const std::string& bytes)
{
    // Input shorter than the tag also compares unequal, so the reader starts within the bytes.
    if (bytes.compare(0, fileTag.size(), fileTag) != 0) return std::nullopt;
    Reader reader{bytes, fileTag.size()};
    const std::optional<std::int32_t> count = reader.number();
    if (!count || *count < 0 || *count > 256) return std::nullopt;

    std::vector<GlyphBitmap> glyphs;
    for (std::int32_t i = 0; i < *count; ++i) {
        std::int32_t fields[6];
        for (std::int32_t& field : fields) {
            const std::optional<std::int32_t> value = reader.number();
            if (!value) return std::nullopt;
            field = *value;
        }
        // The order must match the list in encodeGlyphs.
        const auto [code, width, rows, left, top, advance] = fields;
        // Bearings may be negative, so left and top go unchecked.
        if (code < 0 || code > 127 || width < 0 || rows < 0 || advance < 0) return std::nullopt;
        const std::size_t pixelBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
        if (!reader.has(pixelBytes)) return std::nullopt;
        GlyphBitmap glyph{static_cast<unsigned char>(code), {width, rows}, {left, top},
                          static_cast<unsigned int>(advance), {}};
        glyph.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(reader.at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(reader.at + pixelBytes));
        reader.at += pixelBytes;
        glyphs.push_back(std::move(glyph));
    }
    // Bytes left over after the last glyph mean the count or a size is wrong, so the whole file is
    // refused.
    if (reader.at != bytes.size()) return std::nullopt;
    return glyphs;
}
