// One linked GPU program built from a vertex and a fragment shader file, with by-name uniform setters.
#pragma once

#include <glad/gl.h>
#include <glm/glm.hpp>

#include <string>

struct ShaderSources {
    std::string vertex;
    std::string fragment;
};

// Both files whole, the vertex file first. When either cannot be opened, read or closed, the
// failure is printed and both sources are empty.
ShaderSources readShaderSources(const char* vertexPath, const char* fragmentPath);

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

// The location the vec3 setters write to. Natively the uniform's own, whatever its type: GL
// refuses a vec3 written into a uniform of another type (the cube show writes one into a sampler
// every frame) and says nothing. WebGL warns in the page's console at every such write, so there
// a uniform of another type gives -1, a location every GL ignores.
GLint vec3UniformLocation(GLuint programId, const char* name);
