// Cube show: GL side of the cube-show frame; the arithmetic is in cube_motion.
#include "scenes/cube_show.h"

#include "render/geometry.h"
#include "scenes/escape_key.h"
#include "scenes/lamp_cube.h"
#include "scenes/phases.h"
#include "scenes/show_clock.h"

#include <glad/gl.h>

namespace {

// Draws 36 vertices, the twelve triangles of one cube, with whichever program is current, so the
// caller must have activated litCube and set its model matrix first.
void drawPictureCube(const DemoResources& resources)
{
    // glBindTexture acts on the active unit; without this the picture could land on another one.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.cubeTexture);
    glBindVertexArray(resources.cubeVao);
    glDrawArrays(GL_TRIANGLES, 0, 36);
}

// Every value here is constant: the light on the cubes stays white, while the changing tint goes
// only to the lamp cube.
void setMaterialAndLight(const ShaderProgram& litCube)
{
    litCube.setUniformVec3("light.ambient", 1.0f, 1.0f, 1.0f);
    litCube.setUniformVec3("light.diffuse", 1.0f, 1.0f, 1.0f);
    litCube.setUniformVec3("light.specular", 2.0f, 2.0f, 2.0f);
    litCube.setUniformVec3("material.ambient", 0.2125f, 0.1275f, 0.054f);
    litCube.setUniformVec3("material.diffuse", 0.714f, 0.4284f, 0.18144f);
    litCube.setUniformVec3("material.specular", 0.393548f, 0.271906f, 0.166721f);
    litCube.setUniformFloat("material.shininess", 25.6f);
}

}  // namespace

void runCubeShow(GLFWwindow* window, const DemoResources& resources, CubeShowState& state,
                 int phaseSecond)
{
    // From here on the show draws solid, depth-tested and unculled; nothing switches back.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    checkEscapeKey(window);
    // Stepped in stages one and two as well, so pulse is already moving when stage three uses it;
    // the first call takes it from 0.5 to 0.53.
    pulseStep(state);

    // One read of the clock per term, in this order.
    const double eyeSineRead = showClock();
    const double eyeCosineRead = showClock();
    const glm::vec3 eye = orbitEye(eyeSineRead, eyeCosineRead);
    const float degrees = cubeShowDegrees(showClock());
    const double lightXRead = showClock();
    const double lightYRead = showClock();
    // A reading of 0 gives (-1, 0, 3.6); x swings between -8 and 6.
    const glm::vec3 light = cubeShowLight(lightXRead, lightYRead);

    glClearColor(0.0f, 0.1f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const ShaderProgram& litCube = resources.litCubeShader;
    litCube.activate();
    litCube.setUniformVec3("light.position", light);
    litCube.setUniformVec3("viewPos", eye);
    const double redRead = showClock();
    const double greenRead = showClock();
    const double blueRead = showClock();
    const glm::vec3 lampTint = lampColour(redRead, greenRead, blueRead);
    setMaterialAndLight(litCube);

    const glm::mat4 projection = showProjection();
    const glm::mat4 view = orbitView(eye);
    litCube.setUniformMat4("projection", projection);
    litCube.setUniformMat4("view", view);

    switch (cubeShowStage(phaseSecond)) {
    case 1:
        litCube.setUniformMat4("model", stageOneModel(degrees));
        drawPictureCube(resources);
        break;
    case 2:
        // Stepped before the matrix is built, so from the initial 1.2 the first stage-two frame
        // draws at 1.22.
        growStep(state);
        litCube.setUniformMat4("model", stageTwoModel(state.growScale, degrees));
        drawPictureCube(resources);
        break;
    default:
        glBindVertexArray(resources.cubeVao);
        for (int i = 0; i < static_cast<int>(cubePositions.size()); ++i) {
            // Each cube takes its own clock reading, so on the running timer later cubes may turn
            // slightly further. The index tilts the axis: z is -0.3 for cube 3.
            litCube.setUniformMat4("model", stageThreeModel(cubePositions[i], i, state.pulse, showClock()));
            drawPictureCube(resources);
        }
        break;
    }

    // Comes last because it makes the lamp program current; it shares projection and view so that
    // the lamp appears at the light's position.
    drawLampCube(resources, lampTint, projection, view, cubeShowLampModel(light, degrees));
}
