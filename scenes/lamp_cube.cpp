// The lamp cube drawn at the light.
#include "scenes/lamp_cube.h"

#include <glad/gl.h>

void drawLampCube(const DemoResources& resources, const glm::vec3& colour, const glm::mat4& projection,
                  const glm::mat4& view, const glm::mat4& model)
{
    const ShaderProgram& lamp = resources.lampShader;
    lamp.activate();
    // Looked up in the lamp program itself, which is current, so the set lands there.
    glUniform3f(glGetUniformLocation(lamp.programId, "LampColor"), colour.r, colour.g, colour.b);
    lamp.setUniformMat4("projection", projection);
    lamp.setUniformMat4("view", view);
    lamp.setUniformMat4("model", model);
    glBindVertexArray(resources.lampVao);
    glDrawArrays(GL_TRIANGLES, 0, 36);
}
