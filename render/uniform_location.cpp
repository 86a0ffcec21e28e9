// Where the vec3 setters write natively: the uniform's own location, whatever its type.
#include "render/shader_program.h"

GLint vec3UniformLocation(GLuint programId, const char* name)
{
    return glGetUniformLocation(programId, name);
}
