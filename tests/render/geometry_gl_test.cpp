// The cube buffer and its two vertex arrays in a real context.
#include "render/geometry.h"
#include "tests/render/gl_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Builds the cube geometry in a real context and asks GL what it recorded: the objects left bound,
// the buffer's contents and how each vertex array reads them. Attribute state belongs to the bound
// vertex array, so the test binds an array before querying its locations and comparing them as
// plain values.
struct Attribute {
    GLint enabled, size, stride, buffer;
    std::uintptr_t offset;
    bool operator==(const Attribute&) const = default;
};

Attribute attribute(GLuint location)
{
    Attribute a{};
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
    // The other fields stay zero for a disabled location, so it equals a default Attribute
    // whatever GL still stores there.
    if (!a.enabled) return a;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    a.offset = reinterpret_cast<std::uintptr_t>(pointer);
    return a;
}

void PrintTo(const Attribute& a, std::ostream* out)
{
    *out << "{enabled " << a.enabled << ", size " << a.size << ", stride " << a.stride
         << ", buffer " << a.buffer << ", offset " << a.offset << "}";
}

TEST(CubeGeometry, OneStaticBufferReadByBothArrays)
{
    CubeGeometry cube = createCubeGeometry();
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING), static_cast<GLint>(cube.lampVao));
    EXPECT_EQ(glInteger(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(cube.cubeVbo));

    GLint bytes = 0, usage = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
    // 36 vertices x 8 floats x 4 bytes = 1152.
    EXPECT_EQ(bytes, 1152);
    EXPECT_EQ(usage, GL_STATIC_DRAW);
    std::vector<float> stored(cubeVertices.size());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 1152, stored.data());
    EXPECT_EQ(stored, std::vector<float>(cubeVertices.begin(), cubeVertices.end()));

    const GLint vbo = static_cast<GLint>(cube.cubeVbo);
    const Attribute off{};
    glBindVertexArray(cube.cubeVao);
    // A vertex is 8 floats, hence the stride of 32 bytes: position at 0, normal after 3 floats at
    // 12, texture coordinates after 6 at 24.
    EXPECT_EQ(attribute(0), (Attribute{GL_TRUE, 3, 32, vbo, 0}));
    EXPECT_EQ(attribute(1), (Attribute{GL_TRUE, 3, 32, vbo, 12}));
    EXPECT_EQ(attribute(2), (Attribute{GL_TRUE, 2, 32, vbo, 24}));
    glBindVertexArray(cube.lampVao);
    EXPECT_EQ(attribute(0), (Attribute{GL_TRUE, 3, 32, vbo, 0}));
    EXPECT_EQ(attribute(1), off);
    EXPECT_EQ(attribute(2), off);
    // Bindings outlive the test in the shared context, so they are cleared here.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace
