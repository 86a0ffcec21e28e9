// Geometry tables: the unit cube's vertices and places, and the buffer and arrays they feed.
#include "render/geometry.h"

#include <cstddef>

// clang-format off
const std::array<float, 36 * 8> cubeVertices = {
    // back (-z)
    -0.5f, -0.5f, -0.5f,  0.0f,  0.0f, -1.0f,  0.0f, 0.0f,
     0.5f, -0.5f, -0.5f,  0.0f,  0.0f, -1.0f,  1.0f, 0.0f,
     0.5f,  0.5f, -0.5f,  0.0f,  0.0f, -1.0f,  1.0f, 1.0f,
     0.5f,  0.5f, -0.5f,  0.0f,  0.0f, -1.0f,  1.0f, 1.0f,
    -0.5f,  0.5f, -0.5f,  0.0f,  0.0f, -1.0f,  0.0f, 1.0f,
    -0.5f, -0.5f, -0.5f,  0.0f,  0.0f, -1.0f,  0.0f, 0.0f,
    // front (+z)
    -0.5f, -0.5f,  0.5f,  0.0f,  0.0f,  1.0f,  0.0f, 0.0f,
     0.5f, -0.5f,  0.5f,  0.0f,  0.0f,  1.0f,  1.0f, 0.0f,
     0.5f,  0.5f,  0.5f,  0.0f,  0.0f,  1.0f,  1.0f, 1.0f,
     0.5f,  0.5f,  0.5f,  0.0f,  0.0f,  1.0f,  1.0f, 1.0f,
    -0.5f,  0.5f,  0.5f,  0.0f,  0.0f,  1.0f,  0.0f, 1.0f,
    -0.5f, -0.5f,  0.5f,  0.0f,  0.0f,  1.0f,  0.0f, 0.0f,
    // left (-x)
    -0.5f,  0.5f,  0.5f, -1.0f,  0.0f,  0.0f,  1.0f, 0.0f,
    -0.5f,  0.5f, -0.5f, -1.0f,  0.0f,  0.0f,  1.0f, 1.0f,
    -0.5f, -0.5f, -0.5f, -1.0f,  0.0f,  0.0f,  0.0f, 1.0f,
    -0.5f, -0.5f, -0.5f, -1.0f,  0.0f,  0.0f,  0.0f, 1.0f,
    -0.5f, -0.5f,  0.5f, -1.0f,  0.0f,  0.0f,  0.0f, 0.0f,
    -0.5f,  0.5f,  0.5f, -1.0f,  0.0f,  0.0f,  1.0f, 0.0f,
    // right (+x)
     0.5f,  0.5f,  0.5f,  1.0f,  0.0f,  0.0f,  1.0f, 0.0f,
     0.5f,  0.5f, -0.5f,  1.0f,  0.0f,  0.0f,  1.0f, 1.0f,
     0.5f, -0.5f, -0.5f,  1.0f,  0.0f,  0.0f,  0.0f, 1.0f,
     0.5f, -0.5f, -0.5f,  1.0f,  0.0f,  0.0f,  0.0f, 1.0f,
     0.5f, -0.5f,  0.5f,  1.0f,  0.0f,  0.0f,  0.0f, 0.0f,
     0.5f,  0.5f,  0.5f,  1.0f,  0.0f,  0.0f,  1.0f, 0.0f,
    // bottom (-y)
    -0.5f, -0.5f, -0.5f,  0.0f, -1.0f,  0.0f,  0.0f, 1.0f,
     0.5f, -0.5f, -0.5f,  0.0f, -1.0f,  0.0f,  1.0f, 1.0f,
     0.5f, -0.5f,  0.5f,  0.0f, -1.0f,  0.0f,  1.0f, 0.0f,
     0.5f, -0.5f,  0.5f,  0.0f, -1.0f,  0.0f,  1.0f, 0.0f,
    -0.5f, -0.5f,  0.5f,  0.0f, -1.0f,  0.0f,  0.0f, 0.0f,
    -0.5f, -0.5f, -0.5f,  0.0f, -1.0f,  0.0f,  0.0f, 1.0f,
    // top (+y)
    -0.5f,  0.5f, -0.5f,  0.0f,  1.0f,  0.0f,  0.0f, 1.0f,
     0.5f,  0.5f, -0.5f,  0.0f,  1.0f,  0.0f,  1.0f, 1.0f,
     0.5f,  0.5f,  0.5f,  0.0f,  1.0f,  0.0f,  1.0f, 0.0f,
     0.5f,  0.5f,  0.5f,  0.0f,  1.0f,  0.0f,  1.0f, 0.0f,
    -0.5f,  0.5f,  0.5f,  0.0f,  1.0f,  0.0f,  0.0f, 0.0f,
    -0.5f,  0.5f, -0.5f,  0.0f,  1.0f,  0.0f,  0.0f, 1.0f,
};
// clang-format on

const std::array<glm::vec3, 14> cubePositions = {
    glm::vec3(0.0f, 0.0f, 0.0f),    glm::vec3(2.0f, 5.0f, -15.0f), glm::vec3(-1.5f, -2.2f, -2.5f),
    glm::vec3(-3.8f, -2.2f, -12.3f), glm::vec3(2.4f, -0.4f, -3.5f), glm::vec3(-1.7f, 3.0f, -7.5f),
    glm::vec3(1.3f, -2.0f, -2.5f),   glm::vec3(1.5f, 2.0f, -2.5f),  glm::vec3(1.5f, 0.2f, -1.5f),
    glm::vec3(-1.3f, 1.0f, -1.5f),   glm::vec3(-6.0f, -6.0f, -6.0f), glm::vec3(6.0f, 7.0f, 3.0f),
    glm::vec3(11.0f, 9.0f, 0.0f),    glm::vec3(14.0f, 16.0f, -19.0f),
};

namespace {

// Three floats of position, three of normal and two of texture coordinate put 32 bytes between one
// vertex and the next. Change it together with the rows of cubeVertices and the offsets passed to
// floatAttribute.
constexpr GLsizei vertexStride = 8 * sizeof(float);

// Describes one attribute of the interleaved vertices. GL records it in the vertex array bound at
// that moment and ties it to the buffer then bound to GL_ARRAY_BUFFER, so both must be bound
// before the call.
void floatAttribute(GLuint location, GLint components, std::size_t firstFloat)
{
    // GL wants the offset in bytes, dressed as a pointer: firstFloat 3 becomes byte 12, and
    // firstFloat 6 becomes byte 24.
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, vertexStride,
                          reinterpret_cast<const void*>(firstFloat * sizeof(float)));
    // Attribute arrays start disabled, and a disabled one gives the shader a single constant value
    // for the whole draw.
    glEnableVertexAttribArray(location);
}

}  // namespace

// Uploads the cube once and describes it through two vertex arrays. It needs a current GL context.
// The result holds bare GL names, so the objects outlive the struct until they are deleted by
// name.
CubeGeometry createCubeGeometry()
{
    CubeGeometry geometry;
    glGenVertexArrays(1, &geometry.cubeVao);
    glGenBuffers(1, &geometry.cubeVbo);
    glBindBuffer(GL_ARRAY_BUFFER, geometry.cubeVbo);
    // The size is that of the whole std::array: 36 * 8 floats, 1152 bytes.
    glBufferData(GL_ARRAY_BUFFER, sizeof cubeVertices, cubeVertices.data(), GL_STATIC_DRAW);

    // Binding a vertex array leaves GL_ARRAY_BUFFER alone, so cubeVbo is still the source for the
    // three calls below.
    glBindVertexArray(geometry.cubeVao);
    floatAttribute(0, 3, 0);  // position
    floatAttribute(1, 3, 3);  // normal
    floatAttribute(2, 2, 6);  // texture coordinate

    // The lamp reads the same buffer, positions only.
    glGenVertexArrays(1, &geometry.lampVao);
    glBindVertexArray(geometry.lampVao);
    glBindBuffer(GL_ARRAY_BUFFER, geometry.cubeVbo);
    // The stride stays at 32 bytes, which steps over the normals and texture coordinates.
    floatAttribute(0, 3, 0);
    return geometry;
}
