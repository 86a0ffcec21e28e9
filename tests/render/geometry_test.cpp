// The cube's vertex table and places: faces, texture mapping, winding and the places' order.
#include "render/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace {

struct Vertex {
    glm::vec3 position, normal;
    glm::vec2 texCoord;
};

Vertex vertexAt(int i)
{
    const float* v = &cubeVertices[i * 8];
    return {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7]}};
}

struct FaceCase {
    std::string name;
    int firstVertex;
    glm::vec3 outward;
    bool counterClockwiseFromOutside;
};

void PrintTo(const FaceCase& c, std::ostream* out) { *out << c.name; }

class CubeFace : public testing::TestWithParam<FaceCase> {};

// Six vertices on the face's own plane, all with its normal, covering its four corners, each
// corner with its own corner of the picture.
TEST_P(CubeFace, LiesOnItsPlaneAndMapsThePictureOnce)
{
    const FaceCase& face = GetParam();
    std::set<std::pair<float, float>> pictureCorners;
    std::set<std::pair<std::pair<float, float>, float>> positions;
    for (int i = face.firstVertex; i < face.firstVertex + 6; ++i) {
        Vertex v = vertexAt(i);
        EXPECT_EQ(v.normal, face.outward) << "vertex " << i;
        EXPECT_EQ(glm::dot(v.position, face.outward), 0.5f) << "vertex " << i;
        for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(std::abs(v.position[axis]), 0.5f);
        for (int axis = 0; axis < 2; ++axis)
            EXPECT_TRUE(v.texCoord[axis] == 0.0f || v.texCoord[axis] == 1.0f) << "vertex " << i;
        pictureCorners.insert({v.texCoord.s, v.texCoord.t});
        positions.insert({{v.position.x, v.position.y}, v.position.z});
    }
    EXPECT_EQ(pictureCorners.size(), 4u);
    EXPECT_EQ(positions.size(), 4u);
}

// Seen from outside: front, left and bottom run counter-clockwise, back, right and top clockwise;
// the picture is laid the same way round on both triangles of a face.
TEST_P(CubeFace, WindingSeenFromOutside)
{
    const FaceCase& face = GetParam();
    std::set<bool> pictureMirrored;
    for (int triangle = 0; triangle < 2; ++triangle) {
        Vertex a = vertexAt(face.firstVertex + 3 * triangle);
        Vertex b = vertexAt(face.firstVertex + 3 * triangle + 1);
        Vertex c = vertexAt(face.firstVertex + 3 * triangle + 2);
        glm::vec3 ab = b.position - a.position, ac = c.position - a.position;
        float turn = glm::dot(glm::cross(ab, ac), face.outward);
        EXPECT_EQ(turn > 0, face.counterClockwiseFromOutside) << "triangle " << triangle;
        glm::vec2 st1 = b.texCoord - a.texCoord, st2 = c.texCoord - a.texCoord;
        float pictureTurn = st1.x * st2.y - st1.y * st2.x;
        EXPECT_NE(pictureTurn, 0.0f) << "triangle " << triangle;
        pictureMirrored.insert((pictureTurn > 0) != (turn > 0));
    }
    EXPECT_EQ(pictureMirrored.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, CubeFace,
    testing::Values(FaceCase{"Back", 0, {0, 0, -1}, false}, FaceCase{"Front", 6, {0, 0, 1}, true},
                    FaceCase{"Left", 12, {-1, 0, 0}, true}, FaceCase{"Right", 18, {1, 0, 0}, false},
                    FaceCase{"Bottom", 24, {0, -1, 0}, true},
                    FaceCase{"Top", 30, {0, 1, 0}, false}),
    [](const testing::TestParamInfo<FaceCase>& info) { return info.param.name; });

TEST(CubePlaces, StartAtTheOriginAndEndFarthestOut)
{
    EXPECT_EQ(cubePositions.front(), glm::vec3(0, 0, 0));
    EXPECT_EQ(cubePositions.back(), glm::vec3(14, 16, -19));
    auto nearer = [](glm::vec3 a, glm::vec3 b) { return glm::length(a) < glm::length(b); };
    auto farthest = std::max_element(cubePositions.begin(), cubePositions.end(), nearer);
    EXPECT_EQ(farthest, cubePositions.end() - 1);
}

}  // namespace
