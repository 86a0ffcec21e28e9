// GL test fixture: one hidden GLFW window made current before the first test.
#include "tests/render/gl_fixture.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

// Gives the GL tests one shared context, a place to draw and ways to read results back. The
// environment opens the window before the first test and closes it after the last; everything else
// here that calls GL relies on that context being current. Drawing goes to an offscreen
// framebuffer, which stays bound for the target's lifetime, and the query helpers read whatever is
// bound when they are called. GL hands rows over bottom first, so whole pictures are flipped to
// top first for PNG files and pixel counts.
class HiddenContext : public testing::Environment {
public:
    void SetUp() override
    {
#ifdef GLFW_PLATFORM
        // As the show does: no Wayland probe (and its complaint) where no Wayland display is named.
        if (!std::getenv("WAYLAND_DISPLAY")) glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_X11);
#endif
        ASSERT_TRUE(glfwInit());
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window_ = glfwCreateWindow(OffscreenTarget::width, OffscreenTarget::height, "", nullptr,
                                   nullptr);
        ASSERT_NE(window_, nullptr) << "no GL 3.3 core context on this display";
        glfwMakeContextCurrent(window_);
        // Function pointers can only be loaded once a context is current, so this comes last.
        ASSERT_NE(gladLoadGL(glfwGetProcAddress), 0);
    }

    void TearDown() override
    {
        // The window is null when set-up stopped early, since a failed ASSERT returns from SetUp
        // at once.
        if (window_) glfwDestroyWindow(window_);
        glfwTerminate();
    }

    GLFWwindow* window() const { return window_; }

private:
    GLFWwindow* window_ = nullptr;
};

// Registered during static initialisation, before the tests run. GoogleTest owns and deletes the
// object; this pointer only gives access to the window, which is null until SetUp has run.
HiddenContext* const hiddenContext =
    static_cast<HiddenContext*>(testing::AddGlobalTestEnvironment(new HiddenContext));

}  // namespace

GLFWwindow* fixtureWindow() { return hiddenContext->window(); }

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "render_gl_XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable string. A throw here leaves
    // the working directory unchanged.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path = pattern;
    std::filesystem::current_path(path);
}

ScratchFolder::~ScratchFolder()
{
    // Step out first, so that the process is not left in a deleted directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path);
}

void writeFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

void writePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels)
{
    stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels);
}

// Leaves its framebuffer bound and the viewport matching it, so later draws and reads use it
// without further set-up. Pixels of a hidden window's own framebuffer are not guaranteed to hold
// what was drawn.
OffscreenTarget::OffscreenTarget()
{
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glViewport(0, 0, width, height);
}

OffscreenTarget::~OffscreenTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
}

std::vector<std::uint8_t> OffscreenTarget::readRgb() const
{
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 3);
    // Rows are packed without padding; the default alignment of 4 could write past a buffer sized
    // for exactly width x 3 bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[(height - 1 - y) * row], row, &topDown[y * row]);
    return topDown;
}

// Here y counts from the bottom, as GL does, unlike the rows readRgb returns.
glm::ivec3 OffscreenTarget::pixel(int x, int y) const
{
    std::uint8_t rgb[3];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

void OffscreenTarget::savePng(const std::filesystem::path& path) const
{
    writePng(path, width, height, 3, readRgb());
}

// Counts exact matches in a half-open rectangle given in GL's bottom-up coordinates: left 2, right
// 5, bottom 0, top 2 looks at 3 x 2 = 6 pixels. The rectangle must lie within the target, as
// nothing is clipped.
int countPixels(const std::vector<std::uint8_t>& topDownRgb, glm::ivec3 colour, int left,
                int bottom, int right, int top)
{
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) {
            // The picture is stored top first, so y = 0 is found in its last row, height - 1.
            const std::uint8_t* p =
                &topDownRgb[(static_cast<std::size_t>(OffscreenTarget::height - 1 - y) *
                                 OffscreenTarget::width + x) * 3];
            count += glm::ivec3(p[0], p[1], p[2]) == colour;
        }
    return count;
}

GLint glInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint textureParameter(GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLint textureLevelParameter(int level, GLenum name)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

// Reads level 0 of the bound 2D texture. The caller's sizes must match that level and channels
// must match format, since GL writes by its own sizes, not the vector's.
std::vector<std::uint8_t> textureBytes(GLenum format, int width, int height, int channels)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * channels);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

std::filesystem::path snapshotFolder()
{
    std::filesystem::path folder = SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    return folder;
}
