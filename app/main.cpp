// Entry point: the command line, the full-screen window and its GL 3.3 core context, start-up, the
// show, and shutdown.
#include "app/desktop.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "app/options.h"
#include "app/platform.h"
#include "app/show_context.h"
#include "app/show_host.h"
#include "audio/sound_engine.h"
#include "render/show_facts.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <iostream>
#include <string>
#include <variant>
#include <vector>

namespace {

std::variant<ShowOptions, std::string> commandLine(int argc, char** argv)
{
    return parseShowOptions(std::vector<std::string>(argv + 1, argv + argc));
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

// The sound engine opens before main (it must exist before other globals), so its initialiser
// has to know the command line already. Silence, help or a wrong command line never open the
// audio output.
void beforeStaticInitialisers(int argc, char** argv)
{
    soundEngineWanted = opensSound(commandLine(argc, argv));
}

namespace {

// The window, start-up, the show and shutdown; the exit status.
int playShow(const ShowOptions& options)
{
    keepFreedHeap();
    chooseWindowSystem();
    // Not checked on purpose: a failed init makes the window creation below fail and report it.
    glfwInit();
    hintShowContext();

    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    GLFWwindow* window = options.desktop
                             ? createDesktopWindow(monitor)
                             : glfwCreateWindow(showWidth, showHeight, "", options.window ? nullptr : monitor, nullptr);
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

    std::optional<RunningShow> show = initShow(window);
    if (!show) {
        glfwTerminate();
        return -1;
    }
    runFrameLoop(*show, options.framesPerSecond, vsync);
    cleanupShow(*show);
    glfwTerminate();
    return 0;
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
    const int status = playShow(options);
    // Whatever way the show ended, its sound stops before the process ends.
    closeSoundEngine();
    return status;
}
