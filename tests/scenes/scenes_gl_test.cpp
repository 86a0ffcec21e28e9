// The real frames of the cube show and the lamp scene, drawn by the scenes themselves with the show's programs
// and pictures: each visible face of the cube shows its picture, and the faces turned to the lamp
// are brighter than those turned away, by the amounts the lighting gives.
#include "render/geometry.h"
#include "render/shader_program.h"
#include "render/show_facts.h"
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

ShaderProgram showProgram(const ShaderFiles& files)
{
    return ShaderProgram((showDir / files.vertex).c_str(), (showDir / files.fragment).c_str());
}

// A picture file as the texture holds it: the top row first, at v = 0.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    glm::vec3 at(int x, int y) const
    {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }

    // The colour around (u, v) if it changes little round there, so that the sampler's blending
    // cannot change it much; nothing where the picture has sharp detail.
    std::optional<glm::vec3> evenColourAt(glm::vec2 uv) const
    {
        const int cx = static_cast<int>(uv.x * width), cy = static_cast<int>(uv.y * height);
        const glm::vec3 middle = at(cx, cy);
        glm::vec3 sum(0);
        for (int y = cy - 2; y <= cy + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x) {
                const glm::vec3 c = at(x, y);
                if (glm::any(glm::greaterThan(glm::abs(c - middle), glm::vec3(12)))) return std::nullopt;
                sum += c;
            }
        return sum / 25.0f;
    }
};

Picture loadPicture(const std::string& name)
{
    Picture picture;
    int channels = 0;
    unsigned char* pixels = stbi_load((showDir / name).c_str(), &picture.width, &picture.height, &channels, 3);
    if (pixels) picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

// The resources as start-up makes them, for the two scenes drawn here.
struct SceneResources {
    SceneResources()
    {
        CubeGeometry cube = createCubeGeometry();
        resources.cubeVbo = cube.cubeVbo;
        resources.cubeVao = cube.cubeVao;
        resources.lampVao = cube.lampVao;
        resources.litCubeShader = showProgram(litCubeShaderFiles);
        resources.lampShader = showProgram(lampShaderFiles);
        resources.lampSceneShader = showProgram(lampSceneShaderFiles);
        resources.cubeTexture = loadTextureFile((showDir / cubePictureFileName).c_str());
        resources.amigaTexture = loadTextureFile((showDir / amigaPictureFileName).c_str());
        resources.blackTexture = loadTextureFile((showDir / blackPictureFileName).c_str());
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

struct Moment {
    glm::vec3 eye;
    glm::vec3 light;
    glm::mat4 model;
};

glm::vec2 onScreen(const Moment& moment, glm::vec3 world)
{
    const glm::vec4 clip = showProjection() * orbitView(moment.eye) * glm::vec4(world, 1.0f);
    return (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * glm::vec2(OffscreenTarget::width, OffscreenTarget::height);
}

// A point of a face of the big cube that the camera sees.
struct SurfacePoint {
    glm::vec2 uv;     // where it lies on the picture
    glm::vec2 pixel;  // where it lies on the 1600x900 target, GL's way (y up)
    float facing;     // cosine between the face's normal and the direction to the lamp
};

// A grid of points on every face that the camera sees from the front rather than at a slant,
// where the sampler would blend the picture over a wide area, and clear of the lamp cube.
std::vector<SurfacePoint> visiblePoints(const Moment& moment)
{
    const glm::vec2 lamp = onScreen(moment, moment.light);
    std::vector<SurfacePoint> points;
    for (int face = 0; face < 6; ++face) {
        // The face's corners at the picture's corners (0, 0), (1, 0) and (0, 1).
        glm::vec3 corner[2][2]{};
        glm::vec3 normal{};
        for (int i = face * 6; i < face * 6 + 6; ++i) {
            const float* v = &cubeVertices[i * 8];
            corner[static_cast<int>(v[6])][static_cast<int>(v[7])] = glm::vec3(v[0], v[1], v[2]);
            normal = glm::vec3(v[3], v[4], v[5]);
        }
        const glm::vec3 middle = glm::vec3(moment.model * glm::vec4(0.5f * normal, 1.0f));
        const glm::vec3 outward = glm::normalize(glm::mat3(moment.model) * normal);
        if (glm::dot(outward, moment.eye - middle) <= 0) continue;
        for (float u = 0.15f; u < 0.9f; u += 0.1f)
            for (float v = 0.15f; v < 0.9f; v += 0.1f) {
                const glm::vec3 local = corner[0][0] + u * (corner[1][0] - corner[0][0]) + v * (corner[0][1] - corner[0][0]);
                const glm::vec3 world = glm::vec3(moment.model * glm::vec4(local, 1.0f));
                const glm::vec2 pixel = onScreen(moment, world);
                if (glm::distance(pixel, lamp) < 150) continue;
                if (glm::dot(outward, glm::normalize(moment.eye - world)) < 0.5f) continue;
                points.push_back({{u, v}, pixel, glm::dot(outward, glm::normalize(moment.light - world))});
            }
    }
    return points;
}

constexpr float turnedTo = 0.5f;
constexpr float turnedAway = -0.3f;

// The first show second from `from` (in tenths) at which the camera sees several even places of
// the picture on faces turned well towards the lamp and several on faces turned well away.
std::optional<double> momentWithLitAndUnlitFaces(double from, double to, const Picture& picture,
                                                 const std::function<Moment(double)>& momentAt)
{
    for (double t = from; t < to; t += 0.1) {
        int lit = 0, unlit = 0;
        for (const SurfacePoint& point : visiblePoints(momentAt(t))) {
            if (!picture.evenColourAt(point.uv)) continue;
            lit += point.facing > turnedTo;
            unlit += point.facing < turnedAway;
        }
        if (lit >= 4 && unlit >= 4) return t;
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
    const Picture picture = loadPicture(scene.picture);
    ASSERT_FALSE(picture.rgb.empty());
    const std::optional<double> t = momentWithLitAndUnlitFaces(scene.from, scene.to, picture, scene.momentAt);
    ASSERT_TRUE(t) << "no moment with lit and unlit faces in sight";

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

    EXPECT_EQ(meanAround(target, {20, 20}), glm::vec3(0, 26, 64)) << "background";
    // In the shade: the picture at its ambient share, give or take the sampler's rounding. In the
    // light: at least the ambient and diffuse shares (a highlight may add more), clearly brighter.
    int lit = 0, unlit = 0;
    for (const SurfacePoint& point : visiblePoints(scene.momentAt(*t))) {
        const std::optional<glm::vec3> colour = picture.evenColourAt(point.uv);
        if (!colour || (point.facing > turnedAway && point.facing < turnedTo)) continue;
        const glm::vec3 seen = meanAround(target, point.pixel);
        const glm::vec3 shade = glm::min(*colour * scene.ambient, glm::vec3(255));
        std::ostringstream where;
        where << "picture " << describe(*colour) << " at (" << point.uv.x << ", " << point.uv.y << "), seen "
              << describe(seen) << " at " << describe(glm::vec3(point.pixel, 0)) << ", facing " << point.facing
              << ", " << *t << " s";
        SCOPED_TRACE(where.str());
        if (point.facing < turnedAway) {
            ++unlit;
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], shade[c], 12);
        } else {
            ++lit;
            const glm::vec3 least = glm::min(*colour * (scene.ambient + scene.diffuse * point.facing), glm::vec3(255));
            for (int c = 0; c < 3; ++c) EXPECT_GE(seen[c], least[c] - 12);
            if (colour->r + colour->g + colour->b > 60) {
                EXPECT_GT(seen.r + seen.g + seen.b, (shade.r + shade.g + shade.b) * 1.5f);
            }
        }
    }
    EXPECT_GE(lit, 4);
    EXPECT_GE(unlit, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneFrame,
    testing::Values(
        SceneCase{"CubeShowFirstStage", "cube_show.png", 25, 41, cubePictureFileName,
                  0.2125f + 0.1275f + 0.054f, 1.0f,
                  [](double t) {
                      return Moment{orbitEye(t, t), cubeShowLight(t, t), stageOneModel(cubeShowDegrees(t))};
                  },
                  [](const DemoResources& resources, double t) {
                      CubeShowState state;
                      runCubeShow(fixtureWindow(), resources, state, static_cast<int>(t));
                  }},
        SceneCase{"LampScene", "lamp_scene.png", 76, 91, amigaPictureFileName, 0.2f, 0.5f,
                  [](double t) {
                      return Moment{orbitEye(t, t), lampSceneLight(t, t, t), lampSceneCubeModel(lampSceneDegrees(t))};
                  },
                  [](const DemoResources& resources, double) { runLampScene(fixtureWindow(), resources); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
