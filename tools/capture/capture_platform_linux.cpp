// Linux: the capture's context from Mesa's surfaceless EGL platform, which draws with the software
// rasteriser (or a GPU) without any window system, so a recording needs no X server.
#include "tools/capture/capture_platform.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <glad/gl.h>

#include <fcntl.h>

#include <csignal>

namespace {

EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;

GLADapiproc glProcAddress(const char* name) { return eglGetProcAddress(name); }

}  // namespace

bool openOffscreenContext(std::string& failure)
{
    auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (platformDisplay) display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        failure = "no surfaceless EGL display (Mesa's libegl-mesa0 is needed)";
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config and no surface: the host draws into a framebuffer of its own.
    if (eglBindAPI(EGL_OPENGL_API))
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        failure = "no OpenGL 3.3 core context without a surface";
        closeOffscreenContext();
        return false;
    }
    if (!gladLoadGL(glProcAddress)) {
        failure = "Failed to initialize GLAD";
        closeOffscreenContext();
        return false;
    }
    return true;
}

void closeOffscreenContext()
{
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    eglTerminate(display);
    eglReleaseThread();
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
}

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

void widenPipe(std::FILE* pipe) { fcntl(fileno(pipe), F_SETPIPE_SZ, 1 << 20); }
