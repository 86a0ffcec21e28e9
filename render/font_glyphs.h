// The show's font through FreeType: its 128 glyphs rendered at the show's size, as the glyph cache
// takes them. Natively the cache is filled from here; the browser page gets the same bitmaps from a
// file that this code writes at build time.
#pragma once

#include "render/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <vector>

// Glyphs 0..127 at 48 pixels, in code order. A glyph that fails is reported and left out; empty
// when FreeType or the font cannot be opened (the message is already printed).
std::optional<std::vector<GlyphBitmap>> renderShowGlyphs(const char* fontPath);

// True when the bitmap's bytes are already what a GL_RED upload of width x rows reads.
bool isTightGrey(const FT_Bitmap& bitmap);

// Any bitmap FreeType renders, as 8-bit coverage rows of exactly width bytes, top row first.
std::vector<unsigned char> tightGreyBitmap(const FT_Bitmap& bitmap);
