// Preloaded into the capture's host in place of an OpenGL that draws smaller framebuffers than
// Mesa's: the limit that SMALL_GL_LIMIT names (GL_MAX_RENDERBUFFER_SIZE, GL_MAX_TEXTURE_SIZE or
// GL_MAX_VIEWPORT_DIMS, both of its values) reads no more than SMALL_GL_SIZE. The host looks its GL
// functions up through eglGetProcAddress, so that is where glGetIntegerv is taken over.
#include <EGL/egl.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

using GetIntegerv = void (*)(unsigned, int*);
GetIntegerv realGetIntegerv = nullptr;

unsigned limitAsked()
{
    const std::map<std::string, unsigned> names{
        {"GL_MAX_RENDERBUFFER_SIZE", 0x84E8}, {"GL_MAX_TEXTURE_SIZE", 0x0D33}, {"GL_MAX_VIEWPORT_DIMS", 0x0D3A}};
    const char* name = std::getenv("SMALL_GL_LIMIT");
    auto found = name ? names.find(name) : names.end();
    return found == names.end() ? 0 : found->second;
}

void smallGetIntegerv(unsigned name, int* values)
{
    realGetIntegerv(name, values);
    static const unsigned limit = limitAsked();
    static const int size = std::atoi(std::getenv("SMALL_GL_SIZE") ? std::getenv("SMALL_GL_SIZE") : "0");
    if (name != limit) return;
    values[0] = std::min(values[0], size);
    if (name == 0x0D3A) values[1] = std::min(values[1], size);
}

}  // namespace

extern "C" __eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name)
{
    using GetProcAddress = __eglMustCastToProperFunctionPointerType (*)(const char*);
    static const auto real = reinterpret_cast<GetProcAddress>(dlsym(RTLD_NEXT, "eglGetProcAddress"));
    __eglMustCastToProperFunctionPointerType found = real(name);
    if (std::strcmp(name, "glGetIntegerv") != 0 || !found) return found;
    realGetIntegerv = reinterpret_cast<GetIntegerv>(found);
    return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(smallGetIntegerv);
}
