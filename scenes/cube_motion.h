// Arithmetic of the 3D scenes: pulse and grow state, camera, light and lamp terms, the matrices.
#pragma once

#include "render/show_facts.h"

#include <glm/glm.hpp>

// Motion state of the cube show, advanced by fixed amounts per frame.
struct CubeShowState {
    float pulse = 0.5f;
    bool pulseFalling = false;
    float growScale = 1.2f;
    bool growShrinking = false;
};

// pi / 180 as a float: every degree-to-radian conversion of the show multiplies by this.
inline constexpr float degreesToRadians = 0.0174532924f;
// The aspect of the show's picture, fixed: the 3D picture keeps its shape whatever the framebuffer
// does.
inline constexpr float showAspect = static_cast<float>(showWidth) / static_cast<float>(showHeight);

// Runs in every cube-show frame, whichever stage is drawn.
void pulseStep(CubeShowState& state);
// Runs in stage-two frames only.
void growStep(CubeShowState& state);

// Terms of the timer; each argument is one read of the clock, in the order the names give.
glm::vec3 orbitEye(double sineRead, double cosineRead);
float cubeShowDegrees(double read);
float lampSceneDegrees(double read);
glm::vec3 cubeShowLight(double xRead, double yRead);
glm::vec3 lampSceneLight(double xRead, double yRead, double zRead);
glm::vec3 lampColour(double redRead, double greenRead, double blueRead);

glm::mat4 showProjection();
glm::mat4 orbitView(const glm::vec3& eye);

// Model matrices, each built translate, scale, rotate.
glm::mat4 stageOneModel(float degrees);
glm::mat4 stageTwoModel(float growScale, float degrees);
glm::mat4 stageThreeModel(const glm::vec3& place, int index, float pulse, double angleRead);
glm::mat4 cubeShowLampModel(const glm::vec3& light, float degrees);
glm::mat4 lampSceneCubeModel(float degrees);
glm::mat4 lampSceneLampModel(const glm::vec3& light);
