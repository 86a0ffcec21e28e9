// Entry point: the command line, the full-screen window and its GL 3.3 core context, start-up, the
// show, and shutdown.
#include "app/desktop.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "app/options.h"
#include "app/resources.h"
#include "audio/sound_engine.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

namespace {

std::variant<ShowOptions, std::string> commandLine(int argc, char** argv)
{
    return parseShowOptions(std::vector<std::string>(argv + 1, argv + argc));
}

// The sound engine opens before main (it must exist before other globals), so its initialiser
// has to know the command line already: glibc hands it to every initialiser, and this one runs
// just before the engine's. Silence, help or a wrong command line never open the audio output.
__attribute__((constructor(101))) void decideSound(int argc, char** argv, char**)
{
    soundEngineWanted = opensSound(commandLine(argc, argv));
}

// Every failure leaves through here, so the desktop gets its display mode back.
int failStartup(const char* message)
{
    std::cout << message << std::endl;
    glfwTerminate();
    return -1;
}

// The monitor's refresh rate matches the pace: the swap waits for the vertical blank as well.
bool usesVsync(GLFWmonitor* monitor, int framesPerSecond)
{
    if (framesPerSecond == 0 || !monitor) return false;
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    return mode && mode->refreshRate == framesPerSecond;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::variant<ShowOptions, std::string> parsed = commandLine(argc, argv);
    if (const std::string* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "demo: " << *error << "\n" << usageText() << std::flush;
        return 2;
    }
    const ShowOptions& options = std::get<ShowOptions>(parsed);
    if (options.help) {
        std::cout << usageText() << std::flush;
        return 0;
    }

    // The software rasteriser builds each frame in fresh heap blocks, a copy of the drawing state for
    // every texture change (one per glyph), and frees them once the frame is drawn. By default the
    // C library hands that memory back to the system after every frame and the next frame faults it
    // in again page by page, which costs more than drawing the text. Keep up to this much instead.
    constexpr int keptFreeHeap = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, keptFreeHeap);

#ifdef GLFW_PLATFORM
    // GLFW 3.4 tries Wayland first, and where no Wayland session is set up (no XDG_RUNTIME_DIR) the
    // Wayland library complains on standard error. No Wayland display named: X11 straight away.
    if (!std::getenv("WAYLAND_DISPLAY")) glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_X11);
#endif
    // Not checked on purpose: a failed init makes the window creation below fail and report it.
    glfwInit();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);

    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    GLFWwindow* window = options.desktop ? createDesktopWindow(monitor)
                                         : glfwCreateWindow(1600, 900, "", options.window ? nullptr : monitor, nullptr);
    if (!window) return failStartup("Failed to create GLFW window");
    glfwMakeContextCurrent(window);
    const bool vsync = usesVsync(monitor, options.framesPerSecond);
    if (vsync) glfwSwapInterval(1);
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
    // Full screen hides and captures the pointer; a window on the desktop only hides it while it
    // is over the window, so that it stays free for the desktop's other windows and monitors.
    glfwSetInputMode(window, GLFW_CURSOR, options.window ? GLFW_CURSOR_HIDDEN : GLFW_CURSOR_DISABLED);

    if (!gladLoadGL(glfwGetProcAddress)) return failStartup("Failed to initialize GLAD");
    if (options.desktop) fitPictureToWindow(window);

    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    std::optional<DemoResources> resources = buildResources();
    if (!resources) {
        glfwTerminate();
        return -1;
    }

    runFrameLoop(window, *resources, options.framesPerSecond, vsync);

    releaseResources(*resources);
    glfwTerminate();
    return 0;
}
