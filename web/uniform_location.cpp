// Where the vec3 setters write in the page: nowhere for a uniform that is no vec3, a write GL
// refuses anyway and WebGL warns about in the console.
#include "render/shader_program.h"

GLint vec3UniformLocation(GLuint programId, const char* name)
{
    const GLint location = glGetUniformLocation(programId, name);
    GLuint index = GL_INVALID_INDEX;
    glGetUniformIndices(programId, 1, &name, &index);
    if (index == GL_INVALID_INDEX) return location;  // not an active uniform: -1 already
    GLint type = 0;
    glGetActiveUniformsiv(programId, 1, &index, GL_UNIFORM_TYPE, &type);
    return type == GL_FLOAT_VEC3 ? location : -1;
}
