// The show's picture in every phase, read back from the show at exact show seconds on the frame
// clock: the text lines in their colours where their layout puts them, the lit textured cubes of
// each cube-show stage where the camera sees them, and the flat-coloured lamp cube at the light.
// Each frame is also saved as a PNG under the build folder, to be looked at.
#include "render/geometry.h"
#include "render/show_facts.h"
#include "scenes/cube_motion.h"
#include "scenes/text_motion.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int fps = 60;
const Image::Pixel cubeBackground{0, 26, 64};

int channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

Image::Pixel shown(const glm::vec3& colour) { return {channel(colour.r), channel(colour.g), channel(colour.b)}; }

struct Box {
    int left, top, right, bottom;  // screen pixels, top row 0, both ends included
};

int countNear(const Image& image, Box box, Image::Pixel colour, int tolerance)
{
    int count = 0;
    for (int y = std::max(box.top, 0); y <= std::min(box.bottom, image.height - 1); ++y)
        for (int x = std::max(box.left, 0); x <= std::min(box.right, image.width - 1); ++x)
            count += near(image.at(x, y), colour, tolerance);
    return count;
}

int distinctColours(const Image& image, Box box)
{
    std::set<std::tuple<int, int, int>> colours;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) {
            Image::Pixel p = image.at(x, y);
            colours.insert({p.r, p.g, p.b});
        }
    return static_cast<int>(colours.size());
}

// Where the text space (1600x900, y up) puts a pen position on the 1600x900 screen.
std::pair<int, int> textPixel(float x, float y)
{
    return {static_cast<int>(std::lround(x)), showHeight - static_cast<int>(std::lround(y))};
}

// Where the 3D scenes' camera puts a point on the screen, and whether it lies in front of it.
struct ScreenPoint {
    int x, y;
    bool inFront;
};

ScreenPoint project(const glm::vec3& eye, const glm::vec3& point)
{
    glm::vec4 clip = showProjection() * orbitView(eye) * glm::vec4(point, 1.0f);
    float x = (clip.x / clip.w + 1.0f) * 0.5f * float(showWidth);
    float y = (1.0f - clip.y / clip.w) * 0.5f * float(showHeight);
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), clip.w > 0.0f};
}

bool onScreen(const ScreenPoint& p, int margin)
{
    return p.inFront && p.x >= margin && p.x < showWidth - margin && p.y >= margin && p.y < showHeight - margin;
}

void savePng(const Image& image, const std::string& name)
{
    std::filesystem::create_directories(SCREENS_DIR);
    std::string ppm = std::string(SCREENS_DIR) + "/" + name + ".ppm";
    if (FILE* file = std::fopen(ppm.c_str(), "wb")) {
        std::fprintf(file, "P6\n%d %d\n255\n", image.width, image.height);
        std::fwrite(image.rgb.data(), 1, image.rgb.size(), file);
        std::fclose(file);
    }
    runCommand("convert '" + ppm + "' '" + std::string(SCREENS_DIR) + "/" + name + ".png' && rm '" + ppm + "'");
}

// Every read of the clock in a frame gives the frame's own second.
double frameTime(long frame) { return static_cast<double>(frame) / fps; }
long frameAt(double second) { return std::lround(second * fps); }

// The text lines' layout after the scene has run in every frame from `from` to `to` seconds.
TextLayout creditsAfter(double from, double to)
{
    TextSceneState state;
    TextLayout lines;
    for (long frame = frameAt(from); frame <= frameAt(to); ++frame) {
        double t = frameTime(frame);
        CreditsTimeTerms terms = creditsTimeTerms(t, t, t);
        advanceCredits(state, terms.s);
        blendStep(state);
        lines = creditsLayout(state, terms, static_cast<int>(t));
    }
    return lines;
}

TextLayout greetingsAfter(double from, double to)
{
    TextSceneState state;
    TextLayout lines;
    for (long frame = frameAt(from); frame <= frameAt(to); ++frame) {
        double t = frameTime(frame);
        float s = greetingsSine(t);
        advanceGreetings(state, s);
        lines = greetingsLayout(state, s, static_cast<int>(t));
    }
    return lines;
}

// Each line shows pixels of its own colour around its pen position, within the reach of its
// length and scale (a negative scale lays it out to the left and downwards).
void expectLinesDrawn(const Image& image, const TextLayout& lines)
{
    for (const TextLine& line : lines) {
        SCOPED_TRACE(std::string(line.text));
        float size = std::abs(line.scale);
        ASSERT_GT(size, 0.3f) << "pick a moment when every line is readable";
        auto [x, y] = textPixel(line.x, line.y);
        int reach = static_cast<int>(30.0f * size * static_cast<float>(line.text.size()));
        int height = static_cast<int>(60.0f * size) + 4;
        Box box{x - reach, y - height, x + reach, y + height};
        EXPECT_GE(countNear(image, box, shown(line.colour), 2), 40)
            << "colour " << line.colour.r << "," << line.colour.g << "," << line.colour.b << " near " << x << ","
            << y;
    }
}

// The lit, textured cube covers the point, and its pixels vary as a picture under light does.
void expectPictureCubeAt(const Image& image, const ScreenPoint& p, int halfBox)
{
    ASSERT_TRUE(onScreen(p, halfBox));
    EXPECT_FALSE(near(image.at(p.x, p.y), cubeBackground, 2)) << "at " << p.x << "," << p.y;
    Box box{p.x - halfBox, p.y - halfBox, p.x + halfBox, p.y + halfBox};
    EXPECT_EQ(countNear(image, box, cubeBackground, 2), 0) << "at " << p.x << "," << p.y;
    EXPECT_GE(distinctColours(image, box), 40) << "at " << p.x << "," << p.y;
}

// The lamp cube is one flat colour at the light: the lamp program shows LampColor mapped from
// -1..1 onto 0..1.
void expectLampAt(const Image& image, const glm::vec3& eye, const glm::vec3& light, const glm::vec3& colour)
{
    ScreenPoint p = project(eye, light);
    ASSERT_TRUE(onScreen(p, 10)) << "pick a moment when the lamp is in view";
    Image::Pixel expected = shown(0.5f + 0.5f * colour);
    EXPECT_EQ(countNear(image, {p.x - 4, p.y - 4, p.x + 4, p.y + 4}, expected, 3), 81)
        << "lamp at " << p.x << "," << p.y << " expected " << expected.r << "," << expected.g << "," << expected.b
        << " got " << image.at(p.x, p.y).r << "," << image.at(p.x, p.y).g << "," << image.at(p.x, p.y).b;
}

int countNotBackground(const Image& image)
{
    return image.width * image.height - countNear(image, {0, 0, image.width - 1, image.height - 1}, cubeBackground, 2);
}

struct PhaseCase {
    const char* name;
    double clockStart;          // the first frame's second
    std::vector<double> seconds;  // the frames looked at
    std::function<void(const std::vector<Image>&)> check;
};

void PrintTo(const PhaseCase& c, std::ostream* out) { *out << c.name; }

class PhaseScreens : public testing::TestWithParam<PhaseCase> {};

TEST_P(PhaseScreens, ShowWhatThePhaseDraws)
{
    const PhaseCase& c = GetParam();
    DemoOptions options;
    options.clockStart = c.clockStart;
    options.clockRate = 0;
    options.frameRate = fps;
    options.env = {"SDL_AUDIODRIVER=dummy"};
    std::vector<Image> frames = showFramesAt(c.seconds, options);
    ASSERT_EQ(frames.size(), c.seconds.size());
    for (std::size_t i = 0; i < frames.size(); ++i) savePng(frames[i], std::string(c.name) + "_" + std::to_string(i + 1));
    c.check(frames);
}

// Cube-show terms at a frame's second, every read giving that second.
glm::vec3 eyeAt(double t) { return orbitEye(t, t); }

INSTANTIATE_TEST_SUITE_P(
    Phases, PhaseScreens,
    testing::Values(
        // 91 credits frames: blending is on (frames 67 to 165), and at 5.5 s every line is large.
        PhaseCase{"credits", 4.0, {5.5},
                  [](const std::vector<Image>& frames) { expectLinesDrawn(frames[0], creditsAfter(4.0, 5.5)); }},
        // The greetings from their own start: the credits never ran, so blending is as start-up left it.
        PhaseCase{"greetings", 17.0, {19.0},
                  [](const std::vector<Image>& frames) { expectLinesDrawn(frames[0], greetingsAfter(17.0, 19.0)); }},
        PhaseCase{"cubeStageOne", 30.0, {30.5},
                  [](const std::vector<Image>& frames) {
                      const double t = 30.5;
                      expectPictureCubeAt(frames[0], project(eyeAt(t), glm::vec3(0.0f)), 60);
                      expectLampAt(frames[0], eyeAt(t), cubeShowLight(t, t), lampColour(t, t, t));
                  }},
        // The cube grows from edge 1.82 to 3.62 between the two frames.
        PhaseCase{"cubeStageTwo", 41.0, {41.5, 43.0},
                  [](const std::vector<Image>& frames) {
                      const double t = 43.0;
                      expectPictureCubeAt(frames[1], project(eyeAt(t), glm::vec3(0.0f)), 60);
                      expectLampAt(frames[1], eyeAt(t), cubeShowLight(t, t), lampColour(t, t, t));
                      EXPECT_GT(countNotBackground(frames[1]), 2 * countNotBackground(frames[0]));
                  }},
        // Each cube place in view is covered, by its own cube or one in front of it.
        PhaseCase{"cubeStageThree", 55.0, {56.0},
                  [](const std::vector<Image>& frames) {
                      const double t = 56.0;
                      int seen = 0;
                      for (const glm::vec3& place : cubePositions) {
                          ScreenPoint p = project(eyeAt(t), place);
                          if (!onScreen(p, 10)) continue;
                          ++seen;
                          EXPECT_FALSE(near(frames[0].at(p.x, p.y), cubeBackground, 2))
                              << "cube at " << place.x << "," << place.y << "," << place.z;
                      }
                      EXPECT_GE(seen, 8);
                      expectPictureCubeAt(frames[0], project(eyeAt(t), glm::vec3(0.0f)), 20);
                      expectLampAt(frames[0], eyeAt(t), cubeShowLight(t, t), lampColour(t, t, t));
                  }},
        // Half a second of cube show first: the lamp scene draws with the state it leaves.
        PhaseCase{"lampScene", 75.5, {78.0},
                  [](const std::vector<Image>& frames) {
                      const double t = 78.0;
                      expectPictureCubeAt(frames[0], project(eyeAt(t), glm::vec3(0.0f, 0.5f, 2.0f)), 60);
                      expectLampAt(frames[0], eyeAt(t), lampSceneLight(t, t, t), lampColour(t, t, t));
                  }}),
    [](const testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

}  // namespace
