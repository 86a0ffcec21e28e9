// The show's own GLSL: each program builds silently and offers the inputs and uniforms the
// scenes set. The scenes' frames drawn with them are tested in tests/scenes.
#include "render/shader_program.h"
#include "render/show_facts.h"
#include "tests/render/gl_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace {

// Builds each of the show's shader file pairs in the real GL context and compares the inputs and
// uniforms left active after linking with a hand-written table. A ProgramCase holds one file pair
// with its two expected maps; showProgram builds the pair, and activeAttributes and activeUniforms
// turn GL's answers into maps of the same shape. The comparison is plain equality, so an extra
// entry fails the test just as a missing or mistyped one does.
const std::filesystem::path showDir = SHOW_DIR;

// The joined paths are temporaries that live until the return statement ends, so the pointers are
// good only while the constructor runs.
ShaderProgram showProgram(const ShaderFiles& files)
{
    return ShaderProgram((showDir / files.vertex).c_str(), (showDir / files.fragment).c_str());
}

// Keyed by location, because the scenes' vertex layouts depend on it, while the index order GL
// lists attributes in is the driver's choice.
std::map<GLint, GLenum> activeAttributes(GLuint program)
{
    std::map<GLint, GLenum> found;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        // GL cuts a longer name to 127 characters plus the terminator, and the location lookup
        // below would then miss it.
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                          name);
        found[glGetAttribLocation(program, name)] = type;
    }
    return found;
}

// GL lists struct members one by one under dotted names such as light.position, so the expected
// tables spell them that way.
std::map<std::string, GLenum> activeUniforms(GLuint program)
{
    std::map<std::string, GLenum> found;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                           name);
        found[name] = type;
    }
    return found;
}

struct ProgramCase {
    ShaderFiles files;
    std::map<GLint, GLenum> attributes;
    std::map<std::string, GLenum> uniforms;
};

// GoogleTest finds this by argument-dependent lookup and prints the file names for a failed case.
void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.files.vertex << " " << c.files.fragment; }

class ShowProgram : public testing::TestWithParam<ProgramCase> {};

// Every uniform the scenes set is active with the type they set it as, so none is optimised
// away or mistyped; the one exception is the lit cube's material.diffuse, a sampler on purpose.
TEST_P(ShowProgram, BuildsSilentlyWithTheSceneInterface)
{
    const ProgramCase& c = GetParam();
    testing::internal::CaptureStdout();
    ShaderProgram program = showProgram(c.files);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(activeAttributes(program.programId), c.attributes);
    EXPECT_EQ(activeUniforms(program.programId), c.uniforms);
}

const std::map<std::string, GLenum> matrices = {
    {"projection", GL_FLOAT_MAT4}, {"view", GL_FLOAT_MAT4}, {"model", GL_FLOAT_MAT4}};

// Takes a by value, so the shared tables stay unchanged and calls can nest: matrices (3), lighting
// (6) and the lit cube's own 3 give 12 entries. For a name in both maps, insert keeps the one from
// a.
std::map<std::string, GLenum> with(std::map<std::string, GLenum> a,
                                   const std::map<std::string, GLenum>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// Only what both lit programs share; material.specular is a vec3 in one and a sampler in the
// other, so each case adds its own.
const std::map<std::string, GLenum> lighting = {
    {"light.position", GL_FLOAT_VEC3}, {"light.ambient", GL_FLOAT_VEC3},
    {"light.diffuse", GL_FLOAT_VEC3},  {"light.specular", GL_FLOAT_VEC3},
    {"viewPos", GL_FLOAT_VEC3},        {"material.shininess", GL_FLOAT}};

const std::map<GLint, GLenum> litCubeInputs = {
    {0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC3}, {2, GL_FLOAT_VEC2}};

INSTANTIATE_TEST_SUITE_P(
    Programs, ShowProgram,
    testing::Values(
        ProgramCase{pictureShaderFiles,
                    {{0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC3}, {2, GL_FLOAT_VEC2}},
                    {{"picture", GL_SAMPLER_2D}}},
        ProgramCase{litCubeShaderFiles, litCubeInputs,
                    with(with(matrices, lighting), {{"material.ambient", GL_FLOAT_VEC3},
                                                    {"material.diffuse", GL_SAMPLER_2D},
                                                    {"material.specular", GL_FLOAT_VEC3}})},
        ProgramCase{lampShaderFiles, {{0, GL_FLOAT_VEC3}},
                    with(matrices, {{"LampColor", GL_FLOAT_VEC3}})},
        ProgramCase{lampSceneShaderFiles, litCubeInputs,
                    with(with(matrices, lighting), {{"material.diffuse", GL_SAMPLER_2D},
                                                    {"material.specular", GL_SAMPLER_2D}})},
        ProgramCase{textShaderFiles, {{0, GL_FLOAT_VEC4}},
                    {{"projection", GL_FLOAT_MAT4}, {"textColor", GL_FLOAT_VEC3},
                     {"glyph", GL_SAMPLER_2D}}}),
    [](const testing::TestParamInfo<ProgramCase>& info) {
        // Named by the files' common stem, e.g. 29basiclighting.
        const std::string vertex = info.param.files.vertex;
        std::string name;
        // GoogleTest accepts only letters, digits and underscores here: a_b.1.vs would become ab1.
        // The cast keeps bytes above 0x7F from reaching isalnum as negative values.
        for (char c : vertex.substr(0, vertex.rfind('.')))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

}  // namespace
