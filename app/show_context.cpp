// The show's context hints and its start GL state.
#include "app/show_context.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <initializer_list>

void hintShowContext()
{
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
}

void setStartGlState()
{
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void resetGlState()
{
    // What the scenes switch: the cube show turns depth testing on and culling and blending off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // What start-up and the scenes leave bound: the lamp scene's pictures on units 0 and 1.
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The glyph cache packs rows tightly for the rest of a show.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}
