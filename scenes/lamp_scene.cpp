// Lamp scene: GL side of its frame; the arithmetic is in cube_motion.
#include "scenes/lamp_scene.h"

#include "scenes/cube_motion.h"
#include "scenes/escape_key.h"
#include "scenes/lamp_cube.h"
#include "scenes/show_clock.h"

#include <glad/gl.h>

// Keeps no state between frames: every moving term comes from the clock. No blend, cull or
// depth-test switch is made here, so the frame draws with the settings already in force, such as
// those runCubeShow leaves.
void runLampScene(GLFWwindow* window, const DemoResources& resources)
{
    const ShaderProgram& lit = resources.lampSceneShader;
    lit.activate();
    checkEscapeKey(window);

    // One read of the clock per term, in this order.
    const double eyeSineRead = showClock();
    const double eyeCosineRead = showClock();
    const glm::vec3 eye = orbitEye(eyeSineRead, eyeCosineRead);
    // lampSceneCubeModel halves and negates this, then takes off 4: at 2 seconds, 110 degrees
    // becomes a turn of -59.
    const float degrees = lampSceneDegrees(showClock());
    const double lightXRead = showClock();
    const double lightYRead = showClock();
    const double lightZRead = showClock();
    // x runs from -3 to 7, y from -2 to 2 and z from -1 to 1.
    const glm::vec3 light = lampSceneLight(lightXRead, lightYRead, lightZRead);

    glClearColor(0.0f, 0.1f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    lit.setUniformVec3("light.position", light);
    lit.setUniformVec3("viewPos", eye);
    const double redRead = showClock();
    const double greenRead = showClock();
    const double blueRead = showClock();
    // Goes only to the lamp cube; the light terms below are constant greys, so the big cube's
    // lighting does not follow the tint.
    const glm::vec3 lampTint = lampColour(redRead, greenRead, blueRead);
    lit.setUniformVec3("light.ambient", 0.2f, 0.2f, 0.2f);
    lit.setUniformVec3("light.diffuse", 0.5f, 0.5f, 0.5f);
    lit.setUniformVec3("light.specular", 1.2f, 1.2f, 1.2f);
    lit.setUniformFloat("material.shininess", 5.0f);

    const glm::mat4 projection = showProjection();
    const glm::mat4 view = orbitView(eye);
    lit.setUniformMat4("projection", projection);
    lit.setUniformMat4("view", view);

    lit.setUniformMat4("model", lampSceneCubeModel(degrees));
    // Diffuse map on unit 0, specular map on unit 1; unit 1 stays active.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.amigaTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, resources.blackTexture);
    glBindVertexArray(resources.cubeVao);
    glDrawArrays(GL_TRIANGLES, 0, 36);

    // Must follow the big cube's draw, since it switches to the lamp program and binds lampVao.
    drawLampCube(resources, lampTint, projection, view, lampSceneLampModel(light));
}
