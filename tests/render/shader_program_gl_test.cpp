// ShaderProgram in a real context: the read, compile and link reports exactly as printed, and
// the by-name setters.
#include "render/shader_program.h"
#include "tests/render/gl_fixture.h"

#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Builds ShaderProgram objects from small sources written into a ScratchFolder, then checks the
// printed reports and the uniform setters against what GL itself says. The expected reports are
// put together from the driver's own logs, read back through the shaders still attached to the
// program, so the tests don't depend on one driver's wording. BuildReport covers missing, empty,
// broken and valid files; Setters reads the written values back from the program.
const char* const validVertex = R"(#version 330 core
layout (location = 0) in vec3 position;
out vec3 shade;
void main() { shade = position; gl_Position = vec4(position, 1.0); }
)";

const char* const validFragment = R"(#version 330 core
in vec3 shade;
out vec4 colour;
void main() { colour = vec4(shade, 1.0); }
)";

// The undeclared name brightness stops this stage from compiling, and the link then fails as well,
// so two reports are expected.
const char* const fragmentWithUnknownWord = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(brightness, 1.0); }
)";

// Compiles alone, but takes the vertex stage's vec3 output as a vec4.
const char* const fragmentWithMismatchedInput = R"(#version 330 core
in vec4 shade;
out vec4 colour;
void main() { colour = shade; }
)";

// A missing file and an empty one are separate cases: nullopt writes no file, while an empty
// string writes a file with nothing in it.
struct ReportCase {
    std::string name;
    std::optional<std::string> vertexFile;  // empty: the file does not exist
    std::optional<std::string> fragmentFile;
    // Expects the read error line once, ahead of the build reports, even when both files are
    // missing.
    bool readFailure;
    std::vector<std::string> failedKinds;  // in the order they are reported
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

// Works only while the shaders are still attached: a deleted shader that is attached is merely
// flagged and can still be queried. Returns 0 if the program has no shader of that stage.
GLuint attachedShader(GLuint program, GLenum stage)
{
    GLuint shaders[2] = {0, 0};
    GLsizei count = 0;
    glGetAttachedShaders(program, 2, &count, shaders);
    for (GLsizei i = 0; i < count; ++i) {
        GLint type = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
        if (static_cast<GLenum>(type) == stage) return shaders[i];
    }
    return 0;
}

// The driver's own log for the object of that kind, which the report quotes.
std::string driverLog(GLuint program, const std::string& kind)
{
    // Zeroed, so a query that fails yields an empty log. A log over 1023 characters is cut, and
    // the comparison then needs the report to be cut at the same place.
    char log[1024] = {};
    if (kind == "PROGRAM")
        glGetProgramInfoLog(program, 1024, nullptr, log);
    else {
        GLenum stage = kind == "VERTEX" ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER;
        glGetShaderInfoLog(attachedShader(program, stage), 1024, nullptr, log);
    }
    return log;
}

// The separator brings its own newline, so a log that already ends in one is followed by a blank
// line before the dashes.
std::string expectedReport(GLuint program, const std::string& kind)
{
    const std::string separator = "\n -- " + std::string(51, '-') + " -- ";
    const std::string prefix = kind == "PROGRAM" ? "ERROR::PROGRAM_LINKING_ERROR of type: "
                                                 : "ERROR::SHADER_COMPILATION_ERROR of type: ";
    return prefix + kind + "\n" + driverLog(program, kind) + separator + "\n";
}

class BuildReport : public testing::TestWithParam<ReportCase> {};

TEST_P(BuildReport, PrintsExactlyTheFailuresInOrder)
{
    const ReportCase& c = GetParam();
    // Must come before the writes and the build, since the relative file names resolve inside this
    // folder.
    ScratchFolder folder;
    if (c.vertexFile) writeFile("shape.vs", *c.vertexFile);
    if (c.fragmentFile) writeFile("shape.fs", *c.fragmentFile);
    // Start with no current program, so that the check further down notices if the constructor
    // activates its own.
    glUseProgram(0);

    testing::internal::CaptureStdout();
    ShaderProgram program("shape.vs", "shape.fs");
    std::string output = testing::internal::GetCapturedStdout();

    std::string expected = c.readFailure ? "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ\n" : "";
    for (const std::string& kind : c.failedKinds) {
        std::string log = driverLog(program.programId, kind);
        // An empty log would leave the quoted part of the report untested.
        EXPECT_FALSE(log.empty()) << kind;
        expected += expectedReport(program.programId, kind);
    }
    EXPECT_EQ(output, expected);

    // Even after a failed link the program object exists and keeps its id.
    EXPECT_NE(program.programId, 0u);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), 0) << "the constructor made its program current";
    // GL_DELETE_STATUS is true once deletion has been requested, though GL keeps the shader while
    // it is attached. Were a stage not attached, the query on 0 would fail and deleted would stay
    // GL_FALSE, failing the test.
    for (GLenum stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
        GLint deleted = GL_FALSE;
        glGetShaderiv(attachedShader(program.programId, stage), GL_DELETE_STATUS, &deleted);
        EXPECT_EQ(deleted, GL_TRUE) << "shader of stage " << stage << " kept";
    }
}

const std::vector<std::string> everyKind = {"VERTEX", "FRAGMENT", "PROGRAM"};

// VertexFileMissing expects a FRAGMENT failure although its fragment file is valid: one unreadable
// file costs both stages their source. EmptyFileIsNoReadFailure has no read error, so its fragment
// stage compiles and only VERTEX and PROGRAM are reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildReport,
    testing::Values(
        ReportCase{"BothFilesMissing", std::nullopt, std::nullopt, true, everyKind},
        ReportCase{"VertexFileMissing", std::nullopt, validFragment, true, everyKind},
        ReportCase{"EmptyFileIsNoReadFailure", "", validFragment, false, {"VERTEX", "PROGRAM"}},
        ReportCase{"CompileError", validVertex, fragmentWithUnknownWord, false,
                   {"FRAGMENT", "PROGRAM"}},
        ReportCase{"LinkError", validVertex, fragmentWithMismatchedInput, false, {"PROGRAM"}},
        ReportCase{"BothValid", validVertex, validFragment, false, {}}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// The vertex source read before the failure is dropped too.
TEST(BuildReport, FragmentFileMissingReadsLikeBothMissing)
{
    ScratchFolder folder;
    testing::internal::CaptureStdout();
    ShaderProgram bothMissing("none.vs", "none.fs");
    std::string bothMissingOutput = testing::internal::GetCapturedStdout();

    writeFile("shape.vs", validVertex);
    testing::internal::CaptureStdout();
    ShaderProgram fragmentMissing("shape.vs", "none.fs");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), bothMissingOutput);

    GLint sourceLength = -1;
    glGetShaderiv(attachedShader(fragmentMissing.programId, GL_VERTEX_SHADER),
                  GL_SHADER_SOURCE_LENGTH, &sourceLength);
    // The length counts the terminating null: an empty source gives 1 and no source gives 0.
    EXPECT_LE(sourceLength, 1) << "the vertex source was kept";
}

// Every uniform feeds the output colour; the linker may drop an unused one, which would then have
// no location to write to or read from.
const char* const uniformFragment = R"(#version 330 core
uniform int count;
uniform float level;
uniform vec3 tint;
uniform vec3 offset;
uniform mat4 turn;
out vec4 colour;
void main() { colour = turn * vec4(tint + offset * level, float(count)); }
)";

const char* const plainVertex = R"(#version 330 core
void main() { gl_Position = vec4(0.0); }
)";

TEST(Setters, WriteEachTypeByNameIntoTheCurrentProgram)
{
    ScratchFolder folder;
    writeFile("set.vs", plainVertex);
    writeFile("set.fs", uniformFragment);
    ShaderProgram program("set.vs", "set.fs");
    // The setters write into whichever program is current, so this has to come first.
    program.activate();
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program.programId));

    // Sixteen different values, filled column by column, so a transposed upload would not compare
    // equal.
    const glm::mat4 turn(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    testing::internal::CaptureStdout();
    program.setUniformInt("count", 7);
    program.setUniformFloat("level", 2.5f);
    program.setUniformVec3("tint", 0.25f, 0.5f, 0.75f);
    program.setUniformVec3("offset", glm::vec3(-1.0f, 3.0f, 1e-3f));
    program.setUniformMat4("turn", turn);
    // An unknown name must be ignored without a message, which is why this call sits inside the
    // capture.
    program.setUniformFloat("noSuchName", 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    auto location = [&](const char* name) { return glGetUniformLocation(program.programId, name); };
    GLint count = 0;
    glGetUniformiv(program.programId, location("count"), &count);
    EXPECT_EQ(count, 7);
    GLfloat level = 0, tint[3] = {}, offset[3] = {};
    glm::mat4 readTurn(0);
    glGetUniformfv(program.programId, location("level"), &level);
    glGetUniformfv(program.programId, location("tint"), tint);
    glGetUniformfv(program.programId, location("offset"), offset);
    glGetUniformfv(program.programId, location("turn"), glm::value_ptr(readTurn));
    EXPECT_EQ(level, 2.5f);
    EXPECT_EQ(glm::vec3(tint[0], tint[1], tint[2]), glm::vec3(0.25f, 0.5f, 0.75f));
    // 1e-3f has no exact binary form, but the same 32-bit float comes back, so plain equality
    // holds.
    EXPECT_EQ(glm::vec3(offset[0], offset[1], offset[2]), glm::vec3(-1.0f, 3.0f, 1e-3f));
    EXPECT_EQ(readTurn, turn);
    glUseProgram(0);
}

}  // namespace
