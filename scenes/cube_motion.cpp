// Arithmetic of the two 3D scenes.
#include "scenes/cube_motion.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

const glm::mat4 identity(1.0f);

}  // namespace

void pulseStep(CubeShowState& state)
{
    // The turn at the top costs one step down in the same frame; the turn at the bottom undoes
    // the step that went below zero.
    if (state.pulse >= 1.0f && !state.pulseFalling) {
        state.pulseFalling = true;
        state.pulse -= 0.03f;
    } else if (state.pulseFalling) {
        state.pulse -= 0.03f;
    }
    if (state.pulse <= 0.0f) {
        state.pulseFalling = false;
        state.pulse += 0.03f;
    } else if (!state.pulseFalling) {
        state.pulse += 0.03f;
    }
}

void growStep(CubeShowState& state)
{
    // Four tests, each on what the one before left: the frame that passes 4.4 already shrinks.
    if (!state.growShrinking) state.growScale += 0.02f;
    if (!state.growShrinking && state.growScale >= 4.4f) state.growShrinking = true;
    if (state.growShrinking) state.growScale -= 0.03f;
    if (state.growScale <= 0.4f) state.growShrinking = false;
}

glm::vec3 orbitEye(double sineRead, double cosineRead)
{
    return {static_cast<float>(std::sin(sineRead) * 10.0), 0.0f,
            static_cast<float>(std::cos(cosineRead) * 10.0)};
}

float cubeShowDegrees(double read) { return static_cast<float>(read * 75.0); }

float lampSceneDegrees(double read) { return static_cast<float>(read * 55.0); }

glm::vec3 cubeShowLight(double xRead, double yRead)
{
    // The minus belongs to the float, after the conversion.
    return {-static_cast<float>(std::sin(xRead) * 7.0 + 1.0), static_cast<float>(std::sin(yRead * 0.5)),
            3.6f};
}

glm::vec3 lampSceneLight(double xRead, double yRead, double zRead)
{
    return {static_cast<float>(std::cos(xRead) * 5.0 + 2.0), static_cast<float>(std::sin(yRead) * 2.0),
            static_cast<float>(std::cos(zRead))};
}

glm::vec3 lampColour(double redRead, double greenRead, double blueRead)
{
    // 0.7 and 1.3 are float constants widened to double, not the double literals.
    return {static_cast<float>(std::sin(redRead * 2.0)),
            static_cast<float>(std::sin(greenRead * static_cast<double>(0.7f))),
            static_cast<float>(std::sin(blueRead * static_cast<double>(1.3f)))};
}

glm::mat4 showProjection()
{
    return glm::perspective(45.0f * degreesToRadians, showAspect, 0.1f, 100.0f);
}

glm::mat4 orbitView(const glm::vec3& eye)
{
    return glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::mat4 stageOneModel(float degrees)
{
    return glm::rotate(glm::scale(identity, glm::vec3(3.0f)), (-degrees) * degreesToRadians,
                       glm::vec3(3.0f, 0.5f, 1.0f));
}

glm::mat4 stageTwoModel(float growScale, float degrees)
{
    return glm::rotate(glm::scale(identity, glm::vec3(growScale)), (-degrees) * degreesToRadians,
                       glm::vec3(3.0f, 0.3f, 1.0f));
}

glm::mat4 stageThreeModel(const glm::vec3& place, int index, float pulse, double angleRead)
{
    // The timer itself is the angle in radians: one turn per 2 pi seconds.
    return glm::rotate(glm::translate(identity, place), static_cast<float>(angleRead),
                       glm::vec3(1.0f, pulse, static_cast<float>(index) * -0.1f));
}

glm::mat4 cubeShowLampModel(const glm::vec3& light, float degrees)
{
    return glm::rotate(glm::scale(glm::translate(identity, light), glm::vec3(0.4f)),
                       (-degrees) * degreesToRadians, glm::vec3(3.0f, 0.5f, 1.0f));
}

glm::mat4 lampSceneCubeModel(float degrees)
{
    return glm::rotate(glm::scale(glm::translate(identity, glm::vec3(0.0f, 0.5f, 2.0f)), glm::vec3(3.1f)),
                       ((-degrees) * 0.5f - 4.0f) * degreesToRadians, glm::vec3(3.0f, 0.5f, 1.0f));
}

glm::mat4 lampSceneLampModel(const glm::vec3& light)
{
    // A fixed tilt of 45 degrees.
    return glm::rotate(glm::scale(glm::translate(identity, light), glm::vec3(0.4f)), 0.785398185f,
                       glm::vec3(1.0f, 1.5f, 1.5f));
}
