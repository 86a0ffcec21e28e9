// Glyph quads, pen movement, the zero record, the text projection and glyph bitmap conversion,
// all without a GL context.
#include "render/font_glyphs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Made-up metrics, chosen so that every coordinate below is exact in single precision.
std::map<char, GlyphInfo> sampleGlyphs()
{
    // Each record gives texture id, bitmap size, bearing and advance. The advance is in 64ths of a
    // pixel, so 22 * 64 moves the pen 22 pixels at scale 1.
    return {
        {'A', {11, {20, 30}, {2, 28}, 22 * 64}},
        {'g', {12, {18, 30}, {1, 20}, 20 * 64}},  // a descender below the baseline
        {' ', {13, {0, 0}, {0, 0}, 12 * 64}},     // a blank renders no pixels
        {'W', {14, {30, 28}, {1, 28}, 1000}},     // 15 whole pixels and 40/64 of one
    };
}

// Names the glyph's own corners, not their order on screen: at a negative scale left is greater
// than right and bottom greater than top.
struct Corners {
    float left, bottom, right, top;
};

// The six vertices in the order the text buffer takes them.
GlyphQuad expectedQuad(Corners c)
{
    // Each vertex is x, y, u, v. The top edge has v = 0 because a bitmap's first row is its top
    // one.
    return {c.left,  c.top,    0, 0, c.left,  c.bottom, 0, 1, c.right, c.bottom, 1, 1,
            c.left,  c.top,    0, 0, c.right, c.bottom, 1, 1, c.right, c.top,    1, 0};
}

// Expects one quad per byte of text, including blanks and unknown bytes, whose quads have no area.
struct LayoutCase {
    std::string name;
    std::string text;
    float x, y, scale;
    std::vector<Corners> quads;
    float penAfter;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

// What drawText hands to GL for each byte, and where its pen ends.
struct Layout {
    std::vector<GlyphQuad> quads;
    float penAfter;
};

// The table can't be const, because glyphFor adds a record for a byte it doesn't find. Each quad
// is placed at the pen before the pen moves on.
Layout layOut(std::map<char, GlyphInfo>& table, const LayoutCase& c)
{
    Layout layout{{}, c.x};
    for (char byte : c.text) {
        const GlyphInfo& glyph = glyphFor(table, byte);
        layout.quads.push_back(glyphQuad(glyph, layout.penAfter, c.y, c.scale));
        layout.penAfter += penAdvance(glyph, c.scale);
    }
    return layout;
}

// Twice the area of the triangle starting at vertex first, positive when counter-clockwise with y
// up. For the corners 102, 48, 122, 78 the first triangle gives 0 * -30 - 20 * -30 = 600.
float signedArea(const GlyphQuad& q, int first)
{
    auto x = [&](int v) { return q[(first + v) * 4]; };
    auto y = [&](int v) { return q[(first + v) * 4 + 1]; };
    return (x(1) - x(0)) * (y(2) - y(0)) - (x(2) - x(0)) * (y(1) - y(0));
}

class GlyphLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(GlyphLayout, QuadsAndPen)
{
    const LayoutCase& c = GetParam();
    // A fresh table for each case, since a lookup may add to it.
    std::map<char, GlyphInfo> table = sampleGlyphs();
    Layout layout = layOut(table, c);

    ASSERT_EQ(layout.quads.size(), c.quads.size());
    for (std::size_t i = 0; i < c.quads.size(); ++i) {
        EXPECT_EQ(layout.quads[i], expectedQuad(c.quads[i])) << "quad " << i;
        // Both triangles stay counter-clockwise, so back-face culling keeps them.
        if (signedArea(layout.quads[i], 0) != 0.0f) {
            EXPECT_GT(signedArea(layout.quads[i], 0), 0.0f) << "quad " << i;
            EXPECT_GT(signedArea(layout.quads[i], 3), 0.0f) << "quad " << i;
        }
    }
    EXPECT_EQ(layout.penAfter, c.penAfter);
}

// In OrdinaryText, A starts at 100 + 2 = 102 and its bottom is 50 - (30 - 28) = 48; the pen moves
// to 122, so g starts at 123 and reaches down to 50 - (30 - 20) = 40. In
// Advance1000KeepsWholePixels, 1000 / 64 is cut to 15 before scaling, so each W moves the pen 30
// and it ends at 60, not 62.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphLayout,
    testing::Values(
        LayoutCase{"OrdinaryText", "Ag", 100, 50, 1,
                   {{102, 48, 122, 78}, {123, 40, 141, 70}}, 142},
        LayoutCase{"FractionalScaleAndPen", "A", 10.5f, 20.25f, 0.75f,
                   {{12, 18.75f, 27, 41.25f}}, 27},
        LayoutCase{"BlankMovesThePenOnly", "A g", 100, 50, 1,
                   {{102, 48, 122, 78}, {122, 50, 122, 50}, {135, 40, 153, 70}}, 154},
        LayoutCase{"ByteAbove0x7FCollapsesAndStays", "A\xE9g", 100, 50, 1,
                   {{102, 48, 122, 78}, {122, 50, 122, 50}, {123, 40, 141, 70}}, 142},
        LayoutCase{"ScaleZeroCollapsesEverything", "Ag", 100, 50, 0,
                   {{100, 50, 100, 50}, {100, 50, 100, 50}}, 100},
        LayoutCase{"NegativeScaleTurnsHalfAround", "Ag", 100, 50, -1,
                   {{98, 52, 78, 22}, {77, 60, 59, 30}}, 58},
        LayoutCase{"Advance1000KeepsWholePixels", "WW", 0, 0, 2,
                   {{2, 0, 62, 56}, {32, 0, 92, 56}}, 60}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(GlyphTable, MissingByteGetsOneZeroRecordThatLaterLookupsFind)
{
    std::map<char, GlyphInfo> table = sampleGlyphs();
    const char missing = static_cast<char>(0xE9);

    const GlyphInfo& first = glyphFor(table, missing);
    EXPECT_EQ(table.size(), 5u);
    EXPECT_EQ(first.textureId, 0u);
    EXPECT_EQ(first.bitmapSize, glm::ivec2(0, 0));
    EXPECT_EQ(first.bearing, glm::ivec2(0, 0));
    EXPECT_EQ(first.advance, 0u);

    // The same address means the second lookup found the first record. A std::map doesn't move its
    // entries, so first stays valid throughout.
    EXPECT_EQ(&glyphFor(table, missing), &first);
    EXPECT_EQ(glyphFor(table, 'A').textureId, 11u);
    EXPECT_EQ(table.size(), 5u);
}

TEST(TextProjection, FloatsAreBitExact)
{
    const glm::mat4 projection = textProjection();
    const std::uint32_t minusOne = 0xBF800000, one = 0x3F800000;
    // Listed column by column, the last four being the translation. The two scales are the floats
    // nearest 2/1600 and 2/900, so x = 1600 maps to 2 - 1 = 1.
    const std::uint32_t expected[16] = {0x3AA3D70A, 0, 0, 0,  0, 0x3B11A2B4, 0, 0,
                                        0, 0, minusOne, 0,    minusOne, minusOne, 0, one};
    const float* floats = &projection[0][0];
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(floats[i]), expected[i]) << "float " << i;
}

// --- bitmaps from FreeType in any layout, to tight 8-bit rows ---

struct BitmapCase {
    std::string name;
    unsigned char pixelMode;
    unsigned int width, rows;
    // Bytes from one row to the next; negative when the bottom row comes first in memory.
    int pitch;
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> tight;
};

void PrintTo(const BitmapCase& c, std::ostream* out) { *out << c.name; }

// The result points into c.bytes, so c must outlive it and its bytes must not be resized.
FT_Bitmap bitmapOf(BitmapCase& c)
{
    FT_Bitmap bitmap{};
    bitmap.rows = c.rows;
    bitmap.width = c.width;
    bitmap.pitch = c.pitch;
    bitmap.buffer = c.bytes.data();
    bitmap.num_grays = c.pixelMode == FT_PIXEL_MODE_GRAY ? 256 : 0;
    bitmap.pixel_mode = c.pixelMode;
    return bitmap;
}

class GlyphBitmap : public testing::TestWithParam<BitmapCase> {};

TEST_P(GlyphBitmap, BecomesTightGreyRows)
{
    // A copy, because the parameter is const and FT_Bitmap needs a writable buffer.
    BitmapCase c = GetParam();
    FT_Bitmap bitmap = bitmapOf(c);
    // If one of these layouts passed as tight grey, its bytes would be uploaded without
    // conversion.
    EXPECT_FALSE(isTightGrey(bitmap));
    EXPECT_EQ(tightGreyBitmap(bitmap), c.tight);
}

// Packed pixels are read from the high bits down and stretched to 0..255: two-bit values times 85,
// so 00 01 10 gives 0, 85, 170, and four-bit values times 17, so 8 gives 136. Bits beyond the
// width are ignored, and a colour glyph keeps only its fourth byte, the alpha.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GlyphBitmap,
    testing::Values(
        BitmapCase{"GreyWithPaddedRows", FT_PIXEL_MODE_GRAY, 3, 2, 4,
                   {10, 20, 30, 0xEE, 40, 50, 60, 0xEE}, {10, 20, 30, 40, 50, 60}},
        BitmapCase{"GreyStoredBottomUp", FT_PIXEL_MODE_GRAY, 2, 2, -2,
                   {30, 40, 10, 20}, {10, 20, 30, 40}},
        BitmapCase{"OneBitStrike", FT_PIXEL_MODE_MONO, 10, 2, 2,
                   {0b10100000, 0b01000000, 0b00000001, 0b10000000},
                   {255, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0}},
        BitmapCase{"TwoBitStrike", FT_PIXEL_MODE_GRAY2, 3, 1, 1, {0b00011011}, {0, 85, 170}},
        BitmapCase{"FourBitStrike", FT_PIXEL_MODE_GRAY4, 3, 1, 2, {0x0F, 0x80}, {0, 255, 136}},
        BitmapCase{"ColourGlyphAlpha", FT_PIXEL_MODE_BGRA, 2, 1, 8,
                   {1, 2, 3, 200, 4, 5, 6, 7}, {200, 7}}),
    [](const testing::TestParamInfo<BitmapCase>& info) { return info.param.name; });

TEST(GlyphBitmap, TightGreyGoesUpAsItIs)
{
    unsigned char bytes[] = {1, 2, 3, 4, 5, 6};
    FT_Bitmap bitmap{};
    bitmap.rows = 2;
    bitmap.width = 3;
    bitmap.pitch = 3;
    bitmap.buffer = bytes;
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    EXPECT_TRUE(isTightGrey(bitmap));

    // A blank glyph has no rows and a null buffer, yet counts as tight because there is nothing to
    // convert.
    FT_Bitmap blank{};
    blank.num_grays = 256;
    blank.pixel_mode = FT_PIXEL_MODE_GRAY;
    EXPECT_TRUE(isTightGrey(blank));
}

}  // namespace
