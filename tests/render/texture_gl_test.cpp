// Both picture loaders in a real context: formats by channel count, odd widths, settings,
// bindings afterwards and failures, read back from the textures themselves.
#include "render/show_facts.h"
#include "render/texture.h"
#include "tests/render/gl_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Distinct bytes, so that a row read from the wrong place shows.
std::vector<std::uint8_t> patternPixels(int width, int height, int channels)
{
    // The file is held as one tightly packed block, top row first. The cast widens the product
    // before it is multiplied, so it is not computed in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * channels);
    // 7 and 256 share no factor, so the values repeat only after 256 bytes. The largest picture
    // here takes 8 * 3 * 3 = 72 bytes.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(7 * i + 3);
    return pixels;
}

// Reads whichever texture is bound to GL_TEXTURE_2D, so call it while the texture under test is
// still bound. The four entries name the source of the sampled red, green, blue and alpha.
std::array<GLint, 4> swizzle()
{
    std::array<GLint, 4> value{};
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, value.data());
    return value;
}

// format is used for reading the texture back and has to deliver as many components as channels,
// or the byte comparison cannot match.
struct FormatCase {
    int channels;
    GLenum format;
    std::array<GLint, 4> swizzle;
};

// GoogleTest finds this through the argument's namespace and uses it to describe the parameter in
// failure messages.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.channels << " channels"; }

class PictureFormat : public testing::TestWithParam<FormatCase> {};

// 5 pixels a row: no row of any channel count is a multiple of 4 bytes long.
TEST_P(PictureFormat, OddWidthReadsBackAsDecoded)
{
    const FormatCase& c = GetParam();
    ScratchFolder folder;
    const int width = 5, height = 3;
    const std::vector<std::uint8_t> pixels = patternPixels(width, height, c.channels);
    writePng("odd.png", width, height, c.channels, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // as the glyph cache leaves it

    // A capture has to be ended by GetCapturedStdout before another can start, so each load gets
    // its own pair.
    testing::internal::CaptureStdout();
    GLuint texture = loadTextureFile("odd.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // This loader leaves its texture bound. The test relies on that: swizzle() queries the current
    // binding and nothing here binds the texture again.
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_EQ(textureLevelParameter(0, GL_TEXTURE_WIDTH), width);
    EXPECT_EQ(textureLevelParameter(0, GL_TEXTURE_HEIGHT), height);
    // Level 1 is half the width rounded down, 5 / 2 = 2; a level that was not generated would
    // report 0.
    EXPECT_EQ(textureLevelParameter(1, GL_TEXTURE_WIDTH), 2) << "no mipmaps";
    EXPECT_EQ(textureBytes(c.format, width, height, c.channels), pixels);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    // This filter needs the whole mipmap chain checked above; without it the texture is incomplete
    // and does not sample as the picture.
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(swizzle(), c.swizzle);
}

// GL's default mapping. A one-channel texture therefore samples as red alone, with green and blue
// 0 and alpha 1.
constexpr std::array<GLint, 4> unswizzled = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};

// With two channels the first texel holds the bytes 3 and 10, and the swizzle makes a shader see
// (3, 3, 3, 10). Reading back ignores the swizzle, so the test checks it separately.
INSTANTIATE_TEST_SUITE_P(
    Channels, PictureFormat,
    testing::Values(FormatCase{1, GL_RED, unswizzled},
                    FormatCase{2, GL_RG, {GL_RED, GL_RED, GL_RED, GL_GREEN}},  // grey with alpha
                    FormatCase{3, GL_RGB, unswizzled}, FormatCase{4, GL_RGBA, unswizzled}),
    [](const testing::TestParamInfo<FormatCase>& info) {
        return std::to_string(info.param.channels) + "Channels";
    });

// Missing and Empty have the same content, so the test tells them apart by name: one has no file,
// the other a file of zero bytes.
struct BadPictureCase {
    std::string name;
    std::string content;  // the file's bytes; "Missing" writes no file
};

void PrintTo(const BadPictureCase& c, std::ostream* out) { *out << c.name; }

class BadPicture : public testing::TestWithParam<BadPictureCase> {};

TEST_P(BadPicture, ReportedAndNamedButNeverBound)
{
    const BadPictureCase& c = GetParam();
    ScratchFolder folder;
    if (c.name != "Missing") {
        writeFile("bad.png", c.content);
        writeFile(backgroundPictureFileName, c.content);
    }
    // A texture of the test's own is bound first, so that a failing loader which binds its name,
    // or resets the binding to 0, shows up.
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);

    testing::internal::CaptureStdout();
    GLuint texture = loadTextureFile("bad.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Texture failed to load at path: bad.png\n");
    // glGenTextures only reserves a name; it becomes a texture object at its first bind. A nonzero
    // name that glIsTexture denies was thus generated but not bound.
    EXPECT_NE(texture, 0u);
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(other));

    testing::internal::CaptureStdout();
    loadBackgroundTexture();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load texture\n")
        << "the background loader, on the same content";
}

// Garbage opens with the PNG signature but has plain text where the header chunk belongs, so
// recognising the file type is not enough to load it.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPicture,
    testing::Values(BadPictureCase{"Missing", ""}, BadPictureCase{"Empty", ""},
                    BadPictureCase{"Garbage", "\x89PNG\r\n\x1a\n this is not a picture"}),
    [](const testing::TestParamInfo<BadPictureCase>& info) { return info.param.name; });

// --- the background: fixed settings, three channels whatever the file holds ---

struct BackgroundCase {
    std::string name;
    int width, height, channels;
};

void PrintTo(const BackgroundCase& c, std::ostream* out) { *out << c.name; }

// What stb_image's conversion to three channels gives: grey spreads over red, green and blue,
// alpha is dropped.
std::vector<std::uint8_t> asRgb(const std::vector<std::uint8_t>& pixels, int channels)
{
    std::vector<std::uint8_t> rgb;
    // Steps one texel at a time. Grey with alpha (3, 10) becomes 3, 3, 3, while RGBA (3, 10, 17,
    // 24) becomes 3, 10, 17.
    for (std::size_t i = 0; i < pixels.size(); i += channels)
        for (int k = 0; k < 3; ++k) rgb.push_back(pixels[i + (channels < 3 ? 0 : k)]);
    return rgb;
}

class BackgroundPicture : public testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundPicture, UploadsThreeChannelRowsWithItsOwnSettings)
{
    const BackgroundCase& c = GetParam();
    ScratchFolder folder;
    const std::vector<std::uint8_t> pixels = patternPixels(c.width, c.height, c.channels);
    writePng(backgroundPictureFileName, c.width, c.height, c.channels, pixels);
    // Rows 5 pixels wide are 15 bytes as RGB, but at alignment 4 GL steps 16 bytes, which would
    // shift each later row. The loader has to allow for that and leave the setting at 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // GL's default, in force when start-up loads it

    testing::internal::CaptureStdout();
    GLuint texture = loadBackgroundTexture();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Unlike loadTextureFile, this loader leaves nothing bound, so the test binds the texture
    // itself before querying it.
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(glInteger(GL_UNPACK_ALIGNMENT), 4);

    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(textureLevelParameter(0, GL_TEXTURE_WIDTH), c.width);
    EXPECT_EQ(textureLevelParameter(0, GL_TEXTURE_HEIGHT), c.height);
    EXPECT_EQ(textureBytes(GL_RGB, c.width, c.height, 3), asRgb(pixels, c.channels));
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Aligned and odd refer to the rows after conversion to three channels: 24, 15, 12, 18, 9 and 9
// bytes. The RGBA picture has 12-byte rows in the file, yet uploads 9-byte ones.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BackgroundPicture,
    testing::Values(BackgroundCase{"RgbWithAlignedRows", 8, 3, 3},
                    BackgroundCase{"RgbWithOddRows", 5, 3, 3},
                    BackgroundCase{"GreyWithAlignedRows", 4, 2, 1},
                    BackgroundCase{"GreyWithOddRows", 6, 2, 1},
                    BackgroundCase{"GreyWithAlpha", 3, 3, 2},
                    BackgroundCase{"RgbaWithOddRows", 3, 2, 4}),
    [](const testing::TestParamInfo<BackgroundCase>& info) { return info.param.name; });

TEST(BackgroundPicture, MissingLeavesASetUpTextureWithoutImage)
{
    ScratchFolder folder;
    testing::internal::CaptureStdout();
    GLuint texture = loadBackgroundTexture();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load texture\n");
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);

    // Here the name has been bound even though loading failed, the opposite of loadTextureFile.
    // The checks below need a real texture object, hence the assertion.
    ASSERT_TRUE(glIsTexture(texture));
    glBindTexture(GL_TEXTURE_2D, texture);
    // Width 0 means that level 0 was never given an image.
    EXPECT_EQ(textureLevelParameter(0, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace
