// The real cube-show and lamp-scene frames, drawn by the scenes themselves with the show's programs
// and pictures: each visible face of the cube shows its picture, and the faces turned to the lamp
// are brighter than those turned away, by the amounts the lighting gives.
#include "render/geometry.h"
#include "render/shader_program.h"
#include "render/texture.h"
#include "scenes/cube_motion.h"
#include "scenes/cube_show.h"
#include "scenes/lamp_scene.h"
#include "tests/render/gl_fixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path showDir = SHOW_DIR;

ShaderProgram showProgram(const std::string& name)
{
    return ShaderProgram((showDir / (name + ".vs")).c_str(), (showDir / (name + ".fs")).c_str());
}

// The colour at the middle of a picture file, where every face of the cube shows it.
glm::vec3 pictureMiddle(const std::string& name)
{
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load((showDir / name).c_str(), &width, &height, &channels, 3);
    if (!pixels) return glm::vec3(-1);
    glm::vec3 sum(0);
    // The four texels around the middle, which the sampler blends there.
    for (int y = height / 2 - 1; y <= height / 2; ++y)
        for (int x = width / 2 - 1; x <= width / 2; ++x) {
            const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            sum += glm::vec3(p[0], p[1], p[2]);
        }
    stbi_image_free(pixels);
    return sum / 4.0f;
}

// The resources as start-up makes them, for the two scenes drawn here.
struct SceneResources {
    SceneResources()
    {
        CubeGeometry cube = createCubeGeometry();
        resources.cubeVbo = cube.cubeVbo;
        resources.cubeVao = cube.cubeVao;
        resources.lampVao = cube.lampVao;
        resources.litCubeShader = showProgram("2.9.basic_lighting");
        resources.lampShader = showProgram("2.7.light_cube");
        resources.lampSceneShader = showProgram("2.10.basic_lighting");
        resources.cubeTexture = loadTextureFile((showDir / "ilovedis.png").c_str());
        resources.amigaTexture = loadTextureFile((showDir / "amiga.png").c_str());
        resources.blackTexture = loadTextureFile((showDir / "black.png").c_str());
        resources.lampSceneShader.activate();
        resources.lampSceneShader.setUniformInt("material.diffuse", 0);
        resources.lampSceneShader.setUniformInt("material.specular", 1);
        resources.litCubeShader.activate();
        resources.litCubeShader.setUniformInt("material.diffuse", 0);
    }
    ~SceneResources()
    {
        glBindVertexArray(0);
        glDeleteVertexArrays(1, &resources.cubeVao);
        glDeleteVertexArrays(1, &resources.lampVao);
        glDeleteBuffers(1, &resources.cubeVbo);
        GLuint textures[] = {resources.cubeTexture, resources.amigaTexture, resources.blackTexture};
        glDeleteTextures(3, textures);
        for (GLuint program : {resources.litCubeShader.programId, resources.lampShader.programId,
                               resources.lampSceneShader.programId})
            glDeleteProgram(program);
        glUseProgram(0);
    }
    SceneResources(const SceneResources&) = delete;
    SceneResources& operator=(const SceneResources&) = delete;

    DemoResources resources;
};

// A face of the big cube as the camera sees it at one moment.
struct FaceView {
    glm::vec2 pixel;  // its middle on the 1600x900 target, GL's way (y up)
    float facing;     // cosine between its normal and the direction to the lamp
};

struct Moment {
    glm::vec3 eye;
    glm::vec3 light;
    glm::mat4 model;
};

std::vector<FaceView> visibleFaces(const Moment& moment)
{
    const glm::mat4 toScreen = showProjection() * orbitView(moment.eye);
    std::vector<FaceView> faces;
    for (int face = 0; face < 6; ++face) {
        const float* v = &cubeVertices[face * 6 * 8];
        const glm::vec3 normal(v[3], v[4], v[5]);
        const glm::vec3 middle = glm::vec3(moment.model * glm::vec4(0.5f * normal, 1.0f));
        const glm::vec3 outward = glm::normalize(glm::mat3(moment.model) * normal);
        if (glm::dot(outward, moment.eye - middle) <= 0) continue;
        const glm::vec4 clip = toScreen * glm::vec4(middle, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        faces.push_back({(ndc + 1.0f) * 0.5f * glm::vec2(OffscreenTarget::width, OffscreenTarget::height),
                         glm::dot(outward, glm::normalize(moment.light - middle))});
    }
    return faces;
}

// The first show second from `from` (in tenths) at which the camera sees one face turned well
// towards the lamp and one turned well away, both clear of the lamp cube.
std::optional<double> momentWithLitAndUnlitFace(double from, double to,
                                                const std::function<Moment(double)>& momentAt)
{
    for (double t = from; t < to; t += 0.1) {
        Moment moment = momentAt(t);
        glm::vec4 lampClip = showProjection() * orbitView(moment.eye) * glm::vec4(moment.light, 1.0f);
        glm::vec2 lamp = (glm::vec2(lampClip) / lampClip.w + 1.0f) * 0.5f *
                         glm::vec2(OffscreenTarget::width, OffscreenTarget::height);
        bool lit = false, unlit = false;
        for (const FaceView& face : visibleFaces(moment)) {
            if (glm::distance(face.pixel, lamp) < 150) continue;
            lit = lit || face.facing > 0.5f;
            unlit = unlit || face.facing < -0.3f;
        }
        if (lit && unlit) return t;
    }
    return std::nullopt;
}

glm::vec3 meanAround(const OffscreenTarget& target, glm::vec2 pixel)
{
    glm::vec3 sum(0);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += glm::vec3(target.pixel(static_cast<int>(pixel.x) + dx, static_cast<int>(pixel.y) + dy));
    return sum / 9.0f;
}

std::string describe(glm::vec3 c)
{
    std::ostringstream text;
    text << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
    return text.str();
}

struct SceneCase {
    const char* name;
    const char* snapshot;
    double from, to;               // show seconds in which the scene plays
    const char* picture;           // what every face of the big cube shows
    float ambient;                 // the picture's share in the shade
    float diffuse;                 // and the further share per unit of facing
    std::function<Moment(double)> momentAt;
    std::function<void(const DemoResources&, double)> drawFrame;
};

void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.name; }

class SceneFrame : public testing::TestWithParam<SceneCase> {};

TEST_P(SceneFrame, ShowsThePictureLitFromTheLampsSide)
{
    const SceneCase& scene = GetParam();
    const std::optional<double> t = momentWithLitAndUnlitFace(scene.from, scene.to, scene.momentAt);
    ASSERT_TRUE(t) << "no moment with a lit and an unlit face in sight";
    const glm::vec3 picture = pictureMiddle(scene.picture);
    ASSERT_GT(picture.r + picture.g + picture.b, 60) << "the picture's middle is too dark to compare";

    SceneResources made;
    OffscreenTarget target;
    // As start-up and the scenes before leave the state: tight unpacking, solid depth-tested faces.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glfwSetTime(*t);
    scene.drawFrame(made.resources, *t);
    target.savePng(snapshotFolder() / scene.snapshot);

    const glm::vec3 background(0, 26, 64);
    EXPECT_EQ(meanAround(target, {20, 20}), background);
    // Shade: the picture at its ambient share, give or take the sampler's blending. Lit: at least
    // the ambient and diffuse shares (a highlight may add more), and clearly above the shade.
    for (const FaceView& face : visibleFaces(scene.momentAt(*t))) {
        const glm::vec3 seen = meanAround(target, face.pixel);
        const glm::vec3 shade = glm::min(picture * scene.ambient, glm::vec3(255));
        std::ostringstream where;
        where << "face at " << describe(glm::vec3(face.pixel, 0)) << ", facing " << face.facing << ", seen "
              << describe(seen) << ", picture " << describe(picture) << " at " << *t << " s";
        SCOPED_TRACE(where.str());
        if (face.facing < -0.3f) {
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], shade[c], 12);
        } else if (face.facing > 0.5f) {
            const glm::vec3 lit = glm::min(picture * (scene.ambient + scene.diffuse * face.facing), glm::vec3(255));
            for (int c = 0; c < 3; ++c) EXPECT_GE(seen[c], lit[c] - 12);
            EXPECT_GT(seen.r + seen.g + seen.b, (shade.r + shade.g + shade.b) * 1.5f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneFrame,
    testing::Values(
        SceneCase{"CubeShowFirstStage", "cube_show.png", 25, 41, "ilovedis.png",
                  0.2125f + 0.1275f + 0.054f, 1.0f,
                  [](double t) {
                      return Moment{orbitEye(t, t), cubeShowLight(t, t), stageOneModel(cubeShowDegrees(t))};
                  },
                  [](const DemoResources& resources, double t) {
                      CubeShowState state;
                      runCubeShow(fixtureWindow(), resources, state, static_cast<int>(t));
                  }},
        SceneCase{"LampScene", "lamp_scene.png", 76, 91, "amiga.png", 0.2f, 0.5f,
                  [](double t) {
                      return Moment{orbitEye(t, t), lampSceneLight(t, t, t), lampSceneCubeModel(lampSceneDegrees(t))};
                  },
                  [](const DemoResources& resources, double) { runLampScene(fixtureWindow(), resources); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
