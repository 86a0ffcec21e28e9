// A hidden window's GL 3.3 core context for the whole test binary, a scratch folder per test,
// an off-screen 1600x900 target to draw into, and small GL state readers.
#pragma once

#include "render/show_facts.h"

#include <glad/gl.h>

struct GLFWwindow;
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The hidden window that holds the context, for code that asks a window for its keys.
GLFWwindow* fixtureWindow();

// Makes a fresh folder, works inside it, and removes it afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;

private:
    std::filesystem::path previous_;
};

void writeFile(const std::filesystem::path& path, const std::string& content);

// Writes a PNG of width x height pixels of the given channel count; pixels are tightly packed.
void writePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels);

// Colour and depth, 1600x900, bound as the draw and read framebuffer with a matching viewport.
class OffscreenTarget {
public:
    OffscreenTarget();
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    std::vector<std::uint8_t> readRgb() const;  // top row first
    glm::ivec3 pixel(int x, int y) const;       // y counted from the bottom, GL's way
    void savePng(const std::filesystem::path& path) const;

    static constexpr int width = showWidth;
    static constexpr int height = showHeight;

private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
};

// Pixels of exactly that colour in the rectangle, GL coordinates (y up), of a readRgb() picture.
int countPixels(const std::vector<std::uint8_t>& topDownRgb, glm::ivec3 colour, int left,
                int bottom, int right, int top);

GLint glInteger(GLenum name);
GLint textureParameter(GLenum name);              // of the texture bound to GL_TEXTURE_2D
GLint textureLevelParameter(int level, GLenum name);

// Reads back level 0 of the texture bound to GL_TEXTURE_2D, rows tightly packed.
std::vector<std::uint8_t> textureBytes(GLenum format, int width, int height, int channels);

// Where the tests leave their pictures for a person to look at.
std::filesystem::path snapshotFolder();
