// Linux (glibc): the command line reaches initialisers as arguments, the heap is tuned with
// mallopt, and GLFW 3.4 chooses between X11 and Wayland.
#include "app/platform.h"

#include <GLFW/glfw3.h>

#include <malloc.h>

#include <cstdlib>

namespace {

// glibc hands the command line to every initialiser; this one runs before all the program's own,
// which use priorities above 101 or none.
__attribute__((constructor(101))) void passCommandLine(int argc, char** argv, char**)
{
    beforeStaticInitialisers(argc, argv);
}

}  // namespace

void keepFreedHeap()
{
    // The software rasteriser builds each frame in fresh heap blocks, a copy of the drawing state
    // for every texture change (one per glyph), and frees them once the frame is drawn. By default
    // glibc hands that memory back to the system after every frame and the next frame faults it in
    // again page by page, which costs more than drawing the text. Keep up to this much instead.
    constexpr int keptFreeHeap = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, keptFreeHeap);
}

void chooseWindowSystem()
{
#ifdef GLFW_PLATFORM
    // GLFW 3.4 tries Wayland first, and where no Wayland session is set up (no XDG_RUNTIME_DIR) the
    // Wayland library complains on standard error. No Wayland display named: X11 straight away.
    if (!std::getenv("WAYLAND_DISPLAY")) glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_X11);
#endif
}
