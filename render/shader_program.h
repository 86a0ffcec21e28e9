// One linked GPU program built from a vertex and a fragment shader file, with by-name uniform setters.
#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

// A plain value: copying it copies the program name; destroying it leaves the GL program alone.
// Building never stops the show: read, compile and link failures are printed and the program
// name is kept whatever the driver made of it.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const char* vertexPath, const char* fragmentPath);

    void activate() const;

    // Each setter looks its uniform up by name on every call and writes into the current program.
    void setUniformInt(const char* name, int value) const;
    void setUniformFloat(const char* name, float value) const;
    void setUniformVec3(const char* name, float x, float y, float z) const;
    void setUniformVec3(const char* name, const glm::vec3& value) const;
    void setUniformMat4(const char* name, const glm::mat4& value) const;

    GLuint programId = 0;
};
