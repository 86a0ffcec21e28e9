// The show's own GLSL: each program builds silently and offers the inputs and uniforms the
// scenes set; a lit frame of each 3D scene is drawn and kept as a picture to look at.
#include "render/geometry.h"
#include "render/shader_program.h"
#include "render/texture.h"
#include "tests/render/gl_fixture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace {

const std::filesystem::path showDir = SHOW_DIR;

ShaderProgram showProgram(const std::string& name)
{
    return ShaderProgram((showDir / (name + ".vs")).c_str(), (showDir / (name + ".fs")).c_str());
}

std::map<GLint, GLenum> activeAttributes(GLuint program)
{
    std::map<GLint, GLenum> found;
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                          name);
        found[glGetAttribLocation(program, name)] = type;
    }
    return found;
}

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
    std::string files;
    std::map<GLint, GLenum> attributes;
    std::map<std::string, GLenum> uniforms;
};

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.files; }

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

std::map<std::string, GLenum> with(std::map<std::string, GLenum> a,
                                   const std::map<std::string, GLenum>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

const std::map<std::string, GLenum> lighting = {
    {"light.position", GL_FLOAT_VEC3}, {"light.ambient", GL_FLOAT_VEC3},
    {"light.diffuse", GL_FLOAT_VEC3},  {"light.specular", GL_FLOAT_VEC3},
    {"viewPos", GL_FLOAT_VEC3},        {"material.shininess", GL_FLOAT}};

const std::map<GLint, GLenum> litCubeInputs = {
    {0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC3}, {2, GL_FLOAT_VEC2}};

INSTANTIATE_TEST_SUITE_P(
    Programs, ShowProgram,
    testing::Values(
        ProgramCase{"4.1.texture",
                    {{0, GL_FLOAT_VEC3}, {1, GL_FLOAT_VEC3}, {2, GL_FLOAT_VEC2}},
                    {{"picture", GL_SAMPLER_2D}}},
        ProgramCase{"2.9.basic_lighting", litCubeInputs,
                    with(with(matrices, lighting), {{"material.ambient", GL_FLOAT_VEC3},
                                                    {"material.diffuse", GL_SAMPLER_2D},
                                                    {"material.specular", GL_FLOAT_VEC3}})},
        ProgramCase{"2.7.light_cube", {{0, GL_FLOAT_VEC3}},
                    with(matrices, {{"LampColor", GL_FLOAT_VEC3}})},
        ProgramCase{"2.10.basic_lighting", litCubeInputs,
                    with(with(matrices, lighting), {{"material.diffuse", GL_SAMPLER_2D},
                                                    {"material.specular", GL_SAMPLER_2D}})},
        ProgramCase{"text", {{0, GL_FLOAT_VEC4}},
                    {{"projection", GL_FLOAT_MAT4}, {"textColor", GL_FLOAT_VEC3},
                     {"glyph", GL_SAMPLER_2D}}}),
    [](const testing::TestParamInfo<ProgramCase>& info) {
        std::string name;
        for (char c : info.param.files)
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// --- one frame of each 3D scene, with the values those scenes set ---

glm::vec3 eyeAt(double t)
{
    return {static_cast<float>(std::sin(t) * 10.0), 0.0f, static_cast<float>(std::cos(t) * 10.0)};
}

const glm::mat4 sceneProjection = glm::perspective(glm::radians(45.0f), 1.7777778f, 0.1f, 100.0f);
constexpr float degree = 0.0174532924f;

void sceneState()
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.1f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void drawLamp(const ShaderProgram& lamp, const CubeGeometry& cube, glm::vec3 light, double t,
              const glm::mat4& view, const glm::mat4& model)
{
    lamp.activate();
    glUniform3f(glGetUniformLocation(lamp.programId, "LampColor"),
                static_cast<float>(std::sin(t * 2.0)),
                static_cast<float>(std::sin(t * 0.7f)), static_cast<float>(std::sin(t * 1.3f)));
    lamp.setUniformMat4("projection", sceneProjection);
    lamp.setUniformMat4("view", view);
    lamp.setUniformMat4("model", glm::translate(glm::mat4(1.0f), light) * model);
    glBindVertexArray(cube.lampVao);
    glDrawArrays(GL_TRIANGLES, 0, 36);
}

class SceneFrame : public testing::Test {
protected:
    void SetUp() override
    {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // as the glyph cache leaves it
        cube = createCubeGeometry();
    }

    void TearDown() override
    {
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &cube.cubeVao);
        glDeleteVertexArrays(1, &cube.lampVao);
        glDeleteBuffers(1, &cube.cubeVbo);
        glUseProgram(0);
    }

    // Background at the corner, and a cube that covers a good part of the frame.
    static void expectLitCube(const std::vector<std::uint8_t>& picture)
    {
        const glm::ivec3 background{0, 26, 64};
        EXPECT_EQ(countPixels(picture, background, 0, 0, 40, 40), 1600);
        int covered = OffscreenTarget::width * OffscreenTarget::height -
                      countPixels(picture, background, 0, 0, OffscreenTarget::width,
                                  OffscreenTarget::height);
        EXPECT_GT(covered, OffscreenTarget::width * OffscreenTarget::height / 20);
    }

    CubeGeometry cube{};
};

TEST_F(SceneFrame, CubeShowLitCube)
{
    ShaderProgram litCube = showProgram("2.9.basic_lighting");
    ShaderProgram lamp = showProgram("2.7.light_cube");
    GLuint picture = loadTextureFile((showDir / "ilovedis.png").c_str());
    litCube.activate();
    litCube.setUniformInt("material.diffuse", 0);

    OffscreenTarget target;
    sceneState();
    const double t = 25.5;
    const glm::vec3 eye = eyeAt(t);
    const float a = static_cast<float>(t * 75.0);
    const glm::vec3 light(-static_cast<float>(std::sin(t) * 7.0 + 1.0),
                          static_cast<float>(std::sin(t * 0.5)), 3.6f);
    litCube.activate();
    litCube.setUniformVec3("light.position", light);
    litCube.setUniformVec3("viewPos", eye);
    litCube.setUniformVec3("light.ambient", 1.0f, 1.0f, 1.0f);
    litCube.setUniformVec3("light.diffuse", 1.0f, 1.0f, 1.0f);
    litCube.setUniformVec3("light.specular", 2.0f, 2.0f, 2.0f);
    litCube.setUniformVec3("material.ambient", 0.2125f, 0.1275f, 0.054f);
    while (glGetError() != GL_NO_ERROR) {}
    litCube.setUniformVec3("material.diffuse", 0.714f, 0.4284f, 0.18144f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION))
        << "a colour reached the sampler";
    litCube.setUniformVec3("material.specular", 0.393548f, 0.271906f, 0.166721f);
    litCube.setUniformFloat("material.shininess", 25.6f);
    const glm::mat4 view = glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    litCube.setUniformMat4("projection", sceneProjection);
    litCube.setUniformMat4("view", view);
    glm::mat4 model = glm::scale(glm::mat4(1.0f), glm::vec3(3.0f));
    litCube.setUniformMat4("model", glm::rotate(model, (-a) * degree, glm::vec3(3.0f, 0.5f, 1.0f)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(cube.cubeVao);
    glDrawArrays(GL_TRIANGLES, 0, 36);

    glm::mat4 lampModel = glm::rotate(glm::scale(glm::mat4(1.0f), glm::vec3(0.4f)), (-a) * degree,
                                      glm::vec3(3.0f, 0.5f, 1.0f));
    drawLamp(lamp, cube, light, t, view, lampModel);

    const std::vector<std::uint8_t> frame = target.readRgb();
    target.savePng(snapshotFolder() / "cube_show.png");
    expectLitCube(frame);
    GLint unit = -1;
    glGetUniformiv(litCube.programId, glGetUniformLocation(litCube.programId, "material.diffuse"),
                   &unit);
    EXPECT_EQ(unit, 0);
}

TEST_F(SceneFrame, LampSceneWithDiffuseAndSpecularMaps)
{
    ShaderProgram lampScene = showProgram("2.10.basic_lighting");
    ShaderProgram lamp = showProgram("2.7.light_cube");
    GLuint amiga = loadTextureFile((showDir / "amiga.png").c_str());
    GLuint gloss = loadTextureFile((showDir / "black.png").c_str());
    lampScene.activate();
    lampScene.setUniformInt("material.diffuse", 0);
    lampScene.setUniformInt("material.specular", 1);

    OffscreenTarget target;
    sceneState();
    const double t = 85.0;
    const glm::vec3 eye = eyeAt(t);
    const float b = static_cast<float>(t * 55.0);
    const glm::vec3 light(static_cast<float>(std::cos(t) * 5.0 + 2.0),
                          static_cast<float>(std::sin(t) * 2.0), static_cast<float>(std::cos(t)));
    lampScene.setUniformVec3("light.position", light);
    lampScene.setUniformVec3("viewPos", eye);
    lampScene.setUniformVec3("light.ambient", 0.2f, 0.2f, 0.2f);
    lampScene.setUniformVec3("light.diffuse", 0.5f, 0.5f, 0.5f);
    lampScene.setUniformVec3("light.specular", 1.2f, 1.2f, 1.2f);
    lampScene.setUniformFloat("material.shininess", 5.0f);
    const glm::mat4 view = glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    lampScene.setUniformMat4("projection", sceneProjection);
    lampScene.setUniformMat4("view", view);
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.5f, 2.0f));
    model = glm::scale(model, glm::vec3(3.1f));
    float angle = ((-b) * 0.5f - 4.0f) * degree;
    lampScene.setUniformMat4("model", glm::rotate(model, angle, glm::vec3(3.0f, 0.5f, 1.0f)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, amiga);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gloss);
    glBindVertexArray(cube.cubeVao);
    glDrawArrays(GL_TRIANGLES, 0, 36);

    glm::mat4 lampModel = glm::rotate(glm::scale(glm::mat4(1.0f), glm::vec3(0.4f)), 0.785398185f,
                                      glm::vec3(1.0f, 1.5f, 1.5f));
    drawLamp(lamp, cube, light, t, view, lampModel);
    glActiveTexture(GL_TEXTURE0);

    const std::vector<std::uint8_t> frame = target.readRgb();
    target.savePng(snapshotFolder() / "lamp_scene.png");
    expectLitCube(frame);
}

}  // namespace
