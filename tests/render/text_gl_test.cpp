// The glyph cache and drawText in a real context with the show's font and text program.
#include "render/font_glyphs.h"
#include "render/show_facts.h"
#include "tests/render/gl_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Runs prepareTextRendering and drawText in the real context and checks their messages, the GL
// state they leave, the cached textures and the drawn pixels. Both work on shared globals,
// glyphTable, textVao and textVbo, so the tests are not independent. FontFailure compares the
// table's size before and after a failed load, while TextRendering clears the table and prepares
// the font once for its whole suite. The test for a byte without a glyph adds a record to that
// table, so the tests that count on exactly 128 entries must run before it, as they do in source
// order.
const std::filesystem::path showDir = SHOW_DIR;

ShaderProgram showTextProgram()
{
    return ShaderProgram((showDir / textShaderFiles.vertex).c_str(), (showDir / textShaderFiles.fragment).c_str());
}

// --- failures: nothing is cached, the message is printed, the caller is told ---

class FontFailure : public testing::TestWithParam<const char*> {};

TEST_P(FontFailure, ReportsAndCachesNothing)
{
    ScratchFolder folder;
    // The missing case leaves the folder empty; the other puts unreadable bytes under the font's
    // own name. Both must end in the same message. Wrapping the parameter in a string compares the
    // text, not the pointers.
    if (std::string(GetParam()) != "missing")
        writeFile(fontFileName, "not a font at all");
    ShaderProgram textShader = showTextProgram();
    // Compared with itself afterwards rather than with 0, since the table is global and may
    // already hold glyphs.
    const std::size_t cachedBefore = glyphTable.size();

    testing::internal::CaptureStdout();
    EXPECT_FALSE(prepareTextRendering(textShader));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR::FREETYPE: Failed to load font\n");
    EXPECT_EQ(glyphTable.size(), cachedBefore);
}

INSTANTIATE_TEST_SUITE_P(FontFile, FontFailure, testing::Values("missing", "garbage"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// --- the show's font, prepared once for every test below ---

struct StateAfterPreparing {
    // GL returns no -1 for these queries, so a field that was never filled in fails its check.
    bool prepared = false;
    std::string output;
    GLint program = -1, unpackAlignment = -1, texture = -1, arrayBuffer = -1, vertexArray = -1;
};

// The font is prepared once, before the first test, and the GL state is recorded right then,
// because later tests change the same bindings.
class TextRendering : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The font is copied here because it is looked up in the working folder. The folder is
        // gone when this function returns, so the tests draw from the cached textures alone.
        ScratchFolder folder;
        std::filesystem::copy_file(showDir / fontFileName,
                                   folder.path / fontFileName);
        textShader = showTextProgram();
        // Start empty, so that the later count covers this preparation only.
        glyphTable.clear();
        testing::internal::CaptureStdout();
        after.prepared = prepareTextRendering(textShader);
        after.output = testing::internal::GetCapturedStdout();
        after.program = glInteger(GL_CURRENT_PROGRAM);
        after.unpackAlignment = glInteger(GL_UNPACK_ALIGNMENT);
        after.texture = glInteger(GL_TEXTURE_BINDING_2D);
        after.arrayBuffer = glInteger(GL_ARRAY_BUFFER_BINDING);
        after.vertexArray = glInteger(GL_VERTEX_ARRAY_BINDING);
    }

    static inline ShaderProgram textShader;
    static inline StateAfterPreparing after;
};

TEST_F(TextRendering, PreparingLeavesTheStateItPromises)
{
    ASSERT_TRUE(after.prepared);
    EXPECT_EQ(after.output, "");
    EXPECT_EQ(after.program, static_cast<GLint>(textShader.programId));
    // Glyph rows are tightly packed: under GL's default alignment of 4, a 3-pixel-wide glyph would
    // be read as 4 bytes per row and come out skewed.
    EXPECT_EQ(after.unpackAlignment, 1);
    EXPECT_EQ(after.texture, 0);
    EXPECT_EQ(after.arrayBuffer, 0);
    EXPECT_EQ(after.vertexArray, 0);

    glm::mat4 projection(0);
    glGetUniformfv(textShader.programId, glGetUniformLocation(textShader.programId, "projection"),
                   &projection[0][0]);
    const glm::mat4 expected = textProjection();
    // Compares bits, so even 0.0 and -0.0 count as different.
    EXPECT_EQ(std::memcmp(&projection, &expected, sizeof projection), 0);
}

TEST_F(TextRendering, EveryCodeHasItsGlyphTexture)
{
    ASSERT_EQ(glyphTable.size(), 128u);
    for (const auto& [code, glyph] : glyphTable) {
        // glIsTexture is true only once a generated name has been bound, so this also shows that
        // the texture was really created.
        ASSERT_TRUE(glIsTexture(glyph.textureId)) << "code " << int(code);
        glBindTexture(GL_TEXTURE_2D, glyph.textureId);
        EXPECT_EQ(textureLevelParameter(0, GL_TEXTURE_WIDTH), glyph.bitmapSize.x) << int(code);
        EXPECT_EQ(textureLevelParameter(0, GL_TEXTURE_HEIGHT), glyph.bitmapSize.y) << int(code);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The cached 'g' is FreeType's own rendering, row for row, with its metrics.
TEST_F(TextRendering, GlyphMatchesFreeTypesBitmap)
{
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    const std::filesystem::path font = showDir / fontFileName;
    ASSERT_EQ(FT_New_Face(library, font.c_str(), 0, &face), 0);
    // Has to be the size the cache was rendered at, or the metrics and pixels differ. A width of 0
    // means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, 48);
    ASSERT_EQ(FT_Load_Char(face, 'g', FT_LOAD_RENDER), 0);
    // Refers to the face's glyph slot, so it is valid only until another glyph is loaded or the
    // face is released.
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const GlyphInfo& glyph = glyphTable.at('g');
    EXPECT_EQ(glyph.bitmapSize, glm::ivec2(bitmap.width, bitmap.rows));
    EXPECT_EQ(glyph.bearing, glm::ivec2(face->glyph->bitmap_left, face->glyph->bitmap_top));
    // Both sides are in 64ths of a pixel, FreeType's unit for advances.
    EXPECT_EQ(glyph.advance, static_cast<unsigned int>(face->glyph->advance.x));

    glBindTexture(GL_TEXTURE_2D, glyph.textureId);
    std::vector<std::uint8_t> uploaded = textureBytes(GL_RED, bitmap.width, bitmap.rows, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::uint8_t* rendered = bitmap.buffer;
    // Reading width * rows bytes in one run needs rows without padding, which ShowFont checks for
    // this font.
    EXPECT_EQ(uploaded, std::vector<std::uint8_t>(rendered, rendered + bitmap.width * bitmap.rows));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(TextRendering, TextBuffersHoldOneQuad)
{
    // Attribute queries answer for the bound vertex array, so it must be bound first.
    glBindVertexArray(textVao);
    GLint enabled = 0, size = 0, stride = 0, source = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &source);
    EXPECT_EQ(enabled, GL_TRUE);
    EXPECT_EQ(size, 4);
    // Four floats of 4 bytes per vertex; six such vertices make the 96 bytes expected of the
    // buffer below.
    EXPECT_EQ(stride, 16);
    EXPECT_EQ(source, static_cast<GLint>(textVbo));
    glBindVertexArray(0);

    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    GLint bytes = 0, usage = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(bytes, 96);
    EXPECT_EQ(usage, GL_DYNAMIC_DRAW);
}

// The start-up state the text scenes draw with: culling and blending on.
void textSceneState()
{
    // Clears whichever framebuffer is bound, so the tests create their OffscreenTarget before
    // calling this.
    glEnable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.35f, 0.25f, 0.55f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void expectStateAfterDrawing(GLuint program)
{
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
    // Checked ahead of the texture binding, because that query answers for the active unit only.
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(glInteger(GL_ARRAY_BUFFER_BINDING), 0);
}

// Forwards and, at a negative scale, turned half around: both survive back-face culling.
TEST_F(TextRendering, DrawsTheLineInItsColour)
{
    OffscreenTarget target;
    textSceneState();
    // Read back instead of computed, since 0.35 * 255 is 89.25 and the rounding is left to GL.
    const glm::ivec3 purple = target.pixel(5, 5);
    // Leave another unit active to show that drawText selects unit 0 itself.
    glActiveTexture(GL_TEXTURE3);

    drawText(textShader, "Greetings to all sceners!", 100.0f, 500.0f, 1.5f, {1.0f, 0.8f, 0.2f});
    // At a negative scale the pen runs left from x = 1500 and the letters hang below y = 300,
    // hence the rectangle searched below.
    drawText(textShader, "upside down", 1500.0f, 300.0f, -1.0f, {0.2f, 1.0f, 0.6f});
    expectStateAfterDrawing(textShader.programId);
    target.savePng(snapshotFolder() / "text_line.png");

    const std::vector<std::uint8_t> picture = target.readRgb();
    // The text colour times 255. Only fully covered pixels match exactly, as blended edges mix
    // with the background, so the limit is a modest lower bound.
    EXPECT_GT(countPixels(picture, {255, 204, 51}, 100, 440, 1000, 600), 1000);
    EXPECT_GT(countPixels(picture, {51, 255, 153}, 1150, 230, 1500, 330), 500);
    EXPECT_EQ(countPixels(picture, purple, 0, 0, showWidth, 200), showWidth * 200) << "drawn out of place";
}

TEST_F(TextRendering, EmptyStringSetsTheColourAndDrawsNothing)
{
    OffscreenTarget target;
    textSceneState();
    const std::vector<std::uint8_t> before = target.readRgb();

    // Values outside 0 to 1 show that the uniform is stored unclamped, even when there is no glyph
    // to draw.
    drawText(textShader, "", 100.0f, 500.0f, 1.0f, {-0.5f, 2.0f, 0.25f});
    expectStateAfterDrawing(textShader.programId);
    GLfloat colour[3] = {};
    GLint location = glGetUniformLocation(textShader.programId, "textColor");
    glGetUniformfv(textShader.programId, location, colour);
    EXPECT_EQ(glm::vec3(colour[0], colour[1], colour[2]), glm::vec3(-0.5f, 2.0f, 0.25f));
    EXPECT_EQ(target.readRgb(), before);
}

TEST_F(TextRendering, ByteWithoutGlyphAddsTheZeroRecordAndDrawsNothing)
{
    OffscreenTarget target;
    textSceneState();
    const std::vector<std::uint8_t> before = target.readRgb();
    const char latinE = static_cast<char>(0xE9);
    // The byte must not have been looked up before, or the count of 129 would prove nothing.
    ASSERT_EQ(glyphTable.count(latinE), 0u);

    drawText(textShader, "\xE9\xE9", 100.0f, 500.0f, 1.0f, {1.0f, 1.0f, 1.0f});
    ASSERT_EQ(glyphTable.count(latinE), 1u);
    EXPECT_EQ(glyphTable.at(latinE).textureId, 0u);
    EXPECT_EQ(glyphTable.at(latinE).advance, 0u);
    // The 128 prepared codes plus one record, although the byte occurs twice in the text.
    EXPECT_EQ(glyphTable.size(), 129u);
    EXPECT_EQ(target.readRgb(), before);
}

}  // namespace
