// Library paths for LD_PRELOAD.
#include "tests/support/preload_path.h"

#include <fcntl.h>

#include <map>
#include <mutex>

std::string preloadablePath(const std::string& library)
{
    if (library.find_first_of(" :") == std::string::npos) return library;
    static std::mutex lock;
    static std::map<std::string, std::string> opened;  // one descriptor per library, for the process's life
    std::lock_guard<std::mutex> guard(lock);
    auto found = opened.find(library);
    if (found != opened.end()) return found->second;
    const int descriptor = open(library.c_str(), O_RDONLY);
    if (descriptor < 0) return "";
    return opened[library] = "/proc/self/fd/" + std::to_string(descriptor);
}
