// Start-up resource sequence and release.
#include "app/resources.h"

#include "audio/sound_engine.h"
#include "render/geometry.h"
#include "render/show_facts.h"
#include "render/text.h"
#include "render/texture.h"

#include <array>
#include <initializer_list>
#include <cstdint>

namespace {

// Position (3), colour (3), texture coordinate (2) per corner.
constexpr std::array<float, 4 * 8> quadVertices{
    1.0f,  1.0f,  0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f,
    1.0f,  -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f,
    -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
    -1.0f, 1.0f,  0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f,
};
// Both triangles share the diagonal between corners 1 and 3, so four stored corners serve six
// indices.
constexpr std::array<GLuint, 6> quadIndices{0, 1, 3, 1, 2, 3};

// 8 floats of 4 bytes make 32 bytes, the step from one corner's attribute to the same attribute of
// the next corner.
constexpr GLsizei quadStride = 8 * sizeof(float);

// glVertexAttribPointer takes its offset in a pointer parameter; while a buffer is bound to
// GL_ARRAY_BUFFER, GL reads that value as bytes from the buffer's start, not as an address.
const void* byteOffset(std::uintptr_t offset) { return reinterpret_cast<const void*>(offset); }

// Never drawn, but part of start-up all the same. The quad's array stays bound.
void buildQuad(DemoResources& resources)
{
    glGenVertexArrays(1, &resources.quadVao);
    glGenBuffers(1, &resources.quadVbo);
    glGenBuffers(1, &resources.quadEbo);
    glBindVertexArray(resources.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, resources.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quadVertices, quadVertices.data(), GL_STATIC_DRAW);
    // The bound vertex array records this binding, so the array has to be bound first; unbinding
    // the index buffer while the array is still bound would take the indices out of it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, resources.quadEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quadIndices, quadIndices.data(), GL_STATIC_DRAW);
    // Each of these calls ties its attribute to the buffer bound to GL_ARRAY_BUFFER at that
    // moment. Within a corner's 32 bytes the position starts at byte 0, the colour at 12 and the
    // texture coordinate at 24.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, quadStride, byteOffset(0));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, quadStride, byteOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, quadStride, byteOffset(6 * sizeof(float)));
    glEnableVertexAttribArray(2);
}

}  // namespace

std::optional<DemoResources> buildResources()
{
    DemoResources resources;
    resources.pictureShader = ShaderProgram(pictureShaderFiles.vertex, pictureShaderFiles.fragment);
    buildQuad(resources);
    resources.backgroundTexture = loadBackgroundTexture();
    resources.litCubeShader = ShaderProgram(litCubeShaderFiles.vertex, litCubeShaderFiles.fragment);
    resources.lampShader = ShaderProgram(lampShaderFiles.vertex, lampShaderFiles.fragment);
    resources.lampSceneShader = ShaderProgram(lampSceneShaderFiles.vertex, lampSceneShaderFiles.fragment);
    resources.textShader = ShaderProgram(textShaderFiles.vertex, textShaderFiles.fragment);
    // Leaves before the cube, its pictures and the tune, so no music starts when the text cannot
    // be prepared.
    if (!prepareTextRendering(resources.textShader)) return std::nullopt;

    const CubeGeometry cube = createCubeGeometry();
    resources.cubeVbo = cube.cubeVbo;
    resources.cubeVao = cube.cubeVao;
    resources.lampVao = cube.lampVao;

    resources.cubeTexture = loadTextureFile(cubePictureFileName);
    resources.amigaTexture = loadTextureFile(amigaPictureFileName);
    resources.blackTexture = loadTextureFile(blackPictureFileName);

    // The lamp scene binds its diffuse map to unit 0 and its specular map to unit 1.
    resources.lampSceneShader.activate();
    // A uniform is written to the program in use, so each program is activated before its own
    // samplers are set. The values stay with the program, so setting them once is enough while the
    // units keep their meaning.
    resources.lampSceneShader.setUniformInt("material.diffuse", 0);
    resources.lampSceneShader.setUniformInt("material.specular", 1);
    resources.litCubeShader.activate();
    resources.litCubeShader.setUniformInt("material.diffuse", 0);

    // Last, so that the tune and the first frame start together.
    play2D(soundEngine, tuneFileName);
    return resources;
}

void releaseResources(const DemoResources& resources)
{
    // Only these six go; programs, textures, the cube buffer and the text array end with the process.
    glDeleteVertexArrays(1, &resources.cubeVao);
    glDeleteVertexArrays(1, &resources.lampVao);
    // The one name here that is not held in resources: the text code keeps it.
    glDeleteBuffers(1, &textVbo);
    glDeleteBuffers(1, &resources.quadVbo);
    glDeleteVertexArrays(1, &resources.quadVao);
    glDeleteBuffers(1, &resources.quadEbo);
}

void releaseEveryResource(const DemoResources& resources)
{
    for (GLuint vertexArray : {resources.quadVao, resources.cubeVao, resources.lampVao})
        glDeleteVertexArrays(1, &vertexArray);
    for (GLuint buffer : {resources.quadVbo, resources.quadEbo, resources.cubeVbo}) glDeleteBuffers(1, &buffer);
    for (GLuint texture : {resources.backgroundTexture, resources.cubeTexture, resources.amigaTexture,
                           resources.blackTexture})
        glDeleteTextures(1, &texture);
    // The list holds copies of the ShaderProgram objects, but each copy carries the same
    // programId, and that number is what GL deletes by.
    for (const ShaderProgram& program : {resources.pictureShader, resources.litCubeShader, resources.lampShader,
                                         resources.lampSceneShader, resources.textShader})
        glDeleteProgram(program.programId);
    releaseTextRendering();
}
