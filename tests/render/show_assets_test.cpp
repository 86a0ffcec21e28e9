// The pictures and the font as the build puts them into the show folder.
#include "render/font_glyphs.h"
#include "render/show_facts.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

struct PictureCase {
    std::string file;
    bool isBackground;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.file; }

class ShowPicture : public testing::TestWithParam<PictureCase> {};

// Small enough to decode quickly; the background goes up as three-channel rows under GL's
// default unpack alignment of 4.
TEST_P(ShowPicture, DecodesSmall)
{
    const PictureCase& c = GetParam();
    std::string path = std::string(SHOW_DIR) + "/" + c.file;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
    ASSERT_NE(pixels, nullptr) << path;
    stbi_image_free(pixels);
    EXPECT_LE(width, 512);
    EXPECT_LE(height, 512);
    if (c.isBackground) {
        EXPECT_EQ(channels, 3);
        EXPECT_EQ(width * 3 % 4, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ShowPicture,
    testing::Values(PictureCase{cubePictureFileName, false}, PictureCase{amigaPictureFileName, false},
                    PictureCase{blackPictureFileName, false}, PictureCase{backgroundPictureFileName, true}),
    [](const testing::TestParamInfo<PictureCase>& info) {
        return info.param.file.substr(0, info.param.file.find('.'));
    });

// The glyph cache uploads these bitmaps without conversion only when they are tight 8-bit grey.
TEST(ShowFont, RendersEveryCodeAsTightGreyAt48Pixels)
{
    std::string path = std::string(SHOW_DIR) + "/" + fontFileName;
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path;
    FT_Set_Pixel_Sizes(face, 0, 48);
    for (unsigned int code = 0; code < 128; ++code) {
        ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_RENDER), 0) << "code " << code;
        EXPECT_TRUE(isTightGrey(face->glyph->bitmap)) << "code " << code;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(ShowFont, LicenceLiesBesideIt)
{
    std::ifstream licence(std::string(SHOW_DIR) + "/" + fontLicenceFileName);
    std::string text(std::istreambuf_iterator<char>(licence), {});
    EXPECT_NE(text.find("SIL OPEN FONT LICENSE Version 1.1"), std::string::npos);
}

}  // namespace
