// Shader program: build from files, report failures, set uniforms by name.
#include "render/shader_program.h"

#include <glm/gtc/type_ptr.hpp>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Prints the driver's log when the object failed its compile or link; silent otherwise.
void reportBuildErrors(GLuint objectId, std::string_view kind)
{
    GLint success = 0;
    GLchar log[1024];
    // Programs and shaders have separate status and log queries, so kind picks the pair as well as
    // labelling the message. Text other than exactly "PROGRAM" is taken to mean a shader.
    if (kind == "PROGRAM") {
        glGetProgramiv(objectId, GL_LINK_STATUS, &success);
        if (success) return;
        glGetProgramInfoLog(objectId, 1024, nullptr, log);
        std::cout << "ERROR::PROGRAM_LINKING_ERROR of type: ";
    } else {
        glGetShaderiv(objectId, GL_COMPILE_STATUS, &success);
        if (success) return;
        glGetShaderInfoLog(objectId, 1024, nullptr, log);
        std::cout << "ERROR::SHADER_COMPILATION_ERROR of type: ";
    }
    std::cout << kind << "\n" << log
              << "\n -- --------------------------------------------------- -- " << std::endl;
}

// Returns the shader's name whether or not it compiled; a failure is only printed. The caller has
// to delete the shader.
GLuint compileShader(GLenum stage, const std::string& source, std::string_view kind)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // The null length array makes GL read up to the terminating zero that c_str() supplies. GL
    // copies the text during the call, so source need not outlive it.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    reportBuildErrors(shader, kind);
    return shader;
}

}  // namespace

// Both streams throw on failure and the sources are assigned last, so trouble with either file
// skips both assignments.
ShaderSources readShaderSources(const char* vertexPath, const char* fragmentPath)
{
    ShaderSources sources;
    std::ifstream vertexFile;
    std::ifstream fragmentFile;
    // Set before opening, so that a failed open raises as well.
    vertexFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    fragmentFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    try {
        vertexFile.open(vertexPath);
        fragmentFile.open(fragmentPath);
        std::stringstream vertexStream;
        std::stringstream fragmentStream;
        // An empty file marks only the string stream as failed, which raises nothing.
        vertexStream << vertexFile.rdbuf();
        fragmentStream << fragmentFile.rdbuf();
        vertexFile.close();
        fragmentFile.close();
        sources.vertex = vertexStream.str();
        sources.fragment = fragmentStream.str();
    } catch (const std::ifstream::failure&) {
        std::cout << "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ" << std::endl;
    }
    return sources;
}

ShaderProgram::ShaderProgram(const char* vertexPath, const char* fragmentPath)
{
    // Empty sources from a failed read still go through compiling and linking, which may print
    // further messages after the read error.
    const ShaderSources sources = readShaderSources(vertexPath, fragmentPath);
    GLuint vertexShader = compileShader(GL_VERTEX_SHADER, sources.vertex, "VERTEX");
    GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, sources.fragment, "FRAGMENT");

    programId = glCreateProgram();
    glAttachShader(programId, vertexShader);
    glAttachShader(programId, fragmentShader);
    glLinkProgram(programId);
    reportBuildErrors(programId, "PROGRAM");

    // The shaders are still attached, so GL only marks them here and frees them once the program
    // lets them go.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
}

// The setters look a location up in programId but write to the current program, so call this
// first.
void ShaderProgram::activate() const { glUseProgram(programId); }

void ShaderProgram::setUniformInt(const char* name, int value) const
{
    // An unknown name gives location -1, which GL silently ignores.
    glUniform1i(glGetUniformLocation(programId, name), value);
}

void ShaderProgram::setUniformFloat(const char* name, float value) const
{
    glUniform1f(glGetUniformLocation(programId, name), value);
}

void ShaderProgram::setUniformVec3(const char* name, float x, float y, float z) const
{
    glUniform3f(vec3UniformLocation(programId, name), x, y, z);
}

void ShaderProgram::setUniformVec3(const char* name, const glm::vec3& value) const
{
    glUniform3fv(vec3UniformLocation(programId, name), 1, glm::value_ptr(value));
}

void ShaderProgram::setUniformMat4(const char* name, const glm::mat4& value) const
{
    // GL_FALSE means no transposing: glm stores matrices column by column, as GL reads them.
    glUniformMatrix4fv(glGetUniformLocation(programId, name), 1, GL_FALSE, glm::value_ptr(value));
}
