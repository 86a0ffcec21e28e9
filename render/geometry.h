// The unit cube every solid of the show is drawn from, and the cube show's fourteen places.
#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <array>

// 36 vertices of position (3), normal (3), texture coordinate (2).
extern const std::array<float, 36 * 8> cubeVertices;
extern const std::array<glm::vec3, 14> cubePositions;

struct CubeGeometry {
    GLuint cubeVbo = 0;
    GLuint cubeVao = 0;  // position, normal, texture coordinate
    GLuint lampVao = 0;  // position only
};

CubeGeometry createCubeGeometry();
