// The page's glyph file: what the tool writes is what the page reads, and a damaged file is refused.
#include "web/glyph_data.h"

#include <gtest/gtest.h>

namespace {

std::vector<GlyphBitmap> sampleGlyphs()
{
    return {
        {0, {0, 0}, {0, 0}, 0, {}},                               // empty bitmap, as for controls
        {'A', {3, 2}, {-1, 30}, 1472, {0, 128, 255, 7, 8, 9}},
        {'g', {2, 3}, {2, -12}, 1280, {1, 2, 3, 4, 5, 6}},        // below the baseline
    };
}

bool sameGlyphs(const std::vector<GlyphBitmap>& a, const std::vector<GlyphBitmap>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].code != b[i].code || a[i].size != b[i].size || a[i].bearing != b[i].bearing ||
            a[i].advance != b[i].advance || a[i].pixels != b[i].pixels)
            return false;
    return true;
}

TEST(GlyphFile, ReadsBackWhatWasWritten)
{
    const std::optional<std::vector<GlyphBitmap>> read = decodeGlyphs(encodeGlyphs(sampleGlyphs()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(sameGlyphs(*read, sampleGlyphs()));
}

TEST(GlyphFile, RefusesDamagedFiles)
{
    const std::string good = encodeGlyphs(sampleGlyphs());
    std::string badTag = good;
    badTag[0] = 'X';
    std::string extra = good + '\0';
    std::string hugeCount = good;
    hugeCount[14 + 3] = '\x7f';  // the count's high byte, after the tag line
    for (const std::string& bytes : {std::string(), badTag, good.substr(0, good.size() - 1),
                                     good.substr(0, 20), extra, hugeCount})
        EXPECT_FALSE(decodeGlyphs(bytes)) << bytes.size() << " bytes";
}

}  // namespace
