// Shader program: build from files, report failures, set uniforms by name.
#include "render/shader_program.h"

void ShaderProgram::activate() const { glUseProgram(programId); }
