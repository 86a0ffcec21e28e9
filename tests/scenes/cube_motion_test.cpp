// The 3D scenes' arithmetic against the show's own figures: the pulse and grow sequences, the stage
// of each second, the time terms, and the projection, view and model matrices.
#include "scenes/cube_motion.h"
#include "scenes/phases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

struct SequencePoint {
    int frame;
    float value;  // after the frame
    bool turning;  // pulseFalling or growShrinking after the frame
};

void PrintTo(const SequencePoint& p, std::ostream* out) { *out << "frame " << p.frame; }

std::string frameName(const testing::TestParamInfo<SequencePoint>& info)
{
    return "frame" + std::to_string(info.param.frame);
}

class PulseSequence : public testing::TestWithParam<SequencePoint> {};

TEST_P(PulseSequence, ValueAndDirectionAfterTheFrame)
{
    CubeShowState state;
    for (int frame = 1; frame <= GetParam().frame; ++frame) pulseStep(state);
    EXPECT_NEAR(state.pulse, GetParam().value, 1e-4f);
    EXPECT_EQ(state.pulseFalling, GetParam().turning);
}

// The top is 1.01 after frame 17, the bottom turn in frame 51; one period is 67 frames.
INSTANTIATE_TEST_SUITE_P(Frames, PulseSequence,
                         testing::Values(SequencePoint{1, 0.53f, false}, SequencePoint{17, 1.01f, false},
                                         SequencePoint{18, 0.98f, true}, SequencePoint{50, 0.02f, true},
                                         SequencePoint{51, 0.02f, false}, SequencePoint{52, 0.05f, false},
                                         SequencePoint{84, 1.01f, false}, SequencePoint{85, 0.98f, true},
                                         SequencePoint{118, 0.02f, false}, SequencePoint{17 + 67 * 10, 1.01f, false},
                                         SequencePoint{51 + 67 * 10, 0.02f, false}),
                         frameName);

TEST(PulseRange, StaysBetweenItsTurnsForAnHourOfFrames)
{
    CubeShowState state;
    for (int frame = 1; frame <= 60 * 60 * 60; ++frame) {
        pulseStep(state);
        ASSERT_GE(state.pulse, 0.02f - 1e-3f) << "frame " << frame;
        ASSERT_LE(state.pulse, 1.01f + 1e-3f) << "frame " << frame;
    }
}

class GrowSequence : public testing::TestWithParam<SequencePoint> {};

TEST_P(GrowSequence, ValueAndDirectionAfterTheFrame)
{
    CubeShowState state;
    for (int frame = 1; frame <= GetParam().frame; ++frame) growStep(state);
    EXPECT_NEAR(state.growScale, GetParam().value, 1e-3f);
    EXPECT_EQ(state.growShrinking, GetParam().turning);
}

// Frame 161 passes 4.4 and already shrinks; the bottom turn is after frame 294; one period is 334.
INSTANTIATE_TEST_SUITE_P(Frames, GrowSequence,
                         testing::Values(SequencePoint{1, 1.22f, false}, SequencePoint{160, 4.40f, false},
                                         SequencePoint{161, 4.39f, true}, SequencePoint{293, 0.43f, true},
                                         SequencePoint{294, 0.40f, false}, SequencePoint{295, 0.42f, false},
                                         SequencePoint{161 + 334, 4.39f, true},
                                         SequencePoint{294 + 334, 0.40f, false}),
                         frameName);

TEST(CubeShowStages, SecondsToStages)
{
    const std::pair<int, int> cases[] = {{25, 1}, {40, 1}, {41, 2}, {54, 2}, {55, 3}, {75, 3}};
    for (auto [second, stage] : cases) EXPECT_EQ(cubeShowStage(second), stage) << "second " << second;
}

void expectVec3(const glm::vec3& got, const glm::vec3& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], tolerance) << "component " << i;
}

TEST(TimeTerms, EachComponentTakesItsOwnRead)
{
    // Reads 0.5, 1, 2 in turn: sin 0.5 = 0.4794255, cos 1 = 0.5403023, sin 1 = 0.8414710,
    // cos 2 = -0.4161468, sin 0.7 = 0.6442177, sin 2.6 = 0.5155014.
    expectVec3(orbitEye(0.5, 1.0), {4.794255f, 0.0f, 5.403023f});
    expectVec3(cubeShowLight(0.5, 2.0), {-4.355979f, 0.8414710f, 3.6f});
    expectVec3(lampSceneLight(2.0, 0.5, 1.0), {-0.080734f, 0.958851f, 0.5403023f});
    // Negative components are kept: the lamp program gets them as they are.
    expectVec3(lampColour(2.0, 1.0, 2.0), {-0.7568025f, 0.6442177f, 0.5155014f});
    EXPECT_FLOAT_EQ(cubeShowDegrees(2.0), 150.0f);
    EXPECT_FLOAT_EQ(lampSceneDegrees(2.0), 110.0f);
}

TEST(Projection, EntriesOfTheFixedPerspective)
{
    const glm::mat4 p = showProjection();
    EXPECT_NEAR(p[0][0], 1.3579952f, 1e-6f);  // 1 / (tan 22.5 deg * 1.7777778)
    EXPECT_NEAR(p[1][1], 2.4142137f, 1e-6f);  // 1 / tan 22.5 deg
    EXPECT_NEAR(p[2][2], -1.002002f, 1e-6f);
    EXPECT_EQ(p[2][3], -1.0f);
    EXPECT_NEAR(p[3][2], -0.2002002f, 1e-6f);
    int zeros = 0;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) zeros += p[column][row] == 0.0f;
    EXPECT_EQ(zeros, 11);
}

TEST(View, CameraAtTheEyeLooksAtTheOriginWithYUp)
{
    const glm::vec3 eyes[] = {{0.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 0.0f}, {-6.0f, 0.0f, 8.0f}};
    for (const glm::vec3& eye : eyes) {
        SCOPED_TRACE(eye.x);
        const glm::mat4 view = orbitView(eye);
        expectVec3(view * glm::vec4(eye, 1.0f), glm::vec3(0.0f));
        expectVec3(view * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), {0.0f, 0.0f, -10.0f});
        expectVec3(view * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f), {0.0f, 1.0f, 0.0f});
    }
}

// A model matrix as the show builds it: moved to `place`, scaled by `scale`, turned by `degrees`
// about `axis`; rotation first, then scale, then the move.
struct ModelCase {
    const char* name;
    glm::mat4 model;
    glm::vec3 place;
    float scale;
    glm::vec3 axis;
    float degrees;
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }

class ModelMatrices : public testing::TestWithParam<ModelCase> {};

// Checked against Rodrigues' formula for one vector across the axis, so the expectation does not
// come from glm.
TEST_P(ModelMatrices, MoveScaleAndTurnAsBuilt)
{
    const ModelCase& c = GetParam();
    const glm::vec3 axis = glm::normalize(c.axis);
    const glm::vec3 across = glm::normalize(glm::cross(axis, glm::vec3(0.0f, 0.0f, 1.0f)));
    const float radians = c.degrees * 3.14159265f / 180.0f;
    const glm::vec3 turned = std::cos(radians) * across + std::sin(radians) * glm::cross(axis, across);

    expectVec3(c.model * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), c.place, 1e-4f);
    expectVec3(c.model * glm::vec4(axis, 0.0f), c.scale * axis, 1e-4f);
    expectVec3(c.model * glm::vec4(across, 0.0f), c.scale * turned, 1e-4f);
    EXPECT_EQ(c.model[0][3], 0.0f);
    EXPECT_EQ(c.model[3][3], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    EachStage, ModelMatrices,
    testing::Values(
        ModelCase{"stageOne", stageOneModel(150.0f), {0, 0, 0}, 3.0f, {3, 0.5f, 1}, -150.0f},
        ModelCase{"stageTwo", stageTwoModel(1.22f, 150.0f), {0, 0, 0}, 1.22f, {3, 0.3f, 1}, -150.0f},
        ModelCase{"stageThreeCube3", stageThreeModel({-3.8f, -2.2f, -12.3f}, 3, 0.53f, 2.0),
                  {-3.8f, -2.2f, -12.3f}, 1.0f, {1, 0.53f, -0.3f}, 114.59156f},
        ModelCase{"stageThreeCube0", stageThreeModel({0, 0, 0}, 0, 1.01f, 0.5), {0, 0, 0}, 1.0f,
                  {1, 1.01f, 0}, 28.647890f},
        ModelCase{"cubeShowLamp", cubeShowLampModel({-4.36f, 0.84f, 3.6f}, 150.0f), {-4.36f, 0.84f, 3.6f},
                  0.4f, {3, 0.5f, 1}, -150.0f},
        // -(27.5 t + 4) degrees: at t = 2, b = 110.
        ModelCase{"lampSceneCube", lampSceneCubeModel(110.0f), {0, 0.5f, 2}, 3.1f, {3, 0.5f, 1}, -59.0f},
        ModelCase{"lampSceneLamp", lampSceneLampModel({7, -2, 1}), {7, -2, 1}, 0.4f, {1, 1.5f, 1.5f}, 45.0f}),
    [](const testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

}  // namespace
