// Preloaded beside apitrace's GLX wrapper so that the wrapper sees the show's GL calls with any
// GLFW. GLFW 3.4 opens GLX as "libGLX.so.0" (GLVND's GLX library) before trying "libGL.so.1" and
// looks every GL entry point up in the library it opened; the wrapper stands in for "libGL.so.1"
// only, so the show's calls went past it untraced. This hands out the wrapper for that name too.
#include <dlfcn.h>

#include <cstring>

extern "C" void* dlopen(const char* name, int flags)
{
    using DlopenFunction = void* (*)(const char*, int);
    auto next = reinterpret_cast<DlopenFunction>(dlsym(RTLD_NEXT, "dlopen"));
    if (name && std::strcmp(name, "libGLX.so.0") == 0) {
        // Preloaded ahead of every GL library, the wrapper holds the first glXGetProcAddressARB.
        Dl_info wrapper{};
        void* entry = dlsym(RTLD_DEFAULT, "glXGetProcAddressARB");
        if (entry && dladdr(entry, &wrapper) && wrapper.dli_fname) return next(wrapper.dli_fname, flags);
    }
    return next(name, flags);
}
