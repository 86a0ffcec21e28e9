// The glyph file of the browser page: the 128 glyph bitmaps and metrics that FreeType renders for
// the native show, written at build time and read by the page in place of FreeType.
#pragma once

#include "render/text.h"

#include <optional>
#include <string>
#include <vector>

// The page reads this file from its data package.
inline constexpr const char* glyphFileName = "glyphs.bin";

std::string encodeGlyphs(const std::vector<GlyphBitmap>& glyphs);

// Empty when the bytes are not a whole glyph file.
std::optional<std::vector<GlyphBitmap>> decodeGlyphs(const std::string& bytes);
